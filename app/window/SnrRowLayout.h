#pragma once
// Where the detection window's SNR row stands. The ideal channel keeps the
// layout's places. A recording channel's longer "SNR_p (dB):" ends a gap
// before its field, a note on a typed SNR ("rounded to 13.5") stands beside
// the field with the noise's label after it, so that it is not read as said of
// the noise, and the equaliser's figures come last.

class TLabel;
class TSpinEdit;

struct TSnrRow {
  TLabel& label;  // "SNR (dB):" or "SNR_p (dB):"
  TSpinEdit& field;
  TLabel& note;     // what the field did to a typed value, or empty
  TLabel& noise;    // "Noise: on (N)"
  TLabel& figures;  // the equaliser's, on a recording channel
};

// The lefts the layout gives the row's labels (form units).
struct TSnrRowPlaces {
  int label, note, noise;
};

// The gap between a label and the field it names, and between neighbours in the row.
constexpr int kSnrRowGap = 6;

TSnrRowPlaces LayoutPlaces(const TSnrRow& row);
// Places the labels: as the layout does on the ideal channel, else as said above.
void PlaceSnrRow(const TSnrRow& row, const TSnrRowPlaces& layout, bool recording);
