#pragma once
// What the detection window writes around its picture, in the form's own font
// so that it reads at every scale: the levels' values left of the samples, the
// state numbers left of the trellis rows, the bit axis's name, and right of the picture a legend of
// each mark's colour, its swatch drawn as the picture draws the mark.

#include <vector>

class TForm;
class TControl;
class TLabel;

namespace detection_labels {
// The x (form units) at which the values left of the picture end.
constexpr int kValuesRight = 86;
// The legend's swatches: this wide, one entry every kEntryStep rows.
constexpr int kSwatchWidth = 16, kEntryStep = 16;
}  // namespace detection_labels

// The state numbers' labels, state s at index s, for the trellis rows the picture area shows.
using TStateLabels = std::vector<TLabel*>;

// Adds the labels and the legend to `form`, around `picture` (the picture's
// control, placed): the state rows the picture area shows get their numbers.
TStateLabels LabelDetectionPicture(TForm& form, const TControl& picture);
// Numbers the first `states` state rows only: a target of less memory has fewer states.
void NumberStates(const TStateLabels& labels, int states);
