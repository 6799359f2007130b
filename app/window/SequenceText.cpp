/*
 * Turns a run's sequences into text and prints them at the corners of the plot. SampledLines
 * splits the sampled values into two strings of equal length, which PrintSequences lays on the
 * same spot.
 */
#include "app/window/SequenceText.h"

#include <span>

#include "app/text/BitText.h"

namespace {

std::span<const std::int32_t> RunBits(const std::int32_t bits[kBitsPerRun]) { return {bits, kBitsPerRun}; }

}  // namespace

void SampledLines(const std::int32_t sampled[kBitsPerRun], char barLine[kBitsPerRun + 1],
                  char digitLine[kBitsPerRun + 1]) {
  for (int k = 0; k < kBitsPerRun; ++k) {
    // -3 ... -1 become '-', '.', '/': the characters just below '0'.
    const char ch = static_cast<char>('0' + sampled[k]);
    digitLine[k] = ch;
    // Decided before the loop below rewrites the digits: -2 gives '.', so this line gets a bar and
    // the digit line ends up with '2'.
    barLine[k] = ch < '0' ? kBarCharacter : ch;
  }
  barLine[kBitsPerRun] = digitLine[kBitsPerRun] = 0;
  for (int k = 0; k < kBitsPerRun; ++k) {
    if (digitLine[k] == '/') digitLine[k] = '1';
    else if (digitLine[k] == '.') digitLine[k] = '2';
    else if (digitLine[k] == '-') digitLine[k] = '3';
  }
}

void PrintSequences(TCanvas* canvas, const TPlotPlace& plot, const std::int32_t raw[kBitsPerRun],
                    const std::int32_t precoded[kBitsPerRun], const std::int32_t nrzi[kBitsPerRun],
                    const std::int32_t sampled[kBitsPerRun]) {
  const int right = plot.left + plot.width / 2;
  const int above = plot.top - 18, below = plot.top + plot.height + 20;
  char bars[kBitsPerRun + 1], digits[kBitsPerRun + 1];

  // Opaque text covers the previous run's line cell for cell.
  canvas->Brush->Color = clBtnFace;
  // Set again on each call, because the previous call left the brush clear.
  canvas->Brush->Style = bsSolid;
  canvas->TextOut(plot.left, above, BitText(RunBits(raw)));
  canvas->TextOut(right, above, BitText(RunBits(precoded)));
  canvas->TextOut(plot.left, below, BitText(RunBits(nrzi)));

  SampledLines(sampled, bars, digits);
  canvas->TextOut(right, below, bars);
  // With a solid brush the digits' background would wipe out the bars just printed.
  canvas->Brush->Style = bsClear;
  canvas->TextOut(right, below, digits);
}
