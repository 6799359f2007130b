#pragma once
// What the detection window writes around its picture, in the form's own font
// so that it reads at every scale: the values left of the top panel, the
// state numbers left of the trellis rows, the bit axis's name, and right of the
// picture a legend of each mark's colour, its swatch drawn as the picture
// draws the mark. The values and the legends follow what the picture shows.

#include <functional>
#include <span>
#include <string>
#include <vector>

struct TPictureLayout;
class TForm;
class TControl;
class TLabel;
class TXImage3;

namespace detection_labels {
// The x (form units) at which the values left of the picture end.
constexpr int kValuesRight = 86;
// The legend's swatches: this wide, one entry every kEntryStep rows, at most kMostEntries.
constexpr int kSwatchWidth = 16, kEntryStep = 16, kMostEntries = 5;
// From a swatch to its text; and the least room right of the widest text, which a scaled font, a little
// wider than the scale, must not fill.
constexpr int kTextGap = 4, kEdgeRoom = 6;
}  // namespace detection_labels

// One entry of a legend: its swatch is drawn into a kSwatchWidth x kEntryStep
// box whose top-left is (0, top) counted from the top of the swatch image.
struct TLegendEntry {
  const char* text;
  std::function<void(std::uint8_t* const* table, int height, int top)> swatch;
};

// A legend of up to kMostEntries entries, shown anew for each picture.
class TLegend {
 public:
  TLegend(TForm& form, int left, int top);
  void Show(std::span<const TLegendEntry> entries);
  // The widest text shown.
  int TextWidth() const;
  // The swatches' left, the texts beside them.
  void MoveTo(int left);

 private:
  TXImage3* image_;              // owned by the form
  std::vector<TLabel*> labels_;  // owned by the form
  std::vector<int> middles_;     // each label's middle row
};

// Which marks the picture shows, for its legends and its values.
// IdealTarget: the ideal channel's samples against a target other than E2PR4.
enum class TPictureMarks { Ideal, Equalized, ReadBack, Eye, Equalizer, IdealTarget };

class TDetectionLabels {
 public:
  // Adds the labels and the legends to `form`, around `picture` (the picture's
  // control, placed): the state rows the picture area shows get their numbers.
  TDetectionLabels(TForm& form, const TControl& picture);

  // The legends and the values for these marks: whole values -3 ... 3 left of
  // the top panel, or, for a view whose rows stand for another unit (the eye, the read-back, the
  // equaliser's taps), those values times `unit`.
  // The trellis's legend names the marks of its steps while the Viterbi detector is `stepping`.
  void Show(TPictureMarks marks, double unit = 1, bool stepping = false);
  // Numbers the layout's state rows and puts the bit axis's name beside its axis: a target of less
  // memory has fewer states, spread further apart; a state whose row the window cuts off has no number.
  void PlaceRows(const TPictureLayout& layout);
  // The labels left of the top panel, value 3 first; and of the state rows shown, state s at index s.
  const std::vector<TLabel*>& Values() const { return values_; }
  const std::vector<TLabel*>& States() const { return states_; }

 private:
  std::vector<TLabel*> values_, states_;  // owned by the form
  TLegend samples_, trellis_;
  // The legends' left beside the picture, and the right their texts keep clear of: the window's edge.
  int legendLeft_, textsRight_;
  TLabel* bitAxis_;  // owned by the form
  int pictureTop_, shownBottom_;
};
