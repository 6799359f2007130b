/*
 * Lays out the offered targets as a text table and prints it. RowOf turns a target into seven
 * strings, TargetsText finds the widest cell of each column, and Line pads to those widths, so the
 * rows must all exist before the first is laid out. The command spec joins this to the command
 * line: ConcludeTargets picks the action and RunTargets prints.
 */
#include "app/commands/targets/TargetsCommand.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "app/commands/cli/CommandLine.h"
#include "app/text/NumberText.h"
#include "channel/targets/TargetTable.h"

namespace {

// PR4's and EPR4's least-distance events come in families that go on for
// ever (+0+0+..., +-+-+...): the shortest few say what the family is.
constexpr std::size_t kEventsShown = 4;

// Each level once, lowest first: every state's two branches.
std::vector<double> Levels(const TPartialResponseTarget& target) {
  std::vector<double> levels;
  for (int state = 0; state < target.States(); ++state)
    for (const int bit : {0, 1}) levels.push_back(target.BranchLevel(state, bit));
  // unique drops only equal neighbours, so the sort must come first. The comparison is exact: two
  // levels merge only when their doubles are equal.
  std::ranges::sort(levels);
  levels.erase(std::ranges::unique(levels).begin(), levels.end());
  return levels;
}

// Takes only the sign of each error: {1, 0, -1} becomes "+0-".
std::string EventText(const std::vector<int>& errors) {
  std::string text;
  for (const int e : errors) text += e > 0 ? '+' : e < 0 ? '-' : '0';
  return text;
}

std::string EventsText(const std::vector<std::vector<int>>& events) {
  std::string text;
  for (std::size_t i = 0; i < events.size() && i < kEventsShown; ++i) {
    if (i > 0) text += ' ';
    text += EventText(events[i]);
  }
  // The last event is taken for the longest, so the events must come shortest first. Seven of
  // them, the last of 9 bits, end in " and 3 longer, up to 9 bits".
  if (events.size() > kEventsShown)
    text += " and " + std::to_string(events.size() - kEventsShown) + " longer, up to " +
            std::to_string(events.back().size()) + " bits";
  return text;
}

using TRow = std::array<std::string, 7>;

TRow RowOf(const TTargetRow& target) {
  // The state count is 2 to the power of the memory: a memory of 4 gives 1 << 4 = 16.
  const std::string memory = std::to_string(target.Memory()), states = std::to_string(1 << target.Memory());
  // Returns before the event search, which needs fixed coefficients. The two dashes stand in the
  // d2 and event columns, so the row still has its seven cells.
  if (target.Generalised()) return {std::string(target.name), "designed", memory, states, "designed", "-", "-"};
  const TPartialResponseTarget fixed{std::string(target.name), target.g};
  const TTargetLeastDistanceEvents least = FindTargetLeastDistanceEvents(fixed);
  return {std::string(target.name),
          ShortestDecimals(target.g),
          memory,
          states,
          ShortestDecimals(Levels(fixed)),
          ShortestDecimal(least.distanceSquared),
          EventsText(least.events)};
}

// Columns two spaces apart, the last one as long as it is.
std::string Line(const TRow& row, const std::array<std::size_t, 7>& widths) {
  std::string line;
  // The loop stops before the last column so that no line ends in padding. A cell of 3 characters
  // in a column 6 wide gets 6 + 2 - 3 = 5 spaces; the widths must cover the row's cells, or the
  // unsigned count could wrap.
  for (std::size_t i = 0; i + 1 < row.size(); ++i) line += row[i] + std::string(widths[i] + 2 - row[i].size(), ' ');
  return line + row.back() + "\n";
}

void ConcludeTargets(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Targets;
}

int RunTargets(const TCommandLine&, const TCommandStreams& streams) {
  // The flush makes a failed write, such as one to a full disk, show in the stream's state while
  // the exit status can still report it.
  streams.out << TargetsText() << std::flush;
  if (streams.out) return 0;
  streams.err << "e2pr4sim: cannot write to standard output\n";
  return 1;
}

constexpr TCommandSpec kTargetsCommand{"targets",
                                       "",
                                       "print each target's coefficients, levels, least distance and its error events",
                                       0,
                                       0,
                                       {},
                                       ConcludeTargets,
                                       RunTargets};

}  // namespace

std::string TargetsText() {
  std::vector<TRow> rows{{"target", "g", "memory", "states", "levels", "d2", "least-distance error events"}};
  for (const TTargetRow& target : TargetTable())
    if (target.offered) rows.push_back(RowOf(target));
  // The widths start at 0 and the heading is itself a row, so a column is never narrower than its
  // heading.
  std::array<std::size_t, 7> widths{};
  for (const TRow& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  std::string text;
  for (const TRow& row : rows) text += Line(row, widths);
  return text +
         "\nlevels: the noiseless detector inputs 1/2 sum g_i x_(k-i), x = 2c - 1 of the written bits c.\n"
         "An event is its error on the written bits, read minus written, from the first wrong bit to the last:\n"
         "+ a 0 read as 1, - a 1 read as 0, 0 a bit read right; its negation is an event too.\n"
         "gpr:L's coefficients, levels and distance come with each equaliser design.\n";
}

const TCommandSpec& TargetsCommandSpec() { return kTargetsCommand; }
