// e2pr4sim targets, run as the command line runs it: each fixed target's row
// against what follows by hand from its coefficients (PR4 = 1 - D^2 moves the
// samples by e_k - e_(k-2) for an error e of one written bit, so one bit wrong
// costs 1 + 1 = 2), every event it lists at the distance it prints, and the
// refusals of what the command does not take.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"

namespace {

struct TOutcome {
  int status;
  std::string out, err;
};

TOutcome RunProgram(std::vector<const char*> arguments) {
  const TCommandLine commandLine = ParseCommandLine(arguments);
  std::ostringstream out, err;
  const int status = commandLine.Action == TCommandLine::TAction::Targets
                         ? RunCommand(commandLine, {stdin, out, err, false})
                         : AnswerCommandLine(commandLine, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The printed row of a target, cut at its columns (two spaces or more apart).
std::vector<std::string> Columns(const std::string& table, const std::string& name) {
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(name + " ")) continue;
    std::vector<std::string> columns;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t gap = line.find("  ", at);
      columns.push_back(line.substr(at, gap - at));
      at = gap == std::string::npos ? line.size() : line.find_first_not_of(' ', gap);
    }
    return columns;
  }
  return {};
}

// sum_k (sum_i g_i e_(k-i))^2: how far an error of the written bits moves the noiseless samples.
double DistanceSquared(const std::vector<double>& g, const std::string& event) {
  std::vector<int> e;
  for (const char symbol : event) e.push_back(symbol == '+' ? 1 : symbol == '-' ? -1 : 0);
  double sum = 0;
  for (std::size_t k = 0; k < e.size() + g.size() - 1; ++k) {
    double change = 0;
    for (std::size_t i = 0; i < g.size() && i <= k; ++i)
      if (k - i < e.size()) change += g[i] * e[k - i];
    sum += change * change;
  }
  return sum;
}

struct TKnownTarget {
  const char* name;
  std::vector<double> g;
  const char* levels;          // 1/2 sum g_i x_(k-i) over x = +-1
  double distanceSquared;      // by hand
  const char* shortestEvents;  // the first events the row lists
};

const std::array<TKnownTarget, 3> kKnownTargets{{
    // 1 - D^2: a bit wrong moves two samples by 1; +0+ is the interleaved dicode's run, its middle cancelled.
    {"pr4", {1, 0, -1}, "-1 0 1", 2, "+ +0+ +0+0+"},
    // (1 - D)(1 + D)^2: a bit wrong moves four samples by 1; +-+ moves 1 0 -1 1 0 -1.
    {"epr4", {1, 1, -1, -1}, "-2 -1 0 1 2", 4, "+ +0+ +-+"},
    // (1 - D)(1 + D)^3: a bit wrong costs 1 + 4 + 4 + 1 = 10; +-+ moves 1 1 -1 0 1 -1 -1, 6.
    {"e2pr4", {1, 2, 0, -2, -1}, "-3 -2 -1 0 1 2 3", 6, "+-+"},
}};

TEST(TargetsCommand, TheLongitudinalTargetsHaveTheirHandDerivedRows) {
  const TOutcome answer = RunProgram({"targets"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.err, "");
  for (const TKnownTarget& target : kKnownTargets) {
    const std::vector<std::string> columns = Columns(answer.out, target.name);
    ASSERT_EQ(columns.size(), 7u) << target.name << " in:\n" << answer.out;
    const int memory = static_cast<int>(target.g.size()) - 1;
    EXPECT_EQ(columns[2], std::to_string(memory)) << target.name;
    EXPECT_EQ(columns[3], std::to_string(1 << memory)) << target.name;
    EXPECT_EQ(columns[4], target.levels) << target.name;
    EXPECT_EQ(std::stod(columns[5]), target.distanceSquared) << target.name;
    EXPECT_TRUE(columns[6].starts_with(target.shortestEvents)) << target.name << ": " << columns[6];
  }
  // E2PR4 has one least-distance event and its negation, nothing else.
  EXPECT_EQ(Columns(answer.out, "e2pr4")[6], "+-+");
}

// Every listed event of every fixed target lies at the distance its row prints.
TEST(TargetsCommand, EveryEventListedLiesAtItsRowsDistance) {
  const std::string table = RunProgram({"targets"}).out;
  for (const char* name : {"pr4", "epr4", "e2pr4", "pr2", "pr1221"}) {
    const std::vector<std::string> columns = Columns(table, name);
    ASSERT_EQ(columns.size(), 7u) << name;
    std::vector<double> g;
    for (const std::string& word : Words(columns[1])) g.push_back(std::stod(word));
    const double distanceSquared = std::stod(columns[5]);
    for (const std::string& event : Words(columns[6])) {
      if (event == "and") break;  // "and N longer, up to ... bits"
      EXPECT_EQ(event.front(), '+') << name << ": each event once, by its sign +";
      EXPECT_DOUBLE_EQ(DistanceSquared(g, event), distanceSquared) << name << ": " << event;
    }
  }
}

TEST(TargetsCommand, ListsEveryOfferedTargetAndNoOther) {
  const std::string table = RunProgram({"targets"}).out;
  for (const char* name : {"pr4", "epr4", "e2pr4", "gpr:2", "gpr:3", "gpr:4", "gpr:5", "pr2", "pr1221"})
    EXPECT_FALSE(Columns(table, name).empty()) << name;
  EXPECT_TRUE(Columns(table, "dicode").empty());
  EXPECT_EQ(Columns(table, "gpr:5")[3], "16");
}

TEST(TargetsCommand, RefusesAnArgumentAndAnOptionOfAnotherCommand) {
  const std::array<std::pair<std::vector<const char*>, const char*>, 2> kRefused{{
      {{"targets", "pr4"}, "e2pr4sim: unexpected argument 'pr4'; try 'e2pr4sim --help'\n"},
      {{"targets", "--target", "pr4"}, "e2pr4sim: unknown option '--target'; try 'e2pr4sim --help'\n"},
  }};
  for (const auto& [arguments, error] : kRefused) {
    const TOutcome answer = RunProgram(arguments);
    EXPECT_EQ(answer.status, kUsageExitStatus) << arguments.back();
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, error);
  }
}

}  // namespace
