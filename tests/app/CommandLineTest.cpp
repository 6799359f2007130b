/*
 * Checks how the program reads its arguments and what it prints in reply. An argument list goes
 * through Parse into a TCommandLine, whose Action says what to do, whose Error holds the refusal,
 * and whose request members hold the option values; the tests compare these directly. Answer takes
 * the same result one step further, through AnswerCommandLine, and captures the exit status and
 * both output streams as strings. A table of cases covers the choice of action and a fragment of
 * the refusal, while separate tests pin whole refusal lines, stored values and printed text. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"
#include "app/text/WindowKeyTable.h"

namespace {

using TAction = TCommandLine::TAction;

// The list holds the arguments alone, without the program's name in front, so an empty list stands
// for the program started bare.
TCommandLine Parse(std::vector<const char*> arguments) { return ParseCommandLine(arguments); }

// A command line and the action it must lead to. Rows that are not refused leave errorPart empty,
// because the test reads it for Refuse only.
struct TCase {
  std::vector<const char*> arguments;
  TAction action;
  std::string errorPart;  // must appear in the error line of a refused command line
};

// gtest prints the parameter of a failing case with this operator. The brackets keep an empty
// argument visible: {""} prints "arguments: []" while {} prints just "arguments:". It has to stay
// in the namespace of TCase, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const TCase& c) {
  out << "arguments:";
  for (const char* a : c.arguments) out << " [" << a << "]";
  return out;
}

class CommandLineCases : public testing::TestWithParam<TCase> {};

// Checks the action first, then the error text in one of two ways: a refusal must carry the
// expected fragment and the hint on a single line, and any other action must leave the error
// empty. The expectations do not stop the test, so a wrong action still shows its error text.
TEST_P(CommandLineCases, ActionAndErrorLine) {
  const TCase& c = GetParam();
  const TCommandLine commandLine = Parse(c.arguments);
  EXPECT_EQ(commandLine.Action, c.action);
  if (c.action == TAction::Refuse) {
    // find() reports an empty string as present at position 0, so a Refuse row with an empty
    // errorPart would check nothing here. A new refused row therefore needs a fragment that tells
    // its refusal from the others.
    EXPECT_NE(commandLine.Error.find(c.errorPart), std::string::npos) << commandLine.Error;
    EXPECT_NE(commandLine.Error.find("--help"), std::string::npos) << "points at --help: " << commandLine.Error;
    // This gives the rows with control bytes their point: an argument holding a newline, repeated
    // unescaped, would break the message in two. Their expected fragments hold a backslash and a
    // letter, two characters, where the argument holds one byte.
    EXPECT_EQ(commandLine.Error.find('\n'), std::string::npos) << "one line";
  } else {
    EXPECT_TRUE(commandLine.Error.empty()) << commandLine.Error;
  }
}

// gtest numbers the rows by position, so a row inserted in the middle renumbers those after it.
// Many rows sit just past a limit: --runs takes 1 to 1000000 and is tried with 0 and 1000001, and
// --taps is tried with 64 against a top of 63. For the window's --snr, 12.3 lies in range but off
// the 0.5 step, while 30.5 is on the step but over 30. Shard numbers start at 0, so 4/4 is already
// out of range. "--snr -1" shows that a value may begin with a dash and is then judged as a value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCases,
    testing::Values(
        TCase{{}, TAction::ShowWindow, ""}, TCase{{"--help"}, TAction::ShowHelp, ""},
        TCase{{"-h"}, TAction::ShowHelp, ""}, TCase{{"--version"}, TAction::ShowVersion, ""},
        // Read left to right: the first request that ends the program wins.
        TCase{{"--help", "--bogus"}, TAction::ShowHelp, ""}, TCase{{"--version", "--help"}, TAction::ShowVersion, ""},
        TCase{{"--bogus", "--help"}, TAction::Refuse, "'--bogus'"},
        TCase{{"stray", "--version"}, TAction::Refuse, "'stray'"},
        // Near misses of known options are not guessed at.
        TCase{{"--hel"}, TAction::Refuse, "unknown option '--hel'"},
        TCase{{"-help"}, TAction::Refuse, "unknown option '-help'"},
        TCase{{"-hv"}, TAction::Refuse, "unknown option '-hv'"}, TCase{{"-v"}, TAction::Refuse, "unknown option '-v'"},
        TCase{{"--HELP"}, TAction::Refuse, "unknown option '--HELP'"},
        TCase{{"--help=yes"}, TAction::Refuse, "option '--help' takes no value"},
        TCase{{"--bogus=1"}, TAction::Refuse, "unknown option '--bogus'"},
        // Plain arguments: the program opens no files.
        TCase{{"file.pal"}, TAction::Refuse, "unexpected argument 'file.pal'"},
        TCase{{"-"}, TAction::Refuse, "unexpected argument '-'"},
        TCase{{""}, TAction::Refuse, "unexpected argument ''"},
        TCase{{"--", "--help"}, TAction::Refuse, "unexpected argument '--help'"},
        TCase{{"--"}, TAction::ShowWindow, ""},
        // The headless export and its two details, which need it.
        TCase{{"--export", "out"}, TAction::Export, ""},
        TCase{{"--no-png", "--runs=5", "--export=out"}, TAction::Export, ""},
        TCase{{"--export"}, TAction::Refuse, "'--export' needs a value (DIR)"},
        TCase{{"--export="}, TAction::Refuse, "--export needs a folder name"},
        TCase{{"--export", "out", "--runs", "0"}, TAction::Refuse, "--runs needs a number from 1 to 1000000"},
        TCase{{"--export", "out", "--runs", "1000001"}, TAction::Refuse, "not '1000001'"},
        TCase{{"--export", "out", "--runs", "+5"}, TAction::Refuse, "not '+5'"},
        TCase{{"--runs", "3"}, TAction::Refuse, "go with --export"},
        TCase{{"--no-png"}, TAction::Refuse, "go with --export"},
        TCase{{"--export", "out", "--runs", "3", "--bogus"}, TAction::Refuse, "'--bogus'"},
        // Arguments repeated in a refusal show their control bytes escaped: still one line, no terminal codes.
        TCase{{"--bo\ngus"}, TAction::Refuse, "unknown option '--bo\\ngus'"},
        TCase{{"\x1b[2Jstray"}, TAction::Refuse, "unexpected argument '\\x1b[2Jstray'"},
        TCase{{"--export", "out", "--runs", "1\r"}, TAction::Refuse, "not '1\\r'"},
        // The commands.
        TCase{{"detect"}, TAction::Detect, ""}, TCase{{"detect", "in.txt", "--unterminated"}, TAction::Detect, ""},
        TCase{{"detect", "a", "b"}, TAction::Refuse, "unexpected argument 'b'"},
        TCase{{"detect", "--unterminated=no"}, TAction::Refuse, "option '--unterminated' takes no value"},
        // detect's channel: ber's words, the equaliser's options only with --channel, which needs --snr.
        TCase{{"detect", "--target", "epr4"}, TAction::Detect, ""},
        TCase{{"detect", "--channel", "ideal", "--target", "pr4"}, TAction::Detect, ""},
        TCase{{"detect", "--channel", "ideal", "--snr", "20"}, TAction::Refuse, "with --channel only"},
        TCase{{"detect", "--channel", "ideal", "--target", "gpr:5"}, TAction::Refuse, "it needs --channel"},
        TCase{
            {"detect", "--channel", "tanh:2", "--snr", "21.5", "--taps", "9", "--jitter", "0.02"}, TAction::Detect, ""},
        TCase{{"detect", "--channel", "lorentz:2.5", "--target", "gpr:4", "--snr", "20"}, TAction::Detect, ""},
        TCase{{"detect", "--channel", "lorentz:2.5", "--snr", "20", "--unterminated"}, TAction::Detect, ""},
        TCase{{"detect", "--target", "epr5"}, TAction::Refuse, "--target needs pr4, epr4"},
        TCase{{"detect", "--channel", "lorentz:2.5"}, TAction::Refuse, "detect --channel needs --snr"},
        TCase{{"detect", "--channel", "lorentz:1:2:0.5", "--snr", "20"}, TAction::Refuse, "--channel needs"},
        TCase{{"detect", "--taps", "9"}, TAction::Refuse, "with --channel only"},
        TCase{{"detect", "--snr", "20"}, TAction::Refuse, "with --channel only"},
        TCase{{"detect", "--target", "gpr:3"}, TAction::Refuse, "designed with the equaliser: it needs --channel"},
        TCase{{"detect", "--target", "epr4", "--unterminated"}, TAction::Refuse, "on the e2pr4 target only"},
        // detect's detector: a row of the table; one that reads the noise needs --snr, and order 0.
        TCase{{"detect", "--detector", "viterbi"}, TAction::Detect, ""},
        TCase{{"detect", "--detector", "bcjr:logmap", "--snr", "12", "--soft"}, TAction::Detect, ""},
        TCase{{"detect", "--soft", "--snr", "12", "--unterminated"}, TAction::Detect, ""},
        TCase{{"detect", "--soft", "--channel", "lorentz:2.5", "--snr", "20"}, TAction::Detect, ""},
        TCase{{"detect", "--detector", "bcjr"}, TAction::Refuse, "bcjr detector needs --snr"},
        TCase{{"detect", "--soft"}, TAction::Refuse, "bcjr detector needs --snr"},
        TCase{{"detect", "--detector", "bcjr:2", "--snr", "12"}, TAction::Refuse, "at predictor order 0 only"},
        TCase{{"detect", "--detector", "maximum"}, TAction::Refuse, "--detector: no detector is named 'maximum'"},
        TCase{{"detect", "--detector", "viterbi", "--snr", "12"}, TAction::Refuse, "with --channel only"},
        TCase{{"detect", "--channel", "lorentz:2", "--snr", "20", "--taps", "64"},
              TAction::Refuse,
              "--taps needs a whole number from 1 to 63"},
        TCase{{"ber"}, TAction::Ber, ""}, TCase{{"ber", "--help"}, TAction::ShowHelp, ""},
        TCase{{"ber", "-h", "--bogus"}, TAction::ShowHelp, ""},
        TCase{{"ber", "--bogus", "-h"}, TAction::Refuse, "unknown option '--bogus'"},
        TCase{{"ber", "--snr", "16:6"}, TAction::Refuse, "--snr needs FROM[:TO[:STEP]]"},
        TCase{{"ber", "--snr"}, TAction::Refuse, "option '--snr' needs a value (FROM[:TO[:STEP]])"},
        TCase{{"ber", "--threads", "0", "--bogus"}, TAction::Refuse, "--threads needs a whole number"},
        TCase{{"ber", "--shard", "1/4"}, TAction::Refuse, "--shard needs --bits"},
        TCase{{"ber", "--bits", "1e6", "--shard", "4/4"}, TAction::Refuse, "--shard needs I/N"},
        TCase{{"ber", "--bits", "1e6", "--min-events", "5"}, TAction::Refuse, "--bits does not go with"},
        TCase{{"ber", "--plot", "ber.gif"}, TAction::Refuse, "ending in .png, .svg or .pdf"},
        TCase{{"ber", "--version"}, TAction::Refuse, "unknown option '--version'"},
        TCase{{"ber", "stray"}, TAction::Refuse, "unexpected argument 'stray'"},
        TCase{{"--export", "out", "ber"}, TAction::Refuse, "do not go with the ber command"},
        TCase{{"ber-merge", "a.csv", "b.csv"}, TAction::BerMerge, ""},
        TCase{{"ber-merge"}, TAction::Refuse, "ber-merge needs FILE.csv..."},
        // The detection window at start, and detect.csv with the export.
        TCase{{"--snr", "12"}, TAction::ShowWindow, ""}, TCase{{"--snr", "0", "--seed", "7"}, TAction::ShowWindow, ""},
        TCase{{"--export", "out", "--snr", "30"}, TAction::Export, ""},
        TCase{{"--snr", "12", "--channel", "ideal", "--target", "epr4"}, TAction::ShowWindow, ""},
        TCase{{"--export", "out", "--snr", "12", "--channel", "ideal", "--target", "pr4"}, TAction::Export, ""},
        TCase{{"--snr", "12", "--channel", "ideal", "--taps", "9"},
              TAction::Refuse,
              "--taps and --jitter go with a recording channel"},
        TCase{{"--snr", "12", "--channel", "ideal", "--target", "gpr:5"},
              TAction::Refuse,
              "--channel ideal takes a fixed target"},
        TCase{{"--channel", "ideal"}, TAction::Refuse, "--channel goes with --snr"},
        TCase{{"--snr", "12.3"}, TAction::Refuse, "--snr needs a number of dB from 0 to 30 in steps of 0.5"},
        TCase{{"--snr", "30.5"}, TAction::Refuse, "not '30.5'"}, TCase{{"--snr", "-1"}, TAction::Refuse, "not '-1'"},
        TCase{{"--snr", "nan"}, TAction::Refuse, "not 'nan'"}, TCase{{"--snr", "12dB"}, TAction::Refuse, "not '12dB'"},
        TCase{{"--seed", "3"}, TAction::Refuse, "--seed goes with --snr"},
        TCase{{"--snr", "12", "--seed", "x"}, TAction::Refuse, "--seed needs"},
        TCase{{"--snr", "12", "ber"}, TAction::Refuse, "before the ber command are the detection window's"}));

// Every command that takes --snr says, when it refuses one, the rule the
// value breaks: its range, and its step or its decimals.
TEST(CommandLine, EverySnrRefusalNamesItsRule) {
  // The line member holds the middle of the message only; the loop adds the program's name before
  // it and the --help hint after it.
  struct TSnrRefusal {
    std::vector<const char*> arguments;
    std::string line;
  };
  // The rule shared by the ber rows. It ends in "not " so that a row only appends the quoted
  // value, as in ber + "'301'".
  const std::string ber =
      "--snr needs FROM[:TO[:STEP]] in dB (-300 to 300, at most 3 decimals, FROM <= TO, STEP > 0, "
      "at most 1000 points), not ";
  // The rows separate the two ways to break a rule: 40 and 301 are out of range, while 12.3 is off
  // the step and 12.0001 has four decimals where three are allowed. The same ber option answers
  // with a different rule once --channel names a recording channel, where -60 falls below the
  // limit of -50, and with --find it is refused whatever its value.
  for (const TSnrRefusal& c : {
           TSnrRefusal{{"--snr", "12.3"}, "--snr needs a number of dB from 0 to 30 in steps of 0.5, not '12.3'"},
           TSnrRefusal{{"--snr", "40"}, "--snr needs a number of dB from 0 to 30 in steps of 0.5, not '40'"},
           TSnrRefusal{{"--export", "out", "--snr", "12.3"},
                       "--snr needs a number of dB from 0 to 30 in steps of 0.5, not '12.3'"},
           TSnrRefusal{{"--export", "out", "--snr", "-0.5"},
                       "--snr needs a number of dB from 0 to 30 in steps of 0.5, not '-0.5'"},
           TSnrRefusal{{"ber", "--snr", "12.0001"}, ber + "'12.0001'"},
           TSnrRefusal{{"ber", "--snr", "301"}, ber + "'301'"},
           TSnrRefusal{{"ber", "--channel", "lorentz:2", "--snr", "12.0001"}, ber + "'12.0001'"},
           TSnrRefusal{{"ber", "--channel", "lorentz:2", "--snr", "-60:10"},
                       "--snr over a recording channel needs SNR_p from -50 to 200 dB (at most 3 decimals), not "
                       "'-60:10'"},
           TSnrRefusal{{"ber", "--channel", "lorentz:2", "--find", "1e-3", "--snr", "12"},
                       "--find chooses its own SNR points; it does not go with --snr"},
           TSnrRefusal{{"equalizer", "--snr", "12.0001"},
                       "--snr needs one SNR_p in dB from -50 to 200 (at most 3 decimals), not '12.0001'"},
           TSnrRefusal{{"equalizer", "--snr", "201"},
                       "--snr needs one SNR_p in dB from -50 to 200 (at most 3 decimals), not '201'"},
           TSnrRefusal{{"equalizer", "--design-snr", "301"},
                       "--design-snr needs one SNR_p in dB from -50 to 300 (at most 3 decimals), not '301'"},
       }) {
    const TCommandLine commandLine = Parse(c.arguments);
    EXPECT_EQ(commandLine.Action, TAction::Refuse) << c.line;
    // Whole-string equality, unlike the fragments of the case table, so a change of wording in the
    // parser has to be repeated here.
    EXPECT_EQ(commandLine.Error, "e2pr4sim: " + c.line + "; try 'e2pr4sim --help'");
  }
}

// Follows --snr and --seed to the place where they are stored. A bare start and an export keep
// them in different members, Detection and Export.detection, so a value put in the wrong one would
// be caught here although the action is right.
TEST(CommandLine, SnrAndSeedReachTheWindowAndTheExport) {
  const TCommandLine none = Parse({});
  EXPECT_FALSE(none.Detection.snrDb);
  const TCommandLine window = Parse({"--snr", "9.5", "--seed", "42"});
  EXPECT_EQ(window.Detection.snrDb, 9.5);
  EXPECT_EQ(window.Detection.seed, 42u);
  const TCommandLine exported = Parse({"--export", "out", "--snr", "12"});
  EXPECT_EQ(exported.Export.detection.snrDb, 12.0);
  // With --snr alone the seed is 1, so a run without --seed can be repeated.
  EXPECT_EQ(exported.Export.detection.seed, 1u);
  EXPECT_FALSE(Parse({"--export", "out"}).Export.detection.snrDb);
  // The ber command keeps its own --snr and --seed.
  const TCommandLine ber = Parse({"ber", "--snr", "10", "--seed", "5"});
  EXPECT_EQ(ber.Action, TAction::Ber);
  // The same option names after the ber command must not fill the window's request; a value here
  // would mean the option was taken for the window's.
  EXPECT_FALSE(ber.Detection.snrDb);
  EXPECT_EQ(ber.Ber.seed, 5u);
}

// Compares the ber defaults with a line that sets the options, then does the same for the values
// of detect and ber-merge. SNRs are kept as whole thousandths of a dB: the default sweep of 6 to
// 16 dB reads 6000 and 16000, and a step of 0.5 reads 500.
TEST(CommandLine, BerRequestTakesItsValuesFromTheOptions) {
  const TCommandLine defaults = Parse({"ber"});
  EXPECT_EQ(defaults.Ber.snr.fromMilliDb, 6000);
  EXPECT_EQ(defaults.Ber.snr.toMilliDb, 16000);
  EXPECT_EQ(defaults.Ber.minEvents, 100u);
  EXPECT_EQ(defaults.Ber.maxBits, 1'000'000'000u);
  EXPECT_EQ(defaults.Ber.frameBits, 4096);
  EXPECT_EQ(defaults.Ber.seed, 1u);
  // Without --bits and --shard neither is set, which leaves minEvents and maxBits as the limits of
  // a run.
  EXPECT_FALSE(defaults.Ber.bits || defaults.Ber.shard);
  const TCommandLine given = Parse({"ber", "--snr=10:12:0.5", "--bits", "1e7", "--frame", "512", "--seed", "9",
                                    "--threads", "2", "--shard", "1/3", "--out", "t.csv", "--plot", "t.svg"});
  // An ASSERT, because the shard is dereferenced below: after a refused line it could be unset,
  // and the test must stop before that.
  ASSERT_EQ(given.Action, TAction::Ber) << given.Error;
  EXPECT_EQ(given.Ber.snr.stepMilliDb, 500);
  EXPECT_EQ(given.Ber.bits, 10'000'000u);
  EXPECT_EQ(given.Ber.frameBits, 512);
  EXPECT_EQ(given.Ber.seed, 9u);
  EXPECT_EQ(given.Ber.threads, 2u);
  // Shard indices start at 0, so 1/3 is the second of three.
  EXPECT_EQ(given.Ber.shard->index, 1u);
  EXPECT_EQ(given.Ber.shard->count, 3u);
  EXPECT_EQ(given.Ber.outFile, "t.csv");
  EXPECT_EQ(given.Ber.plotFile, "t.svg");
  // The "--" ends the options, which is what lets a file name start with a dash; without it
  // "-samples.txt" would be read as an option.
  const TCommandLine detect = Parse({"detect", "--unterminated", "--", "-samples.txt"});
  ASSERT_EQ(detect.Action, TAction::Detect) << detect.Error;
  EXPECT_EQ(detect.Detect.file, "-samples.txt");
  EXPECT_FALSE(detect.Detect.terminated);
  // The files stay in the order given and are not sorted, hence b.csv before a.csv.
  EXPECT_EQ(Parse({"ber-merge", "b.csv", "a.csv"}).MergeFiles, (std::vector<std::string>{"b.csv", "a.csv"}));
  // One command at most: another command's name after it is a plain argument.
  const TCommandLine fileNamedBer = Parse({"detect", "ber"});
  ASSERT_EQ(fileNamedBer.Action, TAction::Detect) << fileNamedBer.Error;
  EXPECT_EQ(fileNamedBer.Detect.file, "ber");
  EXPECT_EQ(Parse({"ber", "detect"}).Error, "e2pr4sim: unexpected argument 'detect'; try 'e2pr4sim --help'");
  EXPECT_EQ(Parse({"ber-merge", "detect", "ber"}).MergeFiles, (std::vector<std::string>{"detect", "ber"}));
}

TEST(CommandLine, ExportRequestTakesItsFolderRunsAndPicturesFromTheOptions) {
  const TCommandLine plain = Parse({"--export", "some dir"});
  EXPECT_EQ(plain.Export.folder, "some dir");
  EXPECT_EQ(plain.Export.runs, 1) << "one run unless told";
  EXPECT_TRUE(plain.Export.pictures);
  // The two detail options come before the --export they belong to, so whether they go together
  // can be judged only after the whole line is read. The run count is the largest one accepted.
  const TCommandLine detailed = Parse({"--runs", "1000000", "--no-png", "--export", "-d"});
  EXPECT_EQ(detailed.Action, TAction::Export);
  EXPECT_EQ(detailed.Export.folder, "-d") << "the folder is the option's value, whatever it looks like";
  EXPECT_EQ(detailed.Export.runs, 1000000);
  EXPECT_FALSE(detailed.Export.pictures);
}

// What a shell would see of a run: the exit status and the text on each of the two outputs.
struct TAnswer {
  int status;
  std::string out;
  std::string err;
};

// Parses and answers in one go, with string streams in place of the standard ones, so the tests
// need no child process.
TAnswer Answer(std::vector<const char*> arguments) {
  std::ostringstream out, err;
  const int status = AnswerCommandLine(Parse(arguments), out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpGoesToStandardOutputAndListsEveryOption) {
  const TAnswer answer = Answer({"--help"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_TRUE(answer.err.empty());
  EXPECT_TRUE(answer.out.starts_with("Usage: e2pr4sim")) << answer.out;
  // Walks the program's own option table, and further down its key table, so an option or key
  // added there is demanded of the help text without a change to this test.
  for (const TOptionSpec& option : KnownOptions()) {
    EXPECT_NE(answer.out.find(option.LongName), std::string::npos) << option.LongName;
    EXPECT_NE(answer.out.find(option.Summary), std::string::npos) << option.Summary;
  }
  EXPECT_NE(answer.out.find("-h, --help"), std::string::npos) << answer.out;
  for (const char* command : {"e2pr4sim detect [FILE]", "e2pr4sim ber ", "e2pr4sim ber-merge FILE.csv..."})
    EXPECT_NE(answer.out.find(command), std::string::npos) << "the commands: " << command;
  for (const TWindowKey& key : WindowKeyTable())
    for (const std::string_view name : KeyNames(key.Keys))
      EXPECT_NE(answer.out.find(name), std::string::npos) << "the window's keys: " << name;
}

TEST(CommandLine, VersionIsNameAndDottedVersionThenTheLicenceLine) {
  const TAnswer answer = Answer({"--version"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_TRUE(answer.err.empty());
  std::istringstream lines(answer.out);
  std::string first, second, rest;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, rest);
  // regex_match must cover the whole line, so "e2pr4sim 1.2.3" passes, while "e2pr4sim 1.2" or any
  // suffix after the third number fails.
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(e2pr4sim [0-9]+\.[0-9]+\.[0-9]+)"))) << first;
  EXPECT_NE(second.find("MIT"), std::string::npos) << second;
  EXPECT_NE(second.find("The E2PR4 Signal Simulator authors"), std::string::npos) << second;
  // Both halves are needed. After two lines the third getline finds nothing, leaves rest empty and
  // sets eof. An extra blank line would leave rest empty as well, but its newline is read without
  // reaching the end, so eof would stay unset.
  EXPECT_TRUE(rest.empty() && lines.eof()) << "two lines";
}

TEST(CommandLine, RefusalIsOneLineOnStandardErrorWithStatusTwo) {
  const TAnswer answer = Answer({"--frobnicate"});
  EXPECT_EQ(answer.status, 2);
  EXPECT_TRUE(answer.out.empty()) << answer.out;
  // The newline is added when the refusal is printed: the Error text itself holds none, as the
  // case table checks.
  EXPECT_EQ(answer.err, "e2pr4sim: unknown option '--frobnicate'; try 'e2pr4sim --help'\n");
}

// When the window is to open, the answer is status 0 and no text on either stream.
TEST(CommandLine, WindowNeedsNoAnswer) {
  const TAnswer answer = Answer({});
  EXPECT_EQ(answer.status, 0);
  EXPECT_TRUE(answer.out.empty() && answer.err.empty());
}

// A closed standard output (e2pr4sim --help >&-) is a failure, not a silent success.
TEST(CommandLine, HelpIntoAFailedStreamIsAFailure) {
  std::ostringstream out, err;
  // With badbit set, writes to the stream are dropped without an exception. The non-zero status
  // can come only from looking at the stream's state after the help is written.
  out.setstate(std::ios::badbit);
  EXPECT_NE(AnswerCommandLine(Parse({"--help"}), out, err), 0);
}

}  // namespace
