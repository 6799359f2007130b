#pragma once
// An RGB picture read back from the screen: a screenshot file or a region grabbed through Xlib.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace guitest {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
// Prints (r, g, b), so a failed EXPECT_EQ on colours reads well.
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<Rgb> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    // Throws std::out_of_range outside the picture.
    Rgb pixel(int x, int y) const;
    // The width x height pixels from (x, y) on, e.g. one region of a screenshot to compare with
    // another. Throws std::out_of_range unless the region lies wholly inside.
    Image part(int x, int y, int width, int height) const;

    // Binary PPM (P6, maxval 255), as `convert FILE -depth 8 ppm:OUT` writes it.
    static Image parsePpm(std::string_view bytes);
    static Image readPpm(const std::filesystem::path& path);
    void writePpm(const std::filesystem::path& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

// How many pixels differ between two pictures of the same size (0: identical). Throws HarnessError
// when the sizes differ: such pictures cannot be compared pixel by pixel.
int CountDifferences(const Image& a, const Image& b);

}  // namespace guitest
