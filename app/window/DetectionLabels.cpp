/*
 * Makes the labels and colour legends around the detection picture and refits them when the
 * picture changes. TDetectionLabels holds two TLegend objects, one for the top panel and one for
 * the trellis, fed from constant tables that pair each text with a function drawing its swatch.
 * Show picks the tables, redraws the swatches, gives both legends one left edge and rewrites the
 * top panel's values. PlaceRows sets the state numbers and the bit axis's name from a layout. Both
 * work from the picture's position at construction, so the picture control must have its final
 * place and size first.
 */
#include "app/window/DetectionLabels.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/window/DetectionPicture.h"
#include "app/window/PictureDigits.h"
#include "app/window/PictureLayout.h"
#include "channel/simulator/PlotFrame.h"
#include "platform/Forms.h"
#include "raster/Raster.h"
#include "ximage/Ximage3.h"

using namespace detection_labels;
namespace dp = detection_picture;

namespace {

// Top is worked out last because it needs the label's height, which depends on the font and text.
// With a height of 13 and a middle of 100 the label starts at row 94.
TLabel& AddLabel(TForm& form, const AnsiString& text, int left, int middle) {
  auto* label = new TLabel(&form);  // owned by the form
  label->SetParent(&form);
  label->ParentFontChanged(form.ControlsFont());
  label->Caption = text;
  label->Left = left;
  label->Top = middle - label->Height / 2;
  return *label;
}

// A value ending at kValuesRight, its glyphs' middle on row `middle`.
TLabel& AddValue(TForm& form, int value, int middle) {
  // Placed at x 0 for the moment, since the width is known only once the text is in; a label 7
  // wide then starts at 86 - 7 = 79.
  TLabel& label = AddLabel(form, std::to_string(value), 0, middle);
  label.Left = kValuesRight - label.Width;
  return label;
}

// Whole levels must land on the same row as SampleY gives them in the picture's code, so a change
// to either formula has to be made in both.
int SampleRow(int level) { return dp::kSamplesTop + dp::kSamplesHeight / 2 - level * dp::kLevelPixels; }

// Rows of a swatch counted from the top; the buffer's count from the bottom.
int Row(int height, int y) { return height - 1 - y; }

constexpr int kMiddle = kEntryStep / 2, kX = kSwatchWidth / 2;

// In a swatch image 80 rows high, the entry at y = 16 has its middle at 16 + 8 = 24 from the top,
// which is buffer row 55.
void CleanRing(std::uint8_t* const* t, int h, int y) { Ring2(t, kX, Row(h, y + kMiddle), plot::kMarker); }
void NoisyRing(std::uint8_t* const* t, int h, int y) { Ring3(t, kX, Row(h, y + kMiddle), plot::kCurve); }
void LevelLine(std::uint8_t* const* t, int h, int y) {
  HLine(t, 1, Row(h, y + kMiddle), kSwatchWidth - 2, plot::kGrid);
}
void Boundary(std::uint8_t* const* t, int h, int y) {
  std::uint16_t pattern = 0x0F0F;
  DashHLine(t, 1, Row(h, y + kMiddle), kSwatchWidth - 2, plot::kDashDot, pattern);
}
// Flipping the rows swaps the ends: with h = 80 and y = 0 the lower end, row 65, is passed before
// the upper one, row 78.
void EndOfData(std::uint8_t* const* t, int h, int y) { VLine(t, kX, Row(h, y + 14), Row(h, y + 1), plot::kEdge); }
void Trace(std::uint8_t* const* t, int h, int y, int colour) { Line(t, 1, Row(h, y + 12), 14, Row(h, y + 4), colour); }

// TLegend::Show draws at most kMostEntries entries, so a sixth one added to a table would be left
// out without notice.
const TLegendEntry kIdealSamples[] = {{"clean level", CleanRing},
                                      {"noisy sample", NoisyRing},
                                      {"level", LevelLine},
                                      {"boundary", Boundary},
                                      {"end of data", EndOfData}};
const TLegendEntry kEqualizedSamples[] = {{"target's level", CleanRing},
                                          {"equalised sample", NoisyRing},
                                          {"level", LevelLine},
                                          {"boundary", Boundary},
                                          {"end of data", EndOfData}};
const TLegendEntry kIdealTargetSamples[] = {{"target's level", CleanRing},
                                            {"noisy sample", NoisyRing},
                                            {"level", LevelLine},
                                            {"boundary", Boundary},
                                            {"end of data", EndOfData}};
const TLegendEntry kReadBack[] = {{"read-back r(t)", [](auto t, int h, int y) { Trace(t, h, y, plot::kMarker); }},
                                  {"noisy sample", NoisyRing},
                                  {"labelled value", LevelLine},
                                  {"transition",
                                   [](auto t, int h, int y) {
                                     VLine(t, kX, Row(h, y + 13), Row(h, y + 3), plot::kEdge);
                                     HLine(t, kX - 2, Row(h, y + 3), kX + 2, plot::kEdge);
                                   }},
                                  {"end of data", EndOfData}};
// The density's ramp across the swatch, few traces left, many right.
void DensityRamp(std::uint8_t* const* t, int h, int y) {
  // Columns 1 to 14 are painted. The last adds 13 * kDensitySteps / 14, rounded down, so the
  // colour stays below kDensityRamp + kDensitySteps, inside the ramp.
  for (int x = 1; x <= kSwatchWidth - 2; ++x)
    VLine(t, x, Row(h, y + 13), Row(h, y + 3), dp::kDensityRamp + (x - 1) * dp::kDensitySteps / (kSwatchWidth - 2));
}

const TLegendEntry kEye[] = {
    {"shown run", [](auto t, int h, int y) { Trace(t, h, y, plot::kCurve); }},
    {"traces a pixel", DensityRamp},
    {"level", [](auto t, int h, int y) { HLine(t, 1, Row(h, y + kMiddle), 14, plot::kBorder); }},
    {"boundary", Boundary},
    {"sampling instant", [](auto t, int h, int y) {
       // Five single pixels, at y + 1, 4, 7, 10 and 13, make a dotted line.
       for (int row = y + 1; row <= y + 14; row += 3) HLine(t, kX, Row(h, row), kX, plot::kDashDot);
     }}};
const TLegendEntry kTaps[] = {{"tap w(j)",
                               [](auto t, int h, int y) {
                                 VLine(t, kX, Row(h, y + 14), Row(h, y + 5), plot::kMarker);
                                 Ring3(t, kX, Row(h, y + 5), plot::kCurve);
                               }},
                              {"zero", LevelLine},
                              {"grid unit", Boundary}};

void EventShade(std::uint8_t* const* table, int height, int top) {
  // The one-pixel border left free keeps the shades of two neighbouring entries, the last two of
  // kIdealTrellis, from running together.
  for (int row = top + 1; row <= top + kEntryStep - 2; ++row) HLine(table, 1, Row(height, row), 14, dp::kEventShade);
}

const TLegendEntry kIdealTrellis[] = {
    {"survivor", [](auto t, int h, int y) { Line(t, 1, Row(h, y + 12), 14, Row(h, y + 3), plot::kGrid); }},
    {"Viterbi path",
     [](auto t, int h, int y) {
       LineThick(t, 1, Row(h, y + kMiddle), 14, Row(h, y + kMiddle), plot::kCurve);
       for (int dy = -dp::kNodeHalf; dy <= dp::kNodeHalf; ++dy)
         HLine(t, 8 - dp::kNodeHalf, Row(h, y + kMiddle + dy), 8 + dp::kNodeHalf, plot::kCurve);
     }},
    {"sent path",
     [](auto t, int h, int y) { LineThick(t, 1, Row(h, y + kMiddle), 14, Row(h, y + kMiddle), plot::kLimit); }},
    {"error event", [](auto t, int h, int y) { EventShade(t, h, y); }},
    {"its d\xB2", [](auto t, int h, int y) {
       // The shade comes before the digit, which it would otherwise cover; DrawEvents keeps the
       // same order. The 6 is only an example value.
       EventShade(t, h, y);
       DrawDigits(t, h, 5, y + 4, 6, plot::kMarker);
     }}};

void Branch(std::uint8_t* const* t, int h, int y, int colour) { Line(t, 1, Row(h, y + 12), 14, Row(h, y + 3), colour); }

// The trellis while S steps the Viterbi detector (ViterbiStepPicture.h).
const TLegendEntry kSteppedTrellis[] = {
    {"pruned branch", [](auto t, int h, int y) { Branch(t, h, y, plot::kDashDot); }},
    {"survivor", [](auto t, int h, int y) { Branch(t, h, y, plot::kGrid); }},
    {"kept at this step", [](auto t, int h, int y) { Branch(t, h, y, plot::kCurve); }},
    {"pruned at this step", [](auto t, int h, int y) { Branch(t, h, y, plot::kEdge); }},
    {"survivors merge", [](auto t, int h, int y) {
       VLine(t, kX, Row(h, y + 14), Row(h, y + 1), plot::kLimit);
       Ring3(t, kX, Row(h, y + kMiddle), plot::kLimit);
     }}};

// The spans point into constant tables that live as long as the program, so a caller may keep one.
std::span<const TLegendEntry> SamplesEntries(TPictureMarks marks) {
  switch (marks) {
    case TPictureMarks::Ideal: return kIdealSamples;
    case TPictureMarks::Equalized: return kEqualizedSamples;
    case TPictureMarks::ReadBack: return kReadBack;
    case TPictureMarks::Eye: return kEye;
    case TPictureMarks::Equalizer: return kTaps;
    case TPictureMarks::IdealTarget: return kIdealTargetSamples;
  }
  // Reached only by a value outside the enumeration. Without a default case, compilers can warn
  // when a new mark is not handled.
  return kIdealSamples;
}

}  // namespace

TLegend::TLegend(TForm& form, int left, int top) : image_(new TXImage3(&form, 1)) {
  constexpr int height = kEntryStep * kMostEntries;
  image_->SetParent(&form);
  image_->Left = left;
  image_->Top = top;
  image_->Width = kSwatchWidth;
  image_->Height = height;
  // The swatches share the detection picture's palette, so a colour index means the same in the
  // legend as in the picture.
  dp::WriteDetectionPalette(image_->PalTable);
  image_->Bmp[0]->Height = height;
  image_->Bmp[0]->Width = kSwatchWidth;
  image_->AssignPalette(0);
  image_->ResizeBmp(0, kSwatchWidth, height);
  for (int entry = 0; entry < kMostEntries; ++entry) {
    // The middle is kept rather than the top, because Show works out the top anew from the label's
    // height. A legend at top 40 has middles 48, 64, 80, 96 and 112.
    middles_.push_back(top + entry * kEntryStep + kEntryStep / 2);
    labels_.push_back(&AddLabel(form, "", left + kSwatchWidth + kTextGap, middles_.back()));
  }
}

void TLegend::Show(std::span<const TLegendEntry> entries) {
  constexpr int height = kEntryStep * kMostEntries;
  std::uint8_t* const* table = image_->ScanTable[0];
  ClearBmp(table, kSwatchWidth, height);
  // Goes through all the labels, not just the given entries, so that a short legend such as kTaps,
  // with three, blanks the texts left in rows four and five.
  for (std::size_t entry = 0; entry < labels_.size(); ++entry) {
    const int top = static_cast<int>(entry) * kEntryStep;
    if (entry < entries.size()) entries[entry].swatch(table, height, top);
    labels_[entry]->Caption = entry < entries.size() ? entries[entry].text : "";
    labels_[entry]->Top = middles_[entry] - labels_[entry]->Height / 2;
  }
  // The swatches reach the control's canvas only here, so this must follow the loop that draws
  // them into the bitmap.
  image_->Canvas->Draw(0, 0, image_->Bmp[0]);
}

int TLegend::TextWidth() const {
  int widest = 0;
  // Measures the captions as they stand, so Show has to come first.
  for (const TLabel* label : labels_) widest = std::max<int>(widest, label->Width);
  return widest;
}

void TLegend::MoveTo(int left) {
  if (image_->Left == left) return;
  image_->Left = left;
  for (TLabel* label : labels_) label->Left = left + kSwatchWidth + kTextGap;
}

namespace {

// A grid value of the taps' plot: three significant digits are plenty beside a stem.
std::string UnitValueText(double value) {
  char text[32];
  // Trailing zeros are dropped: 1.5 gives "1.5" and 0.6667 gives "0.667".
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

int LegendLeft(const TControl& picture) { return picture.GetLeft() + picture.GetWidth() + 6; }

void AlignValue(TLabel& label) { label.Left = kValuesRight - label.Width; }

}  // namespace

// Members are initialised in the order of their declaration, and the legends are declared before
// legendLeft_ and pictureTop_. Those two are still unset when the legends are built, hence the
// direct reads from the picture.
TDetectionLabels::TDetectionLabels(TForm& form, const TControl& picture)
    : samples_(form, LegendLeft(picture), picture.GetTop() + dp::kSamplesTop + 4),
      trellis_(form, LegendLeft(picture), picture.GetTop() + dp::kTrellisTop),
      legendLeft_(LegendLeft(picture)),
      textsRight_(form.ClientWidth - kEdgeRoom),
      pictureTop_(picture.GetTop()),
      shownBottom_(picture.GetTop() + picture.GetHeight()) {
  // Value 3 goes in first, so index row stands for level 3 - row; Show relies on this.
  for (int level = 3; level >= -3; --level) values_.push_back(&AddValue(form, level, pictureTop_ + SampleRow(level)));
  // One label for each possible state, on a provisional row until PlaceRows below sets the real
  // one.
  for (int state = 0; state < kTrellisStates; ++state) states_.push_back(&AddValue(form, state, pictureTop_));
  bitAxis_ = &AddLabel(form, "Bit", 8, pictureTop_);
  Show(TPictureMarks::Ideal);
  PlaceRows(kIdealLayout);
}

void TDetectionLabels::Show(TPictureMarks marks, double unit, bool stepping) {
  samples_.Show(SamplesEntries(marks));
  trellis_.Show(stepping ? std::span<const TLegendEntry>(kSteppedTrellis)
                         : std::span<const TLegendEntry>(kIdealTrellis));
  // A text too wide for the room beside the picture ("equalised sample") moves both legends left, together.
  const int widest = std::max(samples_.TextWidth(), trellis_.TextWidth());
  // Starting from legendLeft_ each time lets the legends go back once a wide text is gone. With
  // legendLeft_ 500 and textsRight_ 600, a text 90 wide gives 600 - 90 - 4 - 16 = 490 and moves
  // them; one 70 wide gives 510, so they stay at 500.
  const int left = std::min(legendLeft_, textsRight_ - widest - kTextGap - kSwatchWidth);
  samples_.MoveTo(left);
  trellis_.MoveTo(left);
  for (int row = 0; row < static_cast<int>(values_.size()); ++row) {
    const int level = 3 - row;
    // With a unit of 0.5 the labels run from 1.5 down to -1.5. The new text changes the width, so
    // AlignValue has to follow.
    values_[row]->Caption = unit != 1 ? UnitValueText(level * unit) : std::to_string(level);
    AlignValue(*values_[row]);
  }
}

void TDetectionLabels::PlaceRows(const TPictureLayout& layout) {
  bitAxis_->Top = pictureTop_ + layout.bitAxisTop + 6 - bitAxis_->Height / 2;
  for (int state = 0; state < static_cast<int>(states_.size()); ++state) {
    const int row = pictureTop_ + layout.StateRowTop(state);
    // The whole node must fit above the cut: if kNodeHalf were 2 and shownBottom_ 500, a node on
    // row 497 would be numbered and one on row 498 not.
    const bool shown = state < layout.states && row + dp::kNodeHalf < shownBottom_;
    // A hidden state keeps its label with an empty text, so index s in States() remains state s.
    states_[state]->Caption = shown ? std::to_string(state) : std::string();
    AlignValue(*states_[state]);
    states_[state]->Top = row - states_[state]->Height / 2;
  }
}
