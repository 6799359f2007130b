#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "app/commands/DetectCommand.h"
#include "channel/ChannelModel.h"

namespace {

struct TOutcome {
  int status;
  std::string out, err;
};

TOutcome Detect(const std::string& input, bool terminated = true) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  std::fwrite(input.data(), 1, input.size(), file.get());
  std::rewind(file.get());
  std::ostringstream out, err;
  const int status = RunDetect(DetectRequest{.file = std::nullopt, .terminated = terminated}, file.get(), out, err);
  return {status, out.str(), err.str()};
}

std::string BitText(const std::vector<std::uint8_t>& bits, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text.push_back(static_cast<char>('0' + bits[k]));
  return text;
}

// Random user bits through the channel, a terminating tail, and noise well under the decision distance.
TEST(DetectCommand, PrintsTheSentBitsOfSlightlyNoisySamples) {
  std::mt19937 random(5);
  constexpr std::size_t kData = 500;
  std::vector<std::uint8_t> user(kData), precoded(kData + 4, 0);
  for (auto& bit : user) bit = static_cast<std::uint8_t>(random() & 1);
  PrecodeBits(user, std::span(precoded).first(kData));
  std::vector<double> samples(kData + 4);
  TargetSamples(precoded, samples);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  std::string input = "# samples\n";
  for (const double sample : samples) input += std::to_string(sample + noise(random)) + (random() % 3 ? " " : ",\n");
  const TOutcome outcome = Detect(input);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Raw Data: " + BitText(user, kData) + "\nPrecoder: " + BitText(precoded, kData) + "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(DetectCommand, UnterminatedTakesEverySampleAsData) {
  // Precoded 1 0 0 0 1: samples 1 2 0 -2 0; the last sample is data too.
  const TOutcome outcome = Detect("1 2 0 -2 0", false);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Raw Data: 10000\nPrecoder: 10001\n");
  const TOutcome terminated = Detect("1 2 0 -2 -1");
  EXPECT_EQ(terminated.out, "Raw Data: 1\nPrecoder: 1\n") << "the last four samples are the tail";
}

TEST(DetectCommand, InputItCannotUseIsOneLineAndStatusOne) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 2 3 4", "4 samples: a terminated input needs at least 5"},
      {"", "0 samples"},
      {"1 2\n3 4\n 5x\n", "line 3: '5x' is not a finite number"},
  };
  for (const auto& [input, errorPart] : cases) {
    const TOutcome outcome = Detect(input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(errorPart), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
  EXPECT_NE(Detect("", false).err.find("no samples"), std::string::npos);
  std::ostringstream out, err;
  EXPECT_EQ(RunDetect({.file = "/nonexistent/samples\n.txt", .terminated = true}, stdin, out, err), 1);
  EXPECT_EQ(err.str(), "e2pr4sim: detect: cannot read '/nonexistent/samples\\n.txt': No such file or directory\n");
}

}  // namespace
