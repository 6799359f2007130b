// ClientWindow: pictures of the client area.
#include "testkit/harness/ClientWindow.h"

#include "testkit/harness/HarnessError.h"
#include "testkit/harness/XErrorTrap.h"
#include "testkit/harness/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <sstream>

namespace guitest {
namespace fs = std::filesystem;

// A relative path lands in the artifacts folder, an absolute one is used as it is. The picture
// goes from an xwd dump to the PNG that is kept, and from there to a PPM that readPpm can parse.
// Each runTool call throws on failure, so a later step never works on an earlier capture's
// leftover file.
Image ClientWindow::capture(const fs::path& png) const {
    const fs::path target = png.is_absolute() ? png : server_->artifactsDir() / png;
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const fs::path xwd = server_->scratchDir() / "capture.xwd";
    const fs::path ppm = server_->scratchDir() / "capture.ppm";
    server_->runTool({"xwd", "-silent", "-id", idText(), "-out", xwd.string()});
    server_->runTool({kImageMagickConvert, "xwd:" + xwd.string(), "png:" + target.string()});
    // Read back what was kept, so the test checks the very picture a person would look at.
    server_->runTool(
        {kImageMagickConvert, "png:" + target.string(), "-alpha", "off", "-depth", "8", "ppm:" + ppm.string()});
    return Image::readPpm(ppm);
}

namespace {

// Scales one colour channel of any mask width to 0..255. With mask 0x07E0 the shift is 5 and max
// is 63, so a channel value of 31 gives 31 * 255 / 63 = 125, and 63 gives 255.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask would make the shift as wide as the type and the divisor zero.
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long max = mask >> std::countr_zero(mask);
    return std::uint8_t(value * 255 / max);
}

}  // namespace

std::optional<Image> ClientWindow::tryGrab(Rect region) const {
    // The window may vanish between any two requests; the trap records that error, and the calls
    // below report it as an empty result.
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    // XGetImage fails on a window that is not viewable, so the map state is checked first.
    if (!XGetWindowAttributes(display_, id_, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    XImage* image = XGetImage(display_, id_, region.x, region.y, unsigned(region.width), unsigned(region.height),
                              AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const Visual* visual = attributes.visual;
    std::vector<Rgb> pixels;
    pixels.reserve(std::size_t(region.width) * std::size_t(region.height));
    for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            // The masks belong to the window's own visual, so the channel layout is not assumed.
            pixels.push_back({channel(value, visual->red_mask), channel(value, visual->green_mask),
                              channel(value, visual->blue_mask)});
        }
    }
    XDestroyImage(image);
    return Image(region.width, region.height, std::move(pixels));
}

// Reads once, without waiting, and throws where tryGrab returns nothing.
Image ClientWindow::grab(Rect region) const {
    auto image = tryGrab(region);
    if (!image) throw HarnessError("cannot read pixels of window " + idText() + ": not viewable, or region outside it");
    return *image;
}

Rgb ClientWindow::pixel(int x, int y) const { return grab({x, y, 1, 1}).pixel(0, 0); }

void ClientWindow::waitForPixel(int x, int y, Rgb colour, std::optional<Millis> timeout) const {
    // Lives outside the two lambdas: each poll overwrites it, and the timeout message reports the
    // last value.
    std::optional<Rgb> seen;
    std::ostringstream what;
    what << "client pixel (" << x << ", " << y << ") of window " << idText() << " to show " << colour;
    waitUntil(
        what.str(), orDefault(timeout),
        [&] {
            const auto image = tryGrab({x, y, 1, 1});
            seen = image ? std::optional(image->pixel(0, 0)) : std::nullopt;
            // An empty optional never equals a colour, so an unreadable window counts as "not
            // yet".
            return seen == colour;
        },
        [&] {
            std::ostringstream last;
            last << "last seen: ";
            if (seen) last << *seen;
            else last << "nothing (window not viewable)";
            return last.str();
        });
}

// `expected` must have the size of `region`: otherwise CountDifferences throws from inside the
// poll, which ends the wait at once instead of at the timeout.
void ClientWindow::waitForImage(Rect region, const Image& expected, std::optional<Millis> timeout) const {
    std::optional<int> differences;  // empty while the window cannot be read
    std::ostringstream what;
    what << "client region " << region << " of window " << idText() << " to show the expected picture";
    waitUntil(
        what.str(), orDefault(timeout),
        [&] {
            const auto image = tryGrab(region);
            differences = image ? std::optional(CountDifferences(*image, expected)) : std::nullopt;
            return differences == 0;
        },
        [&] {
            return differences ? "it still differed in " + std::to_string(*differences) + " pixels"
                               : std::string("the window was not viewable");
        },
        Millis{10});
}

}  // namespace guitest
