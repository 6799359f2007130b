#include "app/window/DetectionLabels.h"

#include <functional>
#include <string>

#include "app/window/DetectionPicture.h"
#include "app/window/PictureDigits.h"
#include "channel/PlotFrame.h"
#include "platform/Forms.h"
#include "raster/Raster.h"
#include "ximage/Ximage3.h"

using namespace detection_labels;
namespace dp = detection_picture;

namespace {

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
  TLabel& label = AddLabel(form, std::to_string(value), 0, middle);
  label.Left = kValuesRight - label.Width;
  return label;
}

int SampleRow(int level) { return dp::kSamplesTop + dp::kSamplesHeight / 2 - level * dp::kLevelPixels; }

// One entry of a legend: its swatch is drawn into a kSwatchWidth x kEntryStep
// box whose top-left is (0, top) counted from the top of the swatch image.
struct TLegendEntry {
  const char* text;
  std::function<void(std::uint8_t* const* table, int height, int top)> swatch;
};

void AddLegend(TForm& form, int left, int top, std::initializer_list<TLegendEntry> entries) {
  const int height = kEntryStep * static_cast<int>(entries.size());
  auto* image = new TXImage3(&form, 1);  // owned by the form
  image->SetParent(&form);
  image->Left = left;
  image->Top = top;
  image->Width = kSwatchWidth;
  image->Height = height;
  plot::WritePalette(image->PalTable);
  image->PalTable[dp::kEventShade] = {dp::kEventShadeRgb[0], dp::kEventShadeRgb[1], dp::kEventShadeRgb[2], 0};
  image->Bmp[0]->Height = height;
  image->Bmp[0]->Width = kSwatchWidth;
  image->AssignPalette(0);
  image->ResizeBmp(0, kSwatchWidth, height);
  std::uint8_t* const* table = image->ScanTable[0];
  ClearBmp(table, kSwatchWidth, height);
  int entryTop = 0;
  for (const TLegendEntry& entry : entries) {
    entry.swatch(table, height, entryTop);
    AddLabel(form, entry.text, left + kSwatchWidth + 4, top + entryTop + kEntryStep / 2);
    entryTop += kEntryStep;
  }
  image->Canvas->Draw(0, 0, image->Bmp[0]);
}

// Rows of a swatch counted from the top; the buffer's count from the bottom.
int Row(int height, int y) { return height - 1 - y; }

void AddSamplesLegend(TForm& form, int left, int top) {
  constexpr int middle = kEntryStep / 2, x = kSwatchWidth / 2;
  AddLegend(form, left, top,
            {{"clean level", [](auto t, int h, int y) { Ring2(t, x, Row(h, y + middle), plot::kMarker); }},
             {"noisy sample", [](auto t, int h, int y) { Ring3(t, x, Row(h, y + middle), plot::kCurve); }},
             {"level", [](auto t, int h, int y) { HLine(t, 1, Row(h, y + middle), kSwatchWidth - 2, plot::kGrid); }},
             {"boundary",
              [](auto t, int h, int y) {
                std::uint16_t pattern = 0x0F0F;
                DashHLine(t, 1, Row(h, y + middle), kSwatchWidth - 2, plot::kDashDot, pattern);
              }},
             {"end of data", [](auto t, int h, int y) { VLine(t, x, Row(h, y + 14), Row(h, y + 1), plot::kEdge); }}});
}

void EventShade(std::uint8_t* const* table, int height, int top) {
  for (int row = top + 1; row <= top + kEntryStep - 2; ++row) HLine(table, 1, Row(height, row), 14, dp::kEventShade);
}

void AddTrellisLegend(TForm& form, int left, int top) {
  constexpr int middle = kEntryStep / 2;
  AddLegend(form, left, top,
            {{"survivor", [](auto t, int h, int y) { Line(t, 1, Row(h, y + 12), 14, Row(h, y + 3), plot::kGrid); }},
             {"Viterbi path",
              [](auto t, int h, int y) {
                LineThick(t, 1, Row(h, y + middle), 14, Row(h, y + middle), plot::kCurve);
                for (int dy = -dp::kNodeHalf; dy <= dp::kNodeHalf; ++dy)
                  HLine(t, 8 - dp::kNodeHalf, Row(h, y + middle + dy), 8 + dp::kNodeHalf, plot::kCurve);
              }},
             {"sent path",
              [](auto t, int h, int y) { LineThick(t, 1, Row(h, y + middle), 14, Row(h, y + middle), plot::kLimit); }},
             {"error event", [](auto t, int h, int y) { EventShade(t, h, y); }},
             {"its d\xB2", [](auto t, int h, int y) {
                EventShade(t, h, y);
                DrawDigits(t, h, 5, y + 4, 6, plot::kMarker);
              }}});
}

}  // namespace

TStateLabels LabelDetectionPicture(TForm& form, const TControl& picture) {
  TStateLabels states;
  const int top = picture.GetTop(), shownBottom = picture.GetTop() + picture.GetHeight();
  for (int level = 3; level >= -3; --level) AddValue(form, level, top + SampleRow(level));
  for (int state = 0; state < kTrellisStates; ++state) {
    const int row = top + dp::StateRowTop(state);
    if (row + dp::kNodeHalf < shownBottom) states.push_back(&AddValue(form, state, row));
  }
  AddLabel(form, "Bit", 8, top + dp::kBitAxisTop + 6);
  const int legendLeft = picture.GetLeft() + picture.GetWidth() + 6;
  AddSamplesLegend(form, legendLeft, top + dp::kSamplesTop + 4);
  AddTrellisLegend(form, legendLeft, top + dp::kTrellisTop);
  return states;
}

void NumberStates(const TStateLabels& labels, int states) {
  for (int state = 0; state < static_cast<int>(labels.size()); ++state) {
    labels[state]->Caption = state < states ? std::to_string(state) : std::string();
    labels[state]->Left = kValuesRight - labels[state]->Width;
  }
}
