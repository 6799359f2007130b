// The one reader of a recording channel's options on each surface it serves:
// the detection window's (its channel row's grid), equalizer's and ber's.
// Each accepted word reads to its value; each refused one gets the surface's
// one line, whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/cli/ChannelReader.h"

namespace {

// A surface with a short name for failure messages. It points at the program's own constant, so a
// case is judged by the real limits and words, not by a copy of them.
struct TSurfaceCase {
  const char* name;
  const TChannelSurface* surface;
};

// The window takes one density on a grid of 0.1, equalizer one density with up to 3 decimals, and
// ber also takes ideal, a range of densities and a list of targets.
const TSurfaceCase kWindow{"window", &kWindowChannelSurface};
const TSurfaceCase kEqualizer{"equalizer", &kEqualizerChannelSurface};
const TSurfaceCase kSweep{"ber", &kSweepChannelSurface};

struct TChannelCase {
  TSurfaceCase surface;
  const char* text;
  TTransitionShape shape;
  // A single density reads as a range with equal ends. Its step is then 1000, a density of 1, the
  // same step a FROM:TO without STEP gets.
  long fromMilli, toMilli, stepMilli;
};

TEST(ChannelReader, ChannelsReadToTheirShapeAndThousandths) {
  using enum TTransitionShape;
  // The value counts, not its spelling: 2.5, 2.50 and 25e-1 all read as 2500 and all lie on the
  // window's grid. A range is converted part by part, so 5e-1:25e-1:2.5e-1 gives 500, 2500 and
  // 250.
  const TChannelCase cases[] = {
      {kWindow, "lorentz:2.5", Lorentz, 2500, 2500, 1000},
      {kWindow, "tanh:0.5", Tanh, 500, 500, 1000},
      {kWindow, "erf:4", Erf, 4000, 4000, 1000},
      {kWindow, "lorentz:2.50", Lorentz, 2500, 2500, 1000},
      {kWindow, "lorentz:25e-1", Lorentz, 2500, 2500, 1000},
      {kEqualizer, "erf:0.001", Erf, 1, 1, 1000},
      {kEqualizer, "tanh:10", Tanh, 10000, 10000, 1000},
      {kEqualizer, "lorentz:+2.125", Lorentz, 2125, 2125, 1000},
      {kEqualizer, "lorentz:1e-3", Lorentz, 1, 1, 1000},
      {kEqualizer, "tanh:1E1", Tanh, 10000, 10000, 1000},
      {kEqualizer, "erf:2.125e0", Erf, 2125, 2125, 1000},
      {kSweep, "lorentz:5e-1:25e-1:2.5e-1", Lorentz, 500, 2500, 250},
      {kSweep, "lorentz:1.5:3.5:0.5", Lorentz, 1500, 3500, 500},
      {kSweep, "erf:1:2", Erf, 1000, 2000, 1000},
  };
  for (const TChannelCase& c : cases) {
    // Made anew for each case, so that a range left by the case before cannot pass for this one's.
    std::optional<TDensityRange> channel;
    ASSERT_EQ(ReadChannelOption(*c.surface.surface, "--channel", c.text, channel), "") << c.surface.name << c.text;
    ASSERT_TRUE(channel) << c.text;
    EXPECT_EQ(channel->shape, c.shape) << c.text;
    EXPECT_EQ(channel->fromMilli, c.fromMilli) << c.text;
    EXPECT_EQ(channel->toMilli, c.toMilli) << c.text;
    EXPECT_EQ(channel->stepMilli, c.stepMilli) << c.text;
  }
  // Starts with a range in it, because ideal has to clear the value; an optional that began empty
  // would pass even if the reader never touched it.
  std::optional<TDensityRange> ideal = TDensityRange{};
  EXPECT_EQ(ReadChannelOption(kSweepChannelSurface, "--channel", "ideal", ideal), "");
  EXPECT_FALSE(ideal);
}

// The names and the lengths run side by side, one of each for every target expected, so both lists
// must be equally long.
struct TTargetCase {
  TSurfaceCase surface;
  const char* text;
  std::vector<std::string> names;
  std::vector<int> generalisedLengths;  // 0: fixed
};

TEST(ChannelReader, TargetsReadToTheTablesNames) {
  // The spellings optimised, gpr and gpr:5 all read to the name gpr:5 with length 5. A list keeps
  // the order in which it was written.
  const TTargetCase cases[] = {
      {kWindow, "pr4", {"pr4"}, {0}},
      {kWindow, "optimised", {"gpr:5"}, {5}},
      {kWindow, "gpr:5", {"gpr:5"}, {5}},
      {kWindow, "gpr", {"gpr:5"}, {5}},
      {kWindow, "pr2", {"pr2"}, {0}},
      {kWindow, "pr1221", {"pr1221"}, {0}},
      {kEqualizer, "gpr:2", {"gpr:2"}, {2}},
      {kEqualizer, "optimised", {"gpr:5"}, {5}},
      {kEqualizer, "e2pr4", {"e2pr4"}, {0}},
      {kSweep, "pr4,epr4,gpr:3", {"pr4", "epr4", "gpr:3"}, {0, 0, 3}},
      {kSweep,
       "pr4,epr4,e2pr4,pr2,pr1221,gpr:2,gpr:3,gpr:4,gpr:5",
       {"pr4", "epr4", "e2pr4", "pr2", "pr1221", "gpr:2", "gpr:3", "gpr:4", "gpr:5"},
       {0, 0, 0, 0, 0, 2, 3, 4, 5}},
  };
  for (const TTargetCase& c : cases) {
    std::vector<TTargetChoice> targets;
    ASSERT_EQ(ReadTargetOption(*c.surface.surface, "--target", c.text, targets), "") << c.surface.name << c.text;
    // The loop uses a target's position to index the case's names and lengths, so a wrong number
    // of targets has to end the test here.
    ASSERT_EQ(targets.size(), c.names.size()) << c.text;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      EXPECT_EQ(targets[i].name, c.names[i]) << c.text;
      // A target is either fixed or generalised: the coefficients are present exactly when the
      // case's length is 0, and generalisedLength is compared only when they are absent.
      EXPECT_EQ(targets[i].fixed.has_value(), c.generalisedLengths[i] == 0) << c.text;
      if (targets[i].fixed) {
        // The expected coefficients are looked up by name in the table instead of being written
        // out again here.
        EXPECT_EQ(targets[i].fixed->g, NamedTarget(c.names[i]).g) << c.text;
      } else {
        EXPECT_EQ(targets[i].generalisedLength, c.generalisedLengths[i]) << c.text;
      }
    }
  }
}

// Whole numbers may be written with a decimal part of zero, so 11.0 reads as 11 taps. The upper
// limit belongs to the surface, 31 for the window and 63 for equalizer.
TEST(ChannelReader, TapsAndJitterReadWithinTheSurfacesLimits) {
  const std::vector<std::pair<TSurfaceCase, std::pair<const char*, int>>> taps{
      {kWindow, {"1", 1}}, {kWindow, {"31", 31}}, {kWindow, {"11.0", 11}}, {kEqualizer, {"63", 63}}};
  for (const auto& [surface, c] : taps) {
    // 0 is not a valid number of taps, so a reader that accepts the text but stores nothing is
    // caught.
    int read = 0;
    EXPECT_EQ(ReadTapsOption(*surface.surface, c.first, read), "") << surface.name << c.first;
    EXPECT_EQ(read, c.second) << surface.name << c.first;
  }
  const std::vector<std::pair<TSurfaceCase, std::pair<const char*, double>>> jitters{{kWindow, {"0", 0}},
                                                                                     {kWindow, {"0.2", 0.2}},
                                                                                     {kWindow, {"0.05", 0.05}},
                                                                                     {kSweep, {"0.0505", 0.0505}},
                                                                                     {kSweep, {"1", 1}}};
  for (const auto& [surface, c] : jitters) {
    // Starts below the range because 0 is a valid jitter; starting from 0, the first case would
    // pass even if nothing were stored.
    double read = -1;
    EXPECT_EQ(ReadJitterOption(*surface.surface, c.first, read), "") << surface.name << c.first;
    // Compared without tolerance, so the text must read to the very double the literal gives, and
    // a result one rounding step away fails.
    EXPECT_EQ(read, c.second) << surface.name << c.first;
  }
}

// The message is held whole, not in part, so a changed word or limit on any surface tried here
// shows up.
struct TRefusal {
  TSurfaceCase surface;
  const char* option;
  const char* text;
  std::string message;
};

// Sends the text to the reader for its option and returns only the message; what was read goes
// into locals and is dropped. Whatever is not one of the first three options goes to the jitter
// reader, so a new option needs its own branch before that last line. The taps and jitter readers
// are not passed the option's name, unlike the other two.
std::string Refusal(const TRefusal& c) {
  const TChannelSurface& surface = *c.surface.surface;
  const std::string option = c.option;
  std::optional<TDensityRange> channel;
  std::vector<TTargetChoice> targets;
  int taps = 0;
  double jitter = 0;
  if (option == "--channel") return ReadChannelOption(surface, option, c.text, channel);
  if (option == "--target") return ReadTargetOption(surface, option, c.text, targets);
  if (option == "--taps") return ReadTapsOption(surface, c.text, taps);
  return ReadJitterOption(surface, c.text, jitter);
}

TEST(ChannelReader, RefusalsSayTheSurfacesWordsAndLimits) {
  // The shared beginnings of the channel messages end with "not ", so a case adds just the quoted
  // value.
  const std::string windowChannel =
      "--channel needs lorentz:DS, tanh:DS or erf:DS with DS from 0.5 to 4.0 in steps of 0.1, not ";
  const std::string commandChannel =
      "--channel needs lorentz:DS, tanh:DS or erf:DS with DS in (0, 10], at most 3 decimals, not ";
  const std::string sweepChannel =
      "--channel needs ideal, lorentz:DS, tanh:DS or erf:DS with DS in (0, 10], at most 3 decimals (or "
      "FROM:TO:STEP, at most 1000 densities), not ";
  const std::string windowTarget = "--target needs pr4, epr4, e2pr4, pr2, pr1221 or gpr:5 (optimised), not ";
  // Stops before the comma because the two commands go on differently: equalizer with the refused
  // value, ber first with the words that allow a list.
  const std::string commandTarget = "--target needs pr4, epr4, e2pr4, pr2, pr1221 or gpr[:L] (L from 2 to 5)";
  // lorentz:0.001:10:0.001 has both ends in range but names 10000 densities, ten times the limit.
  // In pr4,,epr4 the empty entry between the commas is what gets quoted, as ''. Repeats are found
  // by the name a spelling reads to, so gpr:5,gpr is refused and the message shows both spellings
  // with their common name. The list pr4,epr4 is refused only where a surface takes one target.
  const TRefusal cases[] = {
      {kWindow, "--channel", "lorentz:4.1", (windowChannel + "'lorentz:4.1'")},
      {kWindow, "--channel", "lorentz:0.4", (windowChannel + "'lorentz:0.4'")},
      {kWindow, "--channel", "tanh:2.55", (windowChannel + "'tanh:2.55'")},
      {kWindow, "--channel", "lorentz:1:2", (windowChannel + "'lorentz:1:2'")},
      {kWindow, "--channel", "ideal", (windowChannel + "'ideal'")},
      {kWindow, "--channel", "gauss:2", (windowChannel + "'gauss:2'")},
      {kEqualizer, "--channel", "lorentz:0", (commandChannel + "'lorentz:0'")},
      {kEqualizer, "--channel", "erf:10.001", (commandChannel + "'erf:10.001'")},
      {kEqualizer, "--channel", "erf:2.0005", (commandChannel + "'erf:2.0005'")},
      {kEqualizer, "--channel", "lorentz:0.0001", (commandChannel + "'lorentz:0.0001'")},
      {kEqualizer, "--channel", "lorentz:1e-4", (commandChannel + "'lorentz:1e-4'")},
      {kEqualizer, "--channel", "lorentz:1.5e1", (commandChannel + "'lorentz:1.5e1'")},
      {kEqualizer, "--channel", "lorentz:nan", (commandChannel + "'lorentz:nan'")},
      {kSweep, "--channel", "lorentz:0.0001", (sweepChannel + "'lorentz:0.0001'")},
      {kSweep, "--channel", "lorentz:3:2", (sweepChannel + "'lorentz:3:2'")},
      {kSweep, "--channel", "lorentz:1:2:0", (sweepChannel + "'lorentz:1:2:0'")},
      {kSweep, "--channel", "lorentz:1:2:1e-4", (sweepChannel + "'lorentz:1:2:1e-4'")},
      {kSweep, "--channel", "lorentz:0.001:10:0.001", (sweepChannel + "'lorentz:0.001:10:0.001'")},
      {kWindow, "--target", "gpr:4", (windowTarget + "'gpr:4'")},
      {kWindow, "--target", "dicode", (windowTarget + "'dicode'")},
      {kWindow, "--target", "pr4,epr4", "--target takes one target, not 'pr4,epr4'"},
      {kEqualizer, "--target", "gpr:6", (commandTarget + ", not 'gpr:6'")},
      {kEqualizer, "--target", "pr4,epr4", "--target takes one target, not 'pr4,epr4'"},
      {kSweep, "--target", "pr4,,epr4", (commandTarget + ", or a comma-separated list of them, not ''")},
      {kSweep, "--target", "epr4,epr4", "--target lists each target once, not 'epr4' twice"},
      {kSweep, "--target", "pr4,epr4,pr2,epr4", "--target lists each target once, not 'epr4' twice"},
      {kSweep, "--target", "gpr:5,gpr", "--target lists each target once, not 'gpr:5' and 'gpr' (both gpr:5)"},
      {kSweep, "--target", "optimised,pr4,gpr:5",
       "--target lists each target once, not 'optimised' and 'gpr:5' (both gpr:5)"},
      {kWindow, "--taps", "32", "--taps needs a whole number from 1 to 31, not '32'"},
      {kWindow, "--taps", "2.5", "--taps needs a whole number from 1 to 31, not '2.5'"},
      {kSweep, "--taps", "64", "--taps needs a whole number from 1 to 63, not '64'"},
      {kSweep, "--taps", "0", "--taps needs a whole number from 1 to 63, not '0'"},
      {kWindow, "--jitter", "0.005", "--jitter needs sigma_j/T from 0 to 0.2 in steps of 0.01, not '0.005'"},
      {kWindow, "--jitter", "0.21", "--jitter needs sigma_j/T from 0 to 0.2 in steps of 0.01, not '0.21'"},
      {kSweep, "--jitter", "-0.01", "--jitter needs sigma_j/T from 0 to 1, not '-0.01'"},
      {kSweep, "--jitter", "inf", "--jitter needs sigma_j/T from 0 to 1, not 'inf'"},
  };
  for (const TRefusal& c : cases) EXPECT_EQ(Refusal(c), c.message) << c.surface.name << " " << c.text;
}

}  // namespace
