// The detection window's channel on the command line: what each option sets,
// and the one line that refuses a value the channel row cannot show or an
// option without the one it goes with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"

namespace {

using TAction = TCommandLine::TAction;

// What a command line must leave in the channel settings. Options that are not given must show
// their defaults, which the last case pins down: target e2pr4, 15 taps and no jitter.
struct TAccepted {
  std::vector<const char*> arguments;
  TTransitionShape shape;
  double density;
  const char* target;  // null: optimised
  int taps;
  double jitter;
};

TEST(ChannelOptions, SetTheChannelRowsSettings) {
  // The second case names its target before --snr and --channel, so whether options go together
  // can only be judged once the whole line has been read.
  const TAccepted cases[] = {
      {{"--snr", "22", "--channel", "lorentz:2.5", "--target", "epr4"}, TTransitionShape::Lorentz, 2.5, "epr4", 15, 0},
      {{"--target", "pr4", "--snr", "18", "--channel", "tanh:1.5", "--taps", "11", "--jitter", "0.05"},
       TTransitionShape::Tanh,
       1.5,
       "pr4",
       11,
       0.05},
      {{"--snr", "25", "--channel", "lorentz:4", "--target", "optimised", "--taps", "31", "--jitter", "0.2"},
       TTransitionShape::Lorentz,
       4.0,
       nullptr,
       31,
       0.2},
      {{"--snr", "25", "--channel", "lorentz:0.5"}, TTransitionShape::Lorentz, 0.5, "e2pr4", 15, 0},
  };
  for (const TAccepted& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    // Stops at the first refused line and prints its reason, as the settings of such a line are
    // not worth comparing.
    ASSERT_EQ(line.Action, TAction::ShowWindow) << line.Error;
    const TDetectionChannelRequest& channel = line.DetectionChannel;
    EXPECT_TRUE(channel.channelGiven);
    EXPECT_EQ(channel.settings.channel.shape, c.shape);
    EXPECT_DOUBLE_EQ(channel.settings.channel.density, c.density);
    // The optimised target is an empty optional, not a target with a name of its own, so its
    // presence is compared before the name is read.
    ASSERT_EQ(channel.settings.target.has_value(), c.target != nullptr);
    if (c.target) {
      EXPECT_EQ(channel.settings.target->name, c.target);
    }
    EXPECT_EQ(channel.settings.taps, c.taps);
    EXPECT_DOUBLE_EQ(channel.settings.jitter, c.jitter);
  }
  // The flag lets defaults be told from a channel that was asked for: with --snr alone it stays
  // false.
  EXPECT_FALSE(ParseCommandLine(std::vector<const char*>{"--snr", "12"}).DetectionChannel.channelGiven);
  // With --export the channel goes to detect.csv.
  const TCommandLine exported = ParseCommandLine(
      std::vector<const char*>{"--export", "out", "--snr", "22", "--channel", "tanh:2", "--taps", "9"});
  ASSERT_EQ(exported.Action, TAction::Export) << exported.Error;
  // An export keeps its channel as an optional, which has to be filled before the lines below look
  // into it.
  ASSERT_TRUE(exported.Export.detection.channel.has_value());
  EXPECT_EQ(exported.Export.detection.channel->channel.shape, TTransitionShape::Tanh);
  EXPECT_EQ(exported.Export.detection.channel->taps, 9);
}

// --channel ideal keeps the window and detect.csv on the ideal channel: with a
// target other than E2PR4 that target is theirs; with E2PR4 or none the program's own channel.
TEST(ChannelOptions, TheIdealChannelTakesAFixedTargetOfItsOwn) {
  struct TIdeal {
    std::vector<const char*> arguments;
    const char* idealTarget;  // null: none, the ideal E2PR4 channel
  };
  // Naming e2pr4 and leaving the target out must give the same result, an empty idealTarget, while
  // the other fixed targets come through by name. The last case takes the same path through
  // --export.
  const TIdeal cases[] = {
      {{"--snr", "12", "--channel", "ideal", "--target", "epr4"}, "epr4"},
      {{"--target", "pr1221", "--snr", "12", "--channel", "ideal"}, "pr1221"},
      {{"--snr", "12", "--channel", "ideal", "--target", "e2pr4"}, nullptr},
      {{"--snr", "12", "--channel", "ideal"}, nullptr},
      {{"--export", "out", "--snr", "12", "--channel", "ideal", "--target", "pr4"}, "pr4"},
  };
  for (const TIdeal& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    // The cases hold both window and export lines, so only a refusal is ruled out here.
    ASSERT_NE(line.Action, TAction::Refuse) << line.Error;
    // The view lies in a different member for each action; choosing it here lets the same checks
    // serve both.
    const DetectionView& view = line.Action == TAction::Export ? line.Export.detection : line.Detection;
    // The ideal channel leaves this field empty even when a target is given, as the target then
    // goes to idealTarget.
    EXPECT_FALSE(view.channel.has_value()) << c.arguments.back();
    ASSERT_EQ(view.idealTarget.has_value(), c.idealTarget != nullptr) << c.arguments.back();
    if (c.idealTarget) {
      EXPECT_EQ(view.idealTarget->name, c.idealTarget);
    }
  }
}

struct TRefused {
  std::vector<const char*> arguments;
  const char* errorPart;
};

TEST(ChannelOptions, RefuseInOneLineWhatTheRowCannotShowOrWhatGoesWithout) {
  // Some values are out of range, such as 4.1 above the limit of 4.0, and some fall between the
  // steps, such as 2.55 on a grid of 0.1 or 0.005 on one of 0.01. The last three lines hold
  // readable values that lack or clash with another option. The very last also has no --snr, yet
  // the ber command is the reason that must be given.
  const TRefused cases[] = {
      {{"--snr", "22", "--channel", "gauss:2"}, "--channel needs lorentz:DS, tanh:DS or erf:DS with DS from 0.5"},
      {{"--snr", "22", "--channel", "lorentz:4.1"}, "not 'lorentz:4.1'"},
      {{"--snr", "22", "--channel", "lorentz:2.55"}, "in steps of 0.1"},
      {{"--snr", "22", "--channel", "lorentz"}, "--channel needs"},
      {{"--snr", "22", "--channel", "lorentz:2.5", "--target", "gpr5"},
       "--target needs pr4, epr4, e2pr4, pr2, pr1221 or gpr:5 (optimised)"},
      {{"--snr", "22", "--channel", "lorentz:2.5", "--taps", "32"}, "--taps needs a whole number from 1 to 31"},
      {{"--snr", "22", "--channel", "lorentz:2.5", "--taps", "2.5"}, "--taps needs"},
      {{"--snr", "22", "--channel", "lorentz:2.5", "--jitter", "0.005"}, "--jitter needs"},
      {{"--snr", "22", "--channel", "lorentz:2.5", "--jitter", "0.3"}, "--jitter needs"},
      {{"--snr", "22", "--target", "epr4"}, "go with --channel"},
      {{"--channel", "lorentz:2.5"}, "--channel goes with --snr"},
      {{"--channel", "lorentz:2.5", "ber"}, "do not go with the ber command"},
  };
  for (const TRefused& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, TAction::Refuse) << c.errorPart;
    EXPECT_NE(line.Error.find(c.errorPart), std::string::npos) << line.Error;
    // rfind from position 0 can match only at the very start, so this tests the prefix without
    // searching the rest of the line.
    EXPECT_EQ(line.Error.rfind("e2pr4sim: ", 0), 0u) << line.Error;
    EXPECT_EQ(line.Error.find('\n'), std::string::npos) << line.Error;
  }
}

}  // namespace
