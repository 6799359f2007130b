/*
 * Holds a picture as rows of RGB pixels, top row first, and reads and writes it as binary PPM. The
 * constructor checks that the pixel count equals width times height, and the index arithmetic in
 * pixel and part builds on that. Pictures read from a file go through parsePpm and then the same
 * constructor. CountDifferences compares two pictures of equal size pixel by pixel.
 */
#include "testkit/harness/Image.h"

#include "testkit/harness/HarnessError.h"

#include <cctype>
#include <fstream>
#include <string>

namespace guitest {

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    // The casts print each channel as a number; a byte-sized value would otherwise come out as a
    // character.
    return out << '(' << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ')';
}

Image::Image(int width, int height, std::vector<Rgb> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    // Negative sizes are ruled out before the casts, which would turn them into huge unsigned
    // numbers. The check reads the member because the parameter has already been moved from.
    if (width < 0 || height < 0 || pixels_.size() != std::size_t(width) * std::size_t(height)) {
        throw HarnessError("image of " + std::to_string(width) + " x " + std::to_string(height) + " given " +
                           std::to_string(pixels_.size()) + " pixels");
    }
}

Rgb Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside a " +
                                std::to_string(width_) + " x " + std::to_string(height_) + " image");
    }
    // Rows lie one after another, so in an image 4 wide, (1, 2) is at index 2 * 4 + 1 = 9.
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

// Copies a rectangle that must lie wholly inside the image; it is never clipped. A width or height
// of 0 is allowed and gives an empty image.
Image Image::part(int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_) {
        throw std::out_of_range(std::to_string(width) + " x " + std::to_string(height) + " at (" + std::to_string(x) +
                                ", " + std::to_string(y) + ") is not inside a " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " image");
    }
    std::vector<Rgb> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = y; row < y + height; ++row) {
        // Start of the wanted stretch within this row. For a 2 x 2 part at (1, 1) of an image 4
        // wide, the rows start at 5 and 9, so pixels 5, 6, 9 and 10 are copied.
        const auto first = pixels_.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(width_) + std::size_t(x));
        pixels.insert(pixels.end(), first, first + width);
    }
    return Image(width, height, std::move(pixels));
}

// Different sizes throw instead of counting as differences, so a result of 0 means equal size and
// equal pixels.
int CountDifferences(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        throw HarnessError("cannot compare a " + std::to_string(a.width()) + " x " + std::to_string(a.height()) +
                           " image with a " + std::to_string(b.width()) + " x " + std::to_string(b.height()) + " one");
    }
    int differences = 0;
    for (int y = 0; y < a.height(); ++y) {
        // The comparison yields 0 or 1, so a pixel counts once however many of its channels
        // differ.
        for (int x = 0; x < a.width(); ++x) differences += a.pixel(x, y) != b.pixel(x, y);
    }
    return differences;
}

namespace {

// Reads one decimal header field of a PPM, skipping white space and # comments.
long headerNumber(std::string_view bytes, std::size_t& at) {
    // Goes round again after a comment, as more white space or another comment may follow it.
    for (;;) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        break;
    }
    long value = 0;
    const std::size_t first = at;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
        value = value * 10 + (bytes[at++] - '0');
    // No digit was found: the data ended, or another character, such as a minus sign, stands here.
    // On success, the position is left just after the last digit, where the next call goes on.
    if (at == first) throw HarnessError("malformed PPM header");
    return value;
}

}  // namespace

// For a 2 x 1 picture with the header P6, 2 1 and 255 on lines of their own, the header takes 11
// bytes and the raster 3 * 2 = 6, so at least 17 are needed. Bytes after the raster are ignored.
Image Image::parsePpm(std::string_view bytes) {
    if (bytes.substr(0, 2) != "P6") throw HarnessError("not a binary PPM (P6)");
    std::size_t at = 2;
    const long width = headerNumber(bytes, at);
    const long height = headerNumber(bytes, at);
    const long maxval = headerNumber(bytes, at);
    // With 255 as the maximum, each channel is one byte and can be taken without scaling.
    if (maxval != 255) throw HarnessError("PPM with maxval " + std::to_string(maxval) + ", expected 255");
    // Exactly one byte is skipped: raster bytes may themselves look like white space, so skipping
    // more could eat pixels.
    ++at;  // the single white-space byte before the raster
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (bytes.size() < at + 3 * count) throw HarnessError("PPM raster shorter than its header says");
    std::vector<Rgb> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = {std::uint8_t(bytes[at + 3 * i]), std::uint8_t(bytes[at + 3 * i + 1]),
                     std::uint8_t(bytes[at + 3 * i + 2])};
    }
    return Image(int(width), int(height), std::move(pixels));
}

Image Image::readPpm(const std::filesystem::path& path) {
    // Binary mode keeps the raster bytes from being translated as line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HarnessError("cannot read " + path.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parsePpm(bytes);
}

void Image::writePpm(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    // The header has the form that parsePpm accepts, with a single newline between 255 and the
    // raster.
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    for (const Rgb& p : pixels_) out.put(char(p.r)).put(char(p.g)).put(char(p.b));
    if (!out) throw HarnessError("cannot write " + path.string());
}

}  // namespace guitest
