// The recording channel's options as the command line reads them: what each
// accepts, and every bad value refused in one escaped line with status 2.

#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/cli/CommandLine.h"

namespace {

// Checks how argument lists for ber, equalizer and ber-plot become a TCommandLine, without running
// a sweep. Parse feeds the words to ParseCommandLine with no program name in front, so the command
// comes first. Accepted lines are judged by Action and by the request filled in for that command,
// refused ones by their error text. The refusal table also passes the parsed line through
// AnswerCommandLine, which gives the exit status and the printed text. The last test compares
// whole error messages at the exact limits of --find and --shard.
TCommandLine Parse(std::vector<const char*> arguments) { return ParseCommandLine(arguments); }

TEST(DensityOptions, BerReadsTheRecordingSweep) {
  // The range is first:last:step with both ends included, so 1.5 to 3.5 in steps of 0.5 gives five
  // densities, compared below in thousandths as whole numbers.
  const TCommandLine line = Parse({"ber", "--channel", "lorentz:1.5:3.5:0.5", "--target", "pr4,epr4,gpr:4", "--taps",
                                   "11", "--jitter", "0.05", "--precoder", "2", "--find", "1e-4"});
  // A fatal check, because the request fields below mean something only once the line has been
  // accepted as ber; the streamed Error shows why it was not.
  ASSERT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  const TDensityBerRequest& density = line.DensityBer;
  // Must stop the test when the channel is empty, since the next lines dereference it.
  ASSERT_TRUE(density.channel);
  EXPECT_EQ(density.channel->shape, TTransitionShape::Lorentz);
  EXPECT_EQ(DensityPointsMilli(*density.channel), (std::vector<long>{1500, 2000, 2500, 3000, 3500}));
  ASSERT_EQ(density.targets.size(), 3u);
  EXPECT_EQ(density.targets[0].name, "pr4");
  // The coefficients of (1 - D)(1 + D)^2, which multiplies out to 1 + D - D^2 - D^3.
  EXPECT_EQ(density.targets[1].fixed->g, (std::vector<double>{1, 1, -1, -1}));
  // A gpr target has no fixed coefficients at parse time and carries only its length, so code that
  // reads a target must test fixed before dereferencing it.
  EXPECT_FALSE(density.targets[2].fixed);
  EXPECT_EQ(density.targets[2].generalisedLength, 4);
  EXPECT_EQ(density.taps, 11);
  EXPECT_EQ(density.jitter, 0.05);
  EXPECT_EQ(density.precoder, 2);
  EXPECT_EQ(density.findBer, 1e-4);
}

TEST(DensityOptions, DefaultsAndTheIdealChannel) {
  // Leaving --channel out and naming ideal must give the same result: an accepted ber line whose
  // DensityBer.channel is empty. That emptiness is what tells the two kinds of sweep apart.
  for (const std::vector<const char*>& ideal :
       {std::vector<const char*>{"ber"}, std::vector<const char*>{"ber", "--channel", "ideal"}}) {
    const TCommandLine line = Parse(ideal);
    ASSERT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
    EXPECT_FALSE(line.DensityBer.channel) << "the ideal channel's sweep, as before";
  }
  // Only the channel is given here, so the target, taps, precoder and findBer checked below are
  // the defaults of a recording sweep.
  const TCommandLine line = Parse({"ber", "--channel", "tanh:2"});
  ASSERT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  EXPECT_EQ(line.DensityBer.channel->shape, TTransitionShape::Tanh);
  ASSERT_EQ(line.DensityBer.targets.size(), 1u);
  EXPECT_EQ(line.DensityBer.targets[0].name, "e2pr4");
  EXPECT_EQ(line.DensityBer.taps, 15);
  EXPECT_EQ(line.DensityBer.precoder, 4);
  EXPECT_FALSE(line.DensityBer.findBer);
  // A bare gpr takes length 5, and the stored name spells that out as gpr:5.
  const TCommandLine gpr = Parse({"equalizer", "--channel", "erf:1.5", "--target", "gpr"});
  ASSERT_EQ(gpr.Action, TCommandLine::TAction::Equalizer) << gpr.Error;
  EXPECT_EQ(gpr.Equalizer.target.front().name, "gpr:5");
  // The default SNR is held in thousandths of a dB, so 20000 is 20 dB.
  EXPECT_EQ(gpr.Equalizer.snrMilliDb, 20000);
  // Two files with one label are accepted: there may be fewer labels than files, while more labels
  // than files is refused in the table below.
  const TCommandLine plot = Parse({"ber-plot", "a.csv", "b.csv", "--label", "one", "--plot", "x.svg"});
  ASSERT_EQ(plot.Action, TCommandLine::TAction::BerPlot) << plot.Error;
  EXPECT_EQ(plot.BerPlot.files, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(plot.BerPlot.labels, (std::vector<std::string>{"one"}));
  EXPECT_EQ(plot.BerPlot.plotFile, "x.svg");
}

TEST(DensityOptions, EveryChannelGoesWithEveryTarget) {
  // Three channels by eight targets, each tried with both commands, makes 48 parses. The checks
  // are non-fatal, so one run names every pair that fails.
  for (const char* channel : {"lorentz:2", "tanh:2", "erf:2"})
    for (const char* target : {"pr4", "epr4", "e2pr4", "pr2", "pr1221", "gpr", "gpr:2", "gpr:5"}) {
      EXPECT_EQ(Parse({"equalizer", "--channel", channel, "--target", target}).Action, TCommandLine::TAction::Equalizer)
          << channel << " " << target;
      EXPECT_EQ(Parse({"ber", "--channel", channel, "--target", target}).Action, TCommandLine::TAction::Ber)
          << channel << " " << target;
    }
}

// One refused command line. errorPart is a piece of the expected message, not all of it, so a row
// can pin just the wording or the quoted value it is about.
struct TRefusal {
  std::vector<const char*> arguments;
  std::string errorPart;
};

class DensityRefusals : public testing::TestWithParam<TRefusal> {};

TEST_P(DensityRefusals, OneEscapedLineAndStatusTwo) {
  const TCommandLine line = Parse(GetParam().arguments);
  std::ostringstream out, err;
  // Standard output must stay empty on a refusal, so that a caller who redirects results gets no
  // error text among them.
  EXPECT_EQ(AnswerCommandLine(line, out, err), kUsageExitStatus);
  EXPECT_TRUE(out.str().empty());
  const std::string text = err.str();
  EXPECT_TRUE(text.starts_with("e2pr4sim: ")) << text;
  EXPECT_NE(text.find(GetParam().errorPart), std::string::npos) << text;
  // The first newline must also be the last character. On empty text both sides would wrap to npos
  // and agree, so it is the prefix check above that catches a missing message.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no raw control bytes";
}

// Most rows sit just outside a limit: density 10.001 against 10, taps 0 and 64 against 1 to 63,
// gpr lengths 1 and 6 against 2 to 5. The row with an escape byte expects it back as the four
// visible characters \x1b. Others cover options that clash, such as --find with --bits, or that
// need a recording channel. The equalizer rows hold it to one density, one target and one SNR,
// where ber takes lists and ranges.
INSTANTIATE_TEST_SUITE_P(
    Values, DensityRefusals,
    testing::Values(
        TRefusal{{"ber", "--channel", "lorentz:0"}, "--channel needs ideal, lorentz:DS"},
        TRefusal{{"ber", "--channel", "lorentz:10.001"}, "not 'lorentz:10.001'"},
        TRefusal{{"ber", "--channel", "lorentz:-1"}, "DS in (0, 10]"},
        TRefusal{{"ber", "--channel", "lorentz:1:11:1"}, "--channel"},
        TRefusal{{"ber", "--channel", "lorentz"}, "--channel"},
        TRefusal{{"ber", "--channel", "gauss:2"}, "not 'gauss:2'"},
        TRefusal{{"ber", "--channel", "lorentz:2\x1b[31m"}, "not 'lorentz:2\\x1b[31m'"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--target", "pr5"}, "--target needs pr4, epr4, e2pr4, pr2, pr1221"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--target", "pr4,,epr4"}, "not ''"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--target", "gpr:6"}, "(L from 2 to 5)"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--target", "gpr:1"}, "not 'gpr:1'"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--taps", "0"}, "--taps needs a whole number from 1 to 63"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--taps", "64"}, "not '64'"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--taps", "1.5"}, "--taps"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--jitter", "-0.01"}, "--jitter needs sigma_j/T from 0 to 1"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--jitter", "nan"}, "--jitter"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--precoder", "3"}, "--precoder needs 0, 1, 2 or 4"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--find", "0"}, "--find needs a bit-error rate"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--find", "0.5"}, "--find"},
        TRefusal{{"ber", "--target", "epr4"}, "go with a recording channel"},
        TRefusal{{"ber", "--channel", "ideal", "--taps", "11"}, "go with a recording channel"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--find", "1e-4", "--bits", "1000"}, "does not go with --bits"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--find", "1e-4", "--snr", "10:20"}, "does not go with --snr"},
        TRefusal{{"ber", "--channel", "lorentz:2", "--snr", "-60:10"}, "SNR_p from -50 to 200 dB"},
        TRefusal{{"equalizer", "--channel", "lorentz:1:2:0.5", "--target", "epr4"}, "--channel needs lorentz:DS"},
        TRefusal{{"equalizer", "--channel", "ideal", "--target", "epr4"}, "--channel"},
        TRefusal{{"equalizer", "--target", "epr4"}, "equalizer needs --channel"},
        TRefusal{{"equalizer", "--channel", "lorentz:2"}, "and --target"},
        TRefusal{{"equalizer", "--channel", "lorentz:2", "--target", "pr4,epr4"}, "--target takes one target"},
        TRefusal{{"equalizer", "--channel", "lorentz:2", "--target", "epr4", "--snr", "10:20"},
                 "--snr needs one SNR_p"},
        TRefusal{{"equalizer", "--channel", "lorentz:2", "--target", "epr4", "--snr", "300"}, "--snr"},
        TRefusal{{"equalizer", "--channel", "lorentz:2", "--target", "epr4", "--plot", "eq.gif"}, "--plot needs"},
        TRefusal{{"equalizer", "--channel", "lorentz:2", "--target", "epr4", "--find", "1e-4"}, "unknown option"},
        TRefusal{{"ber-plot"}, "ber-plot needs FILE.csv..."},
        TRefusal{{"ber-plot", "a.csv", "--label", "x", "--label", "y"}, "2 labels for 1 files"}));

}  // namespace

namespace {

// One command line at or near a limit, with the message expected for it, less the program prefix
// and the help hint that the loop adds.
struct TSweepBound {
  std::vector<const char*> arguments;
  std::string line;  // empty: accepted
};

// --find takes a BER a search can reach: its point below the BER must hold
// --min-events error events within the bits a point runs at most (--max-bits
// in whole frames, at least one). A shard holds no more points than ber-merge
// reads; a target list names each target once.
TEST(DensityOptions, SweepsThatCannotBeFinishedAreRefusedAtTheStart) {
  // The message says about because the limit is printed rounded: 100 events in 98304 bits is
  // 0.001017, shown as 0.00102.
  const std::string find = "--find needs a BER above about ";
  // Each range has 1000 points, so one target makes 1000000 and two make 2000000. Both strings
  // must outlive the table, which keeps only their c_str() pointers.
  const std::string dense = "lorentz:0.01:10:0.01", snr = "-50:199.75:0.25";
  // The limit is events divided by bits, and a rate equal to it is refused: 1 event in 4 bits is
  // 0.25, so 0.25 fails and 0.3 passes. With --max-bits 1e5 and a frame of 1000000 no whole frame
  // fits, so one frame still runs and the limit is 100 / 1000000 = 0.0001. The point limit is
  // inclusive, 1000000 being accepted, and applies only with --shard: the same 2000000 points pass
  // without it.
  const TSweepBound cases[] = {
      {{"ber", "--channel", "lorentz:2", "--find", "1e-300"},
       find + "1e-07 (100 error events, --min-events, in the 999997440 bits a point runs at most, --max-bits), not "
              "'1e-300'"},
      {{"ber", "--channel", "lorentz:2", "--find", "1e-7"},
       find + "1e-07 (100 error events, --min-events, in the 999997440 bits a point runs at most, --max-bits), not "
              "'1e-7'"},
      {{"ber", "--channel", "lorentz:2", "--find", "1.01e-7"}, ""},
      {{"ber", "--channel", "lorentz:2", "--find", "1e-3", "--max-bits", "1e5"},
       find + "0.00102 (100 error events, --min-events, in the 98304 bits a point runs at most, --max-bits), not "
              "'1e-3'"},
      {{"ber", "--channel", "lorentz:2", "--find", "1e-4", "--max-bits", "1e6", "--frame", "1000"},
       find + "0.0001 (100 error events, --min-events, in the 1000000 bits a point runs at most, --max-bits), not "
              "'1e-4'"},
      {{"ber", "--channel", "lorentz:2", "--find", "1.0001e-4", "--max-bits", "1e6", "--frame", "1000"}, ""},
      {{"ber", "--channel", "lorentz:2", "--find", "1e-4", "--max-bits", "1e5", "--frame", "1000000"},
       find + "0.0001 (100 error events, --min-events, in the 1000000 bits a point runs at most, --max-bits), not "
              "'1e-4'"},
      {{"ber", "--channel", "lorentz:2", "--find", "0.3", "--min-events", "1", "--max-bits", "4", "--frame", "4"}, ""},
      {{"ber", "--channel", "lorentz:2", "--find", "0.25", "--min-events", "1", "--max-bits", "4", "--frame", "4"},
       find + "0.25 (1 error event, --min-events, in the 4 bits a point runs at most, --max-bits), not '0.25'"},
      {{"ber", "--channel", dense.c_str(), "--target", "pr4,epr4", "--snr", snr.c_str(), "--bits", "1", "--shard",
        "0/2"},
       "--shard needs a sweep of at most 1000000 points (densities x targets x SNR points), which ber-merge reads, "
       "not 2000000"},
      {{"ber", "--channel", dense.c_str(), "--target", "pr4", "--snr", snr.c_str(), "--bits", "1", "--shard", "0/2"},
       ""},
      {{"ber", "--channel", dense.c_str(), "--target", "pr4,epr4", "--snr", snr.c_str(), "--bits", "1"}, ""},
      {{"ber", "--channel", "lorentz:2", "--target", "epr4,pr4,epr4"},
       "--target lists each target once, not 'epr4' twice"},
  };
  for (const TSweepBound& c : cases) {
    const TCommandLine line = Parse(c.arguments);
    if (c.line.empty()) {
      EXPECT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
    } else {
      // The whole text is compared, so a change of wording, number format or singular and plural
      // shows up here. Error holds no trailing newline, though the printed refusal ends with one.
      EXPECT_EQ(line.Error, "e2pr4sim: " + c.line + "; try 'e2pr4sim --help'");
    }
  }
}

}  // namespace
