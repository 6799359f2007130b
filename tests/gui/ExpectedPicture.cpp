/*
 * Works out the expected plot by running the program's own model and drawing code into an
 * off-screen buffer, then compares it with what a window shows. Plot replays the runs and turns
 * palette indices into colours; PlotDifferences counts the mismatches outside the button, and
 * WaitForPlot polls with it until none is left.
 */
#include "tests/gui/ExpectedPicture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ChannelModel.h"
#include "app/PlotFrame.h"
#include "app/PulseTable.h"
#include "app/RandomBits.h"
#include "app/Waveform.h"

namespace expected {

namespace {

// An index that is not listed comes out black.
guitest::Rgb PaletteColour(int index) {
  switch (index) {
    case plot::kGrid: return {0, 128, 0};
    case plot::kDashDot: return {128, 128, 128};
    case plot::kBorder: return {0, 255, 0};
    case plot::kLimit: return {0, 255, 255};
    case plot::kEdge: return {255, 0, 0};
    case plot::kCurve: return {255, 255, 0};
    case plot::kMarker: return {255, 255, 255};
    default: return {0, 0, 0};
  }
}

// The pulse table, built once: it is the same for every run.
const float* PulseTable() {
  static const std::array<float, kPulseTableSize> table = [] {
    std::array<float, kPulseTableSize> built{};
    BuildPulseTable(built.data());
    return built;
  }();
  return table.data();
}

}  // namespace

guitest::Image Plot(int runs) {
  std::vector<std::uint8_t> pixels(kPlotWidth * kPlotHeight);
  std::vector<std::uint8_t*> table(kPlotHeight);
  // The rows are pointers into `pixels`, so that vector must not be resized from here on.
  for (int y = 0; y < kPlotHeight; ++y) table[y] = &pixels[static_cast<std::size_t>(y) * kPlotWidth];
  DrawPlotFrame(table.data());
  if (runs > 0) {
    TLinearCongruential generator;
    // Leaving this draw out would shift every bit of every run by one place.
    generator.Next();  // the start-up draw
    std::int32_t raw[kBitsPerRun], precoded[kBitsPerRun], sampled[kBitsPerRun], nrzi[kBitsPerRun];
    // Earlier runs are not drawn, but their bits must be drawn from the generator to reach the
    // right place for the last one. Each pass overwrites the arrays, so `precoded` ends up holding
    // run `runs`.
    for (int run = 0; run < runs; ++run) {
      for (int k = 0; k < kBitsPerRun; ++k) raw[k] = generator.Next() % 2;
      EncodeChannel(raw, precoded, sampled, nrzi);
    }
    float wave[kWaveformLength];
    SynthesizeWaveform(precoded, PulseTable(), wave);
    DrawWaveform(table.data(), wave);
  }
  std::vector<guitest::Rgb> rgb;
  rgb.reserve(pixels.size());
  // The drawing code's row 0 is the bottom one: display row 0 reads table[399], display row 399
  // reads table[0].
  for (int row = 0; row < kPlotHeight; ++row)  // display rows, top first
    for (int x = 0; x < kPlotWidth; ++x) rgb.push_back(PaletteColour(table[kPlotHeight - 1 - row][x]));
  return guitest::Image(kPlotWidth, kPlotHeight, std::move(rgb));
}

bool UnderButton(int plotX, int plotY) {
  // Plot (272, 360) becomes client (312, 400), the button's first pixel; client column 387 is
  // already outside.
  int x = plotX + kPlotLeft, y = plotY + kPlotTop;
  return x >= kButtonLeft && x < kButtonLeft + kButtonWidth && y >= kButtonTop && y < kButtonTop + kButtonHeight;
}

int PlotDifferences(const guitest::Image& expectedPlot, const guitest::Image& shown) {
  int differences = 0;
  for (int y = 0; y < kPlotHeight; ++y)
    for (int x = 0; x < kPlotWidth; ++x)
      if (!UnderButton(x, y) && expectedPlot.pixel(x, y) != shown.pixel(x, y)) ++differences;
  return differences;
}

guitest::Image GrabPlot(const guitest::ClientWindow& window) {
  return window.grab({kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight});
}

void WaitForFirstFrame(const guitest::ClientWindow& window) {
  window.waitForPixel(kPlotLeft, kPlotTop + kPlotHeight - 1, PaletteColour(plot::kBorder));
}

void WaitForPlot(const guitest::ClientWindow& window, const guitest::Image& expectedPlot, guitest::Millis timeout) {
  std::optional<int> differences;  // empty while the window cannot be read
  guitest::waitUntil(
      "the plot of window " + window.idText() + " to show the expected picture", timeout,
      [&] {
        const auto shown = window.tryGrab({kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight});
        differences = shown ? std::optional(PlotDifferences(expectedPlot, *shown)) : std::nullopt;
        // An empty optional never equals 0, so an unreadable window keeps the wait going.
        return differences == 0;
      },
      [&] {
        return differences ? "it still differed in " + std::to_string(*differences) + " pixels"
                           : std::string("the window was not viewable");
      },
      guitest::Millis{10});
}

}  // namespace expected
