// The incremental conversion of an indexed bitmap into a picture against its
// slow twin: after every show, the picture must equal what a fresh picture
// converting the whole bitmap at once shows, and every colour must be the one
// the palette gives the pixel's index. Random bitmap widths (most not a
// multiple of 8, some beyond a 64-pixel block), placements partly or wholly
// outside the picture, scattered pixel edits and runs of edits, new palettes,
// resizes and a second bitmap shown in between.
//
// The same series of shows also drives the picture's copy in the server's
// pixel format, changed chunks only and straight from the indices, against its
// slow twin that converts every pixel's colour, at several formats and scales.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/ImagePicture.h"
#include "platform/PictureServerCopy.h"
#include "platform/ServerPixels.h"

namespace {

using Random = std::mt19937;

int Uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

struct Placement {
  int x, y;
};

// A bitmap with a palette of its own and the palette's entries, kept to work out colours by definition.
class IndexedBitmap {
 public:
  IndexedBitmap(Random& random, int width, int height) {
    bitmap_.PixelFormat = pf8bit;
    bitmap_.Width = width;
    bitmap_.Height = height;
    NewPalette(random);
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x) bitmap_.ScanLine[row][x] = static_cast<std::uint8_t>(Uniform(random, 0, 255));
  }

  // Some palettes are shorter than 256 entries: indices past their end show black.
  void NewPalette(Random& random) {
    log_.palVersion = 0x300;
    log_.palNumEntries = static_cast<WORD>(Uniform(random, 0, 3) == 0 ? Uniform(random, 1, 255) : 256);
    for (PALETTEENTRY& entry : log_.palPalEntry)
      entry = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    Install();
  }
  // A new palette handle with the same colours.
  void Install() { bitmap_.Palette = CreatePalette(&log_); }
  // One entry changed: a single colour of the shown picture changes.
  void ChangeOneEntry(Random& random) {
    log_.palPalEntry[Uniform(random, 0, log_.palNumEntries - 1)].peGreen ^= 0x40;
    Install();
  }

  TRgb ColourOf(std::uint8_t index) const {
    if (index >= log_.palNumEntries) return {0, 0, 0};
    const PALETTEENTRY& entry = log_.palPalEntry[index];
    return {entry.peRed, entry.peGreen, entry.peBlue};
  }

  // Pixel edits of the kinds a run makes: scattered points (from a few indices,
  // so that a later edit often sets a pixel back to what it showed before) and
  // horizontal runs.
  void Edit(Random& random) {
    const int width = bitmap_.Width, height = bitmap_.Height;
    if (Uniform(random, 0, 1) == 0) {
      for (int n = Uniform(random, 1, 12); n > 0; --n)
        bitmap_.ScanLine[Uniform(random, 0, height - 1)][Uniform(random, 0, width - 1)] =
            static_cast<std::uint8_t>(Uniform(random, 0, 3));
      return;
    }
    std::uint8_t* row = bitmap_.ScanLine[Uniform(random, 0, height - 1)];
    const int from = Uniform(random, 0, width - 1), to = Uniform(random, from, width - 1);
    std::fill(row + from, row + to + 1, static_cast<std::uint8_t>(Uniform(random, 0, 255)));
  }

  void Resize(Random& random) {
    bitmap_.Width = RandomWidth(random);
    bitmap_.Height = Uniform(random, 1, 24);
  }

  static int RandomWidth(Random& random) {
    return Uniform(random, 0, 2) == 0 ? Uniform(random, 65, 210) : Uniform(random, 1, 64);
  }

  const TBitmap& Bitmap() const { return bitmap_; }
  int Width() const { return bitmap_.Width; }
  int Height() const { return bitmap_.Height; }
  std::uint8_t Index(int x, int row) const { return bitmap_.ScanLine[row][x]; }

 private:
  TBitmap bitmap_;
  LOGPALETTE log_{};
};

// Anywhere from wholly left of or above the picture to wholly right of or below it.
Placement RandomPlacement(Random& random, const IndexedBitmap& bitmap, const TImagePicture& picture) {
  return {Uniform(random, -bitmap.Width() - 2, picture.Width() + 2),
          Uniform(random, -bitmap.Height() - 2, picture.Height() + 2)};
}

bool InsideShown(const IndexedBitmap& bitmap, Placement at, int x, int y) {
  return x >= at.x && x < at.x + bitmap.Width() && y >= at.y && y < at.y + bitmap.Height();
}

// Differences after a show of `bitmap` at `at` on `picture`, which showed `before` until then:
// inside the bitmap's place, against a fresh picture's full conversion and against the palette's
// colour of each index; outside it, against `before`. Returns the first few, described.
std::string Differences(const TImagePicture& picture, const std::vector<TRgb>& before, const IndexedBitmap& bitmap,
                        Placement at, TRgb background, bool readRgb) {
  TImagePicture fresh(picture.Width(), picture.Height(), background);
  fresh.DrawBitmap(at.x, at.y, bitmap.Bitmap());
  std::ostringstream found;
  int count = 0;
  auto note = [&](int x, int y, const char* what) {
    if (++count <= 5) found << " (" << x << ", " << y << ") " << what << ";";
  };
  // The RGB pixels are built when read, so only some shows read them.
  const std::uint8_t* rgb = readRgb ? picture.Pixels() : nullptr;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TRgb shown = picture.Pixel(x, y);
      if (rgb) {
        const std::uint8_t* p = rgb + (static_cast<std::size_t>(y) * picture.Width() + x) * 3;
        if (TRgb{p[0], p[1], p[2]} != shown) note(x, y, "RGB pixels differ from the shown colour");
      }
      if (!InsideShown(bitmap, at, x, y)) {
        if (shown != before[static_cast<std::size_t>(y) * picture.Width() + x])
          note(x, y, "changed outside the bitmap");
        continue;
      }
      if (shown != fresh.Pixel(x, y)) note(x, y, "differs from the full conversion");
      if (shown != bitmap.ColourOf(bitmap.Index(x - at.x, y - at.y))) note(x, y, "not the palette's colour");
    }
  return count == 0 ? std::string() : std::to_string(count) + " pixels:" + found.str();
}

std::vector<TRgb> PixelsOf(const TImagePicture& picture) {
  std::vector<TRgb> pixels;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Pixel(x, y));
  return pixels;
}

enum class Step {
  kEdit,
  kEditTwice,
  kNewPalette,
  kSameColoursNewHandle,
  kOneEntry,
  kMove,
  kResize,
  kOther,
  kReshow,
  kRgbBitmap
};

const char* Name(Step step) {
  static const char* const names[] = {"edit",       "edit twice", "new palette", "same colours, new handle",
                                      "one entry",  "move",       "resize",      "other bitmap",
                                      "show again", "RGB bitmap"};
  return names[static_cast<int>(step)];
}

// A picture and the two indexed bitmaps that take turns on it, changed a
// random step at a time.
struct Scene {
  Random random;
  TRgb background;
  TImagePicture picture;
  IndexedBitmap first, second;
  IndexedBitmap* shown = &first;
  Placement at, otherAt;

  explicit Scene(unsigned seed)
      : random(seed),
        background{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                   static_cast<std::uint8_t>(random())},
        picture(Uniform(random, 1, 160), Uniform(random, 1, 30), background),
        first(random, IndexedBitmap::RandomWidth(random), Uniform(random, 1, 24)),
        second(random, IndexedBitmap::RandomWidth(random), Uniform(random, 1, 24)),
        at(RandomPlacement(random, first, picture)),
        otherAt(RandomPlacement(random, second, picture)) {}

  // The first show of each trial converts in full; the rest mostly edit
  // between shows. `rgbWeight` weighs a 24-bit bitmap drawn in between.
  Step NextStep(int stepNumber, double rgbWeight) {
    if (stepNumber == 0) return Step::kReshow;
    return static_cast<Step>(std::discrete_distribution<int>({30, 10, 6, 4, 6, 5, 3, 5, 6, rgbWeight})(random));
  }
  void Apply(Step step) {
    switch (step) {
      case Step::kEdit: shown->Edit(random); break;
      case Step::kEditTwice:
        shown->Edit(random);
        shown->Edit(random);
        break;
      case Step::kNewPalette: shown->NewPalette(random); break;
      case Step::kSameColoursNewHandle: shown->Install(); break;
      case Step::kOneEntry: shown->ChangeOneEntry(random); break;
      case Step::kMove: at = RandomPlacement(random, *shown, picture); break;
      case Step::kResize: shown->Resize(random); break;
      case Step::kOther:
        std::swap(at, otherAt);
        shown = shown == &first ? &second : &first;
        break;
      case Step::kReshow: break;
      case Step::kRgbBitmap: DrawRgbBitmap(); break;
    }
  }
  // A 24-bit bitmap of random colours somewhere over the picture.
  void DrawRgbBitmap() {
    TBitmap rgb;
    rgb.PixelFormat = pf24bit;
    rgb.Width = Uniform(random, 1, 40);
    rgb.Height = Uniform(random, 1, 12);
    for (int row = 0; row < rgb.Height; ++row)
      for (int x = 0; x < 3 * rgb.Width; ++x) rgb.ScanLine[row][x] = static_cast<std::uint8_t>(random());
    picture.DrawBitmap(Uniform(random, -rgb.Width, picture.Width()), Uniform(random, -rgb.Height, picture.Height()),
                       rgb);
  }
  void Show() { picture.DrawBitmap(at.x, at.y, shown->Bitmap()); }
  std::string Describe(int stepNumber, Step step) const {
    std::ostringstream text;
    text << "step " << stepNumber << " (" << Name(step) << "): picture " << picture.Width() << " x " << picture.Height()
         << ", bitmap " << shown->Width() << " x " << shown->Height() << " at (" << at.x << ", " << at.y << ")";
    return text.str();
  }
};

struct ServerFormat {
  const char* name;
  unsigned long red, green, blue;
  int bitsPerPixel;
  bool mostSignificantFirst;
};

constexpr ServerFormat kServerFormats[] = {
    {"32-bit, least significant byte first", 0xFF0000, 0xFF00, 0xFF, 32, false},
    {"32-bit, most significant byte first", 0xFF0000, 0xFF00, 0xFF, 32, true},
    {"32-bit, blue high", 0xFF, 0xFF00, 0xFF0000, 32, false},
    {"24-bit", 0xFF0000, 0xFF00, 0xFF, 24, false},
    {"16-bit 5-6-5", 0xF800, 0x7E0, 0x1F, 16, false},
    {"16-bit 5-6-5, most significant byte first", 0xF800, 0x7E0, 0x1F, 16, true},
};

// An image in the server's format for the picture at a scale, its rows a few
// bytes longer than the pixels need (as a server may pad them), filled with a
// mark that shows any byte left unwritten or written past a row's pixels.
struct ServerImage {
  std::vector<std::uint8_t> bytes;
  TServerImageRows rows;
  ServerImage(const TImagePicture& picture, const TServerPixelFormat& format, int scale, int padding) {
    const int bytesPerLine = picture.Width() * scale * format.bytesPerPixel + padding;
    bytes.assign(static_cast<std::size_t>(bytesPerLine) * picture.Height() * scale, 0xA5);
    rows = {bytes.data(), bytesPerLine, format, scale};
  }
  // The first few differing pixels, described.
  std::string Differences(const ServerImage& expected) const {
    std::ostringstream found;
    int count = 0;
    const int bytesPerPixel = rows.format.bytesPerPixel;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == expected.bytes[i]) continue;
      const std::size_t line = i / rows.bytesPerLine, column = i % rows.bytesPerLine / bytesPerPixel;
      if (++count <= 5) found << " image (" << column << ", " << line << ");";
      i = (i / bytesPerPixel + 1) * bytesPerPixel - 1;  // one note per pixel
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels:" + found.str();
  }
};

}  // namespace

TEST(ImagePictureDifferential, IncrementalShowsEqualAFreshFullConversion) {
  constexpr int kTrials = 60, kStepsPerTrial = 40;
  for (unsigned seed = 1; seed <= kTrials; ++seed) {
    Scene scene(seed);
    for (int stepNumber = 0; stepNumber < kStepsPerTrial; ++stepNumber) {
      const Step step = scene.NextStep(stepNumber, 0);
      scene.Apply(step);
      const std::vector<TRgb> before = PixelsOf(scene.picture);
      scene.Show();
      const bool readRgb = Uniform(scene.random, 0, 2) == 0;
      const std::string differences =
          Differences(scene.picture, before, *scene.shown, scene.at, scene.background, readRgb);
      ASSERT_EQ(differences, "") << "seed " << seed << ", " << scene.Describe(stepNumber, step);
    }
  }
}

// After every show the copy of the changed chunks must leave the image as the
// slow twin's copy of the whole picture does, RGB bitmaps drawn in between.
TEST(ImagePictureDifferential, ServerCopyOfChangesEqualsItsSlowTwin) {
  constexpr int kTrials = 60, kStepsPerTrial = 40;
  for (unsigned seed = 1; seed <= kTrials; ++seed) {
    Scene scene(seed);
    // Every format at every scale, each several times over the trials.
    const ServerFormat& chosen = kServerFormats[seed % std::size(kServerFormats)];
    const auto format = TServerPixelFormat::FromMasks(chosen.red, chosen.green, chosen.blue, chosen.bitsPerPixel,
                                                      chosen.mostSignificantFirst);
    ASSERT_TRUE(format) << chosen.name;
    const int scale = 1 + static_cast<int>(seed / std::size(kServerFormats) % 3);
    const int padding = Uniform(scene.random, 0, 5);
    ServerImage fast(scene.picture, *format, scale, padding);
    TServerPictureCopy copy;
    for (int stepNumber = 0; stepNumber < kStepsPerTrial; ++stepNumber) {
      const Step step = scene.NextStep(stepNumber, 4);
      scene.Apply(step);
      scene.Show();
      copy.Copy(scene.picture, fast.rows, stepNumber == 0);
      scene.picture.ForgetChanges();
      ServerImage slow(scene.picture, *format, scale, padding);
      CopyPictureSlowly(scene.picture, slow.rows);
      ASSERT_EQ(fast.Differences(slow), "")
          << "seed " << seed << ", " << chosen.name << ", scale " << scale << ", " << scene.Describe(stepNumber, step);
    }
  }
}

// A band of rows copied on its own, as the first frame goes before the whole
// image exists, holds what the slow twin's whole copy holds there, columns
// cut anywhere and bands past the picture's bottom cut off.
TEST(ImagePictureDifferential, BandCopyEqualsItsSlowTwinsRows) {
  constexpr int kTrials = 60, kStepsPerTrial = 10, kBandRows = 16;
  for (unsigned seed = 1; seed <= kTrials; ++seed) {
    Scene scene(seed);
    const ServerFormat& chosen = kServerFormats[seed % std::size(kServerFormats)];
    const auto format = TServerPixelFormat::FromMasks(chosen.red, chosen.green, chosen.blue, chosen.bitsPerPixel,
                                                      chosen.mostSignificantFirst);
    ASSERT_TRUE(format) << chosen.name;
    const int scale = 1 + static_cast<int>(seed / std::size(kServerFormats) % 3);
    TServerPictureCopy copy;
    for (int stepNumber = 0; stepNumber < kStepsPerTrial; ++stepNumber) {
      const Step step = scene.NextStep(stepNumber, 4);
      scene.Apply(step);
      scene.Show();
      ServerImage slow(scene.picture, *format, scale, 0);
      CopyPictureSlowly(scene.picture, slow.rows);
      const int width = scene.picture.Width(), top = Uniform(scene.random, 0, scene.picture.Height() - 1);
      const int left = Uniform(scene.random, 0, width - 1), right = Uniform(scene.random, left + 1, width);
      std::vector<std::uint8_t> band(static_cast<std::size_t>(slow.rows.bytesPerLine) * kBandRows * scale, 0xA5);
      copy.CopyBand(scene.picture, {band.data(), slow.rows.bytesPerLine, *format, scale}, left, top, right,
                    top + kBandRows);
      const int bytesPerPixel = format->bytesPerPixel;
      const int rows = std::min(kBandRows, scene.picture.Height() - top) * scale;
      for (int line = 0; line < rows; ++line) {
        const std::uint8_t* expected =
            &slow.bytes[static_cast<std::size_t>(top * scale + line) * slow.rows.bytesPerLine];
        const std::uint8_t* got = &band[static_cast<std::size_t>(line) * slow.rows.bytesPerLine];
        const std::size_t from = static_cast<std::size_t>(left) * scale * bytesPerPixel;
        const std::size_t to = static_cast<std::size_t>(right) * scale * bytesPerPixel;
        ASSERT_TRUE(std::equal(expected + from, expected + to, got + from))
            << "seed " << seed << ", " << chosen.name << ", scale " << scale << ", band line " << line << ", columns "
            << left << ".." << right << ", " << scene.Describe(stepNumber, step);
        ASSERT_TRUE(std::all_of(got, got + from, [](std::uint8_t b) { return b == 0xA5; })) << "left of the columns";
      }
    }
  }
}
