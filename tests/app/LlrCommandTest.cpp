// e2pr4sim llr: what its command line refuses (a detector without soft output
// among it, with exit status 2), the summary whose table adds up to its bits,
// and the figure written whole under its name or not at all.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/figures/LlrCommand.h"

namespace {

struct TAnswer {
  int status;
  std::string out, err;
};

// Parses and answers a whole command line in process, with both streams caught. The argument
// pointers borrow from words, which outlives the call.
TAnswer Answer(const std::vector<std::string>& words) {
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  std::ostringstream out, err;
  const int status = AnswerCommandLine(ParseCommandLine(arguments), out, err);
  return {status, out.str(), err.str()};
}

// The extra words come after a complete, valid line. An option given again, such as a second --out
// or --snr, must therefore take its later value for the refusal cases to reach the value they are
// about.
std::vector<std::string> LlrLine(std::vector<std::string> more) {
  std::vector<std::string> line{"llr", "--channel", "lorentz:2", "--target", "epr4", "--snr", "16", "--out", "f.svg"};
  line.insert(line.end(), more.begin(), more.end());
  return line;
}

// Gives each test an empty folder of its own, so that Files() can show exactly what a run left
// behind.
class LlrFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    // Removing the folder first clears what an earlier process with the same id may have left.
    folder_ =
        std::filesystem::temp_directory_path() / ("llr-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Builds the request through the real parser, so the tests run with its defaults for whatever is
  // not named here. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  TLlrRequest Request(const std::string& detector, const std::string& file) const {
    TCommandLine line = ParseCommandLine(
        std::vector<const char*>{"llr", "--channel", "lorentz:2", "--target", "epr4", "--snr", "15", "--bits", "40000",
                                 "--threads", "2", "--detector", detector.c_str(), "--out", file.c_str()});
    EXPECT_EQ(line.Action, TCommandLine::TAction::Llr) << line.Error;
    return line.Llr;
  }

  // Gives bare file names, in whatever order the directory yields them; the callers compare
  // against a single name, so order does not matter.
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) files.push_back(entry.path().filename());
    return files;
  }

  std::filesystem::path folder_;
};

// The value after "name: " on its line of the summary.
std::string Value(const std::string& summary, const std::string& name) {
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(name + ": ")) return line.substr(name.size() + 2);
  // A name that is not in the summary gives an empty string, which then fails the caller's
  // comparison.
  return {};
}

}  // namespace

TEST(LlrCommandLine, RefusesInOneLineWhatItCannotRun) {
  struct TCase {
    std::vector<std::string> line;
    std::string error;
  };
  // Each error is only the start of the expected message, so "--detector: " leaves the rest of the
  // wording open. A bin of 0.3 is refused although it lies between 0.125 and 16, so the range is
  // not the only condition on a width; 0.25 is accepted in the next test.
  const TCase cases[] = {
      {LlrLine({"--detector", "viterbi"}), "--detector needs a detector with soft output, such as bcjr, not 'viterbi'"},
      {LlrLine({"--detector", "npml:2"}), "--detector needs a detector with soft output, such as bcjr, not 'npml:2'"},
      {LlrLine({"--detector", "bcjr:9"}), "--detector: "},
      {LlrLine({"--detector", "bcjr:fast"}), "--detector: "},
      {{"llr", "--channel", "lorentz:2", "--target", "epr4", "--snr", "16"}, "llr needs --channel"},
      {{"llr", "--channel", "lorentz:2", "--target", "epr4", "--out", "f.png"}, "llr needs --channel"},
      {{"llr", "--target", "epr4", "--snr", "16", "--out", "f.png"}, "llr needs --channel"},
      {LlrLine({"--out", "f.txt"}), "--out needs a file name ending in .png, .svg or .pdf, not 'f.txt'"},
      {LlrLine({"--bin", "0.3"}), "--bin needs a width of |LLR| from 0.125 to 16"},
      {LlrLine({"--bin", "32"}), "--bin needs a width of |LLR| from 0.125 to 16"},
      {LlrLine({"--bits", "0"}), "--bits needs a whole number"},
      {LlrLine({"--snr", "10:20"}), "--snr needs one SNR_p"},
      {LlrLine({"--channel", "lorentz:1:3:1"}), "--channel"},
  };
  for (const TCase& c : cases) {
    const TAnswer answer = Answer(c.line);
    EXPECT_EQ(answer.status, kUsageExitStatus) << c.error;
    EXPECT_TRUE(answer.out.empty()) << answer.out;
    EXPECT_TRUE(answer.err.starts_with("e2pr4sim: " + c.error)) << answer.err;
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(answer.err.find('\n'), answer.err.size() - 1) << answer.err;
  }
}

TEST(LlrCommandLine, ReadsTheRunItIsGiven) {
  const TCommandLine line = ParseCommandLine(
      std::vector<const char*>{"llr",        "--channel",     "tanh:1.5", "--target", "gpr:4",    "--snr", "18.5",
                               "--detector", "bcjr:1:logmap", "--taps",   "21",       "--jitter", "0.02",  "--bits",
                               "10000",      "--seed",        "9",        "--bin",    "0.25",     "--out", "a.pdf"});
  ASSERT_EQ(line.Action, TCommandLine::TAction::Llr) << line.Error;
  const TPointSettings settings = LlrPointSettings(line.Llr);
  // Must stop the test when empty, since the next lines dereference it.
  ASSERT_TRUE(settings.recording);
  EXPECT_EQ(settings.recording->taps, 21);
  EXPECT_EQ(settings.recording->jitter, 0.02);
  EXPECT_EQ(settings.recording->generalisedLength, 4);
  // SNR is held as whole thousandths of a dB: 18.5 dB becomes 18500.
  EXPECT_EQ(settings.snrMilliDb, 18500);
  EXPECT_EQ(settings.detector.Text(), "bcjr:1:logmap");
  // 10000 / 4096 is about 2.4, so three frames are run: 3 * 4096 = 12288.
  EXPECT_EQ(settings.maxBits, 12288u);  // whole frames of 4096, at least the bits asked for
  EXPECT_EQ(settings.seed, 9u);
  EXPECT_EQ(line.Llr.binWidth, 0.25);
  EXPECT_EQ(LlrSettingsName(line.Llr), "tanh:1.5, gpr:4, bcjr:1:logmap, SNR_p 18.5 dB");
}

TEST_F(LlrFiles, TheSummarysTableAddsUpToItsBitsAndTheFigureIsDrawn) {
  const TLlrRequest request = Request("bcjr:1:logmap", (folder_ / "llr.png").string());
  std::ostringstream out, err;
  ASSERT_EQ(RunLlr(request, out, err), 0) << err.str();
  EXPECT_TRUE(err.str().empty()) << err.str();
  const std::string summary = out.str();
  EXPECT_EQ(Value(summary, "detector"), "bcjr:1:logmap");
  // The request's 40000 bits round up to ten frames of 4096.
  EXPECT_EQ(Value(summary, "bits"), "40960");
  // Cuts the summary at the table's header, which the first getline then drops. Everything after
  // it has to parse as a row of eight fields, so text added below the table would fail the test.
  std::istringstream lines(summary.substr(summary.find("abs_llr_low,")));
  std::string row;
  std::getline(lines, row);
  std::uint64_t bits = 0, signErrors = 0;
  // Below any |LLR|, so that a first row starting at 0 counts as rising.
  double lastLow = -1;
  while (std::getline(lines, row)) {
    double low = 0, high = 0, measured = 0, lower = 0, upper = 0, ideal = 0;
    unsigned long long rowBits = 0, rowErrors = 0;
    ASSERT_EQ(std::sscanf(row.c_str(), "%lf,%lf,%llu,%llu,%lf,%lf,%lf,%lf", &low, &high, &rowBits, &rowErrors,
                          &measured, &lower, &upper, &ideal),
              8)
        << row;
    EXPECT_GT(low, lastLow) << row;
    // No --bin is given in the request, so this also pins the default width of 1.
    EXPECT_EQ(high - low, 1) << row;
    EXPECT_TRUE(lower <= measured && measured <= upper) << row;
    // A bit whose |LLR| is L has the wrong sign with probability 1 / (1 + e^L), which is 0.5 at L
    // = 0 and falls towards 0 without reaching it.
    EXPECT_TRUE(ideal > 0 && ideal <= 0.5) << row;
    lastLow = low, bits += rowBits, signErrors += rowErrors;
  }
  EXPECT_EQ(std::to_string(bits), Value(summary, "bits"));
  EXPECT_EQ(std::to_string(signErrors), Value(summary, "sign_errors"));
  // Without any sign errors the sum above could match as 0 against 0 and prove little.
  EXPECT_GT(signErrors, 0u);

  // Cairo reports a missing or broken file through the surface's status rather than a null
  // pointer, so the status is checked before the size.
  cairo_surface_t* png = cairo_image_surface_create_from_png((folder_ / "llr.png").c_str());
  EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1520);   // 760 points at two pixels a point
  EXPECT_EQ(cairo_image_surface_get_height(png), 1680);  // two panels of 420
  cairo_surface_destroy(png);
  EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"llr.png"}) << "no temporary file is left";
}

// The figure goes through the program's atomic writer: a run that fails leaves
// the file it would replace as it was, and no other file beside it.
TEST_F(LlrFiles, ARunThatFailsLeavesTheFileItWouldReplace) {
  const std::filesystem::path file = folder_ / "llr.svg";
  // The temporary stream is flushed and closed at the end of this statement, so the text is on
  // disk before the run starts.
  std::ofstream(file) << "before";
  // m + L = 3 + 4 states past the 64 the soft-output detector runs.
  std::ostringstream out, err;
  // The detector name parses, so the refusal comes from the run itself, with status 1 and not the
  // usage status. EPR4's memory of 3 and the detector's 4 make 2^7 = 128 states, more than 64.
  EXPECT_EQ(RunLlr(Request("bcjr:4", file.string()), out, err), 1);
  EXPECT_TRUE(err.str().starts_with("e2pr4sim: ")) << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
  EXPECT_TRUE(out.str().empty()) << out.str();
  std::ifstream kept(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "before");
  EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"llr.svg"});

  // The same path with a detector that can run, to show that the old text is replaced when a run
  // succeeds. err still holds the first run's message, so only the status is checked.
  EXPECT_EQ(RunLlr(Request("bcjr", file.string()), out, err), 0) << err.str();
  std::ifstream drawn(file);
  const std::string svg(std::istreambuf_iterator<char>(drawn), {});
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"llr.svg"});
}
