/*
 * Makes an X image, in shared memory if the server attaches the segment and in ordinary memory if
 * not, and sends parts of it to a drawable. A caller takes Rows, writes pixels, then calls Put;
 * after a shared put the next Rows waits until the server has caught up, so pixels are not
 * overwritten while being read. Sizes and positions inside the picture are in picture pixels and
 * are multiplied by the scale here.
 */
#include "platform/ScreenImage.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "platform/FltkSupport.h"

// The shared block behind the image; the server attaches it too.
struct TScreenImage::TSharedSegment {
  // The XImage keeps a pointer to this record, so it must stay at one address while the image
  // lives.
  XShmSegmentInfo info{};
  bool attached = false;
  ~TSharedSegment() {
    // When attaching failed, AttachShared has already undone its own steps.
    if (!attached) return;
    XShmDetach(fl_display, &info);
    // The detach is only queued until this round trip; afterwards the server no longer holds the
    // memory and it can be unmapped.
    XSync(fl_display, False);
    shmdt(info.shmaddr);
  }
};

namespace {

// An X error handler gets no user data, so the refusal is passed back through this variable.
bool SharedMemoryRefused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  SharedMemoryRefused = true;
  return 0;
}

// Attaches a new segment for `image` to the server. The segment is marked for
// removal as soon as both sides hold it, so the system frees it when the
// process ends however it ends (a lost connection included).
bool AttachShared(XImage* image, XShmSegmentInfo& info) {
  info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
  if (info.shmid < 0) return false;
  info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  if (info.shmaddr == reinterpret_cast<char*>(-1)) {
    // Without this the segment would stay in the system after the process ends.
    shmctl(info.shmid, IPC_RMID, nullptr);
    return false;
  }
  info.readOnly = False;
  image->data = info.shmaddr;
  // A remote server refuses the attach with an error, which must not reach
  // the toolkit's handler.
  XSync(fl_display, False);
  // The sync above has delivered errors of earlier requests to the old handler, so from here the
  // flag tells of the attach alone.
  SharedMemoryRefused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  // The attach is answered only by a possible error, so the sync must finish before the flag is
  // read and before the old handler returns.
  const bool attached = XShmAttach(fl_display, &info) && (XSync(fl_display, False), !SharedMemoryRefused);
  XSetErrorHandler(previous);
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(info.shmaddr);
    image->data = nullptr;
  }
  return attached;
}

}  // namespace

TScreenImage::TScreenImage(XImage* image, const TServerPixelFormat& format, int scale, TUpload upload)
    : image_(image), format_(format), scale_(scale), upload_(upload) {}

std::unique_ptr<TScreenImage> TScreenImage::Create(int width, int height, int scale) {
  EnsureDisplay();
  if (width <= 0 || height <= 0 || !fl_visual || fl_visual->c_class != TrueColor) return nullptr;
  Visual* visual = fl_visual->visual;
  const int depth = fl_visual->depth;
  const unsigned w = static_cast<unsigned>(width * scale), h = static_cast<unsigned>(height * scale);
  if (XShmQueryExtension(fl_display)) {
    auto segment = std::make_unique<TSharedSegment>();
    // Made without pixel memory: the segment's size depends on the bytes_per_line that Xlib works
    // out here.
    if (XImage* image = XShmCreateImage(fl_display, visual, depth, ZPixmap, nullptr, &segment->info, w, h)) {
      const auto format = TServerPixelFormat::FromMasks(image->red_mask, image->green_mask, image->blue_mask,
                                                        image->bits_per_pixel, image->byte_order == MSBFirst);
      // A format that cannot be written skips the attach, and the image is then dropped in favour
      // of CreatePlain.
      segment->attached = format && AttachShared(image, segment->info);
      if (segment->attached) {
        std::unique_ptr<TScreenImage> shared(new TScreenImage(image, *format, scale, TUpload::SharedMemory));
        // Moving the pointer leaves the record where it is, so the image's pointer to it stays
        // good.
        shared->segment_ = std::move(segment);
        return shared;
      }
      image->obdata = nullptr;  // the segment record is ours, not Xlib's to free
      XDestroyImage(image);
    }
  }
  return CreatePlain(width, height, scale);
}

std::unique_ptr<TScreenImage> TScreenImage::CreatePlain(int width, int height, int scale) {
  EnsureDisplay();
  if (width <= 0 || height <= 0 || !fl_visual || fl_visual->c_class != TrueColor) return nullptr;
  const unsigned w = static_cast<unsigned>(width * scale), h = static_cast<unsigned>(height * scale);
  // A line length of 0 lets Xlib compute it, padded to 32 bits: 5 pixels of 16 bits take 12 bytes,
  // not 10. Writers must therefore step by bytes_per_line.
  XImage* image = XCreateImage(fl_display, fl_visual->visual, fl_visual->depth, ZPixmap, 0, nullptr, w, h, 32, 0);
  if (!image) return nullptr;
  const auto format = TServerPixelFormat::FromMasks(image->red_mask, image->green_mask, image->blue_mask,
                                                    image->bits_per_pixel, image->byte_order == MSBFirst);
  // XDestroyImage releases this block with free, so it must come from the malloc family.
  image->data = format ? static_cast<char*>(std::calloc(image->bytes_per_line, h)) : nullptr;
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  return std::unique_ptr<TScreenImage>(new TScreenImage(image, *format, scale, TUpload::Plain));
}

TScreenImage::~TScreenImage() {
  if (segment_) {
    segment_.reset();  // detached before the memory goes
    // The memory is unmapped and the record gone, so XDestroyImage must find neither pointer.
    image_->data = nullptr;
    image_->obdata = nullptr;
  }
  XDestroyImage(image_);
}

void TScreenImage::WaitForServerRead() {
  if (!serverReading_) return;
  // Requests are handled in order, so once this returns the server has read the pixels of the
  // earlier put.
  XSync(fl_display, False);
  serverReading_ = false;
}

TServerImageRows TScreenImage::Rows() {
  WaitForServerRead();
  return {reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line, format_, scale_};
}

void TScreenImage::Put(unsigned long drawable, int x, int y, int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const int s = scale_;
  // At scale 2, rows 10 to 20 give sy 20 and h 20; the same offset is added to y, so a part lands
  // where it would in a full put.
  const int sx = left * s, sy = top * s, w = (right - left) * s, h = (bottom - top) * s;
  if (upload_ == TUpload::SharedMemory) {
    XShmPutImage(fl_display, drawable, fl_gc, image_, sx, sy, x + sx, y + sy, w, h, False);
    // No completion event is asked for, so this flag is what makes the next Rows wait. XPutImage
    // copies the pixels into the request and needs no such wait.
    serverReading_ = true;
  } else {
    XPutImage(fl_display, drawable, fl_gc, image_, sx, sy, x + sx, y + sy, w, h);
  }
}
