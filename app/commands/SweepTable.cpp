/*
 * Builds the table's whole text afresh on each call; fewer lines than format.points means cut
 * short, which brings in both the meta lines and the closing note.
 */
#include "app/commands/SweepTable.h"

#include "app/commands/BerTable.h"

std::string SweepTableText(const TSweepTableFormat& format, const std::vector<std::string>& lines) {
  const bool cutShort = lines.size() < format.points;
  std::string text = format.meta || cutShort ? format.metaLines : std::string();
  text += format.header;
  text += '\n';
  for (const std::string& line : lines) text += line;
  if (cutShort) text += CutShortLine(lines.size(), format.points);
  return text;
}
