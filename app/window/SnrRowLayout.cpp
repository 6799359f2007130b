/*
 * Reads the labels' layout positions and moves the labels along the row; LayoutPlaces has to run
 * before the first recording placement, which overwrites those positions.
 */
#include "app/window/SnrRowLayout.h"

#include "platform/Controls.h"
#include "platform/SpinEdit.h"

TSnrRowPlaces LayoutPlaces(const TSnrRow& row) { return {row.label.Left, row.note.Left, row.noise.Left}; }

void PlaceSnrRow(const TSnrRow& row, const TSnrRowPlaces& layout, bool recording) {
  if (!recording) {
    row.label.Left = layout.label, row.note.Left = layout.note, row.noise.Left = layout.noise;
    return;
  }
  // The labels' current widths are used, so captions must be set before the call.
  row.label.Left = row.field.Left - kSnrRowGap - row.label.Width;
  const int besideField = row.field.Left + row.field.Width + 2 * kSnrRowGap;
  const bool noted = !AnsiString(row.note.Caption).empty();
  row.note.Left = besideField;
  row.noise.Left = noted ? besideField + row.note.Width + 2 * kSnrRowGap : layout.noise;
  row.figures.Left = row.noise.Left + row.noise.Width + 3 * kSnrRowGap;
}
