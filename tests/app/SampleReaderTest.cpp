/*
 * Feeds text to ReadSamples through a temporary file and checks either the doubles that come back
 * or the message of the SampleInputError thrown. Read does the writing and rewinding; ErrorOf
 * calls Read and turns the exception into a string, so a refusal is compared as plain text. The
 * cases cover separators and comments, tokens in a long input, malformed numbers, and the limits
 * on samples and on bytes without a number.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/commands/detect/SampleReader.h"

namespace {

std::vector<double> Read(const std::string& text, std::size_t maxSamples = kMaxDetectSamples) {
  // With fclose as the deleter the temporary file is closed, and so removed, even when ReadSamples
  // throws.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  std::fwrite(text.data(), 1, text.size(), file.get());
  // Writing leaves the position at the end of the file; without the rewind the reader would find
  // no text.
  std::rewind(file.get());
  return ReadSamples(file.get(), maxSamples);
}

std::string ErrorOf(const std::string& text, std::size_t maxSamples = kMaxDetectSamples) {
  try {
    Read(text, maxSamples);
  } catch (const SampleInputError& e) {
    return e.what();
  }
  // Reached when nothing was thrown, so a refusal that fails to happen shows up as a readable
  // mismatch.
  return "no error";
}

TEST(SampleReader, TakesWhiteSpaceCommasNewLinesAndComments) {
  // The empty field in ", ," gives no sample, and the 7 and 9 inside comments are dropped, which
  // leaves seven values.
  EXPECT_EQ(Read("1 -2.5,3\t+0.25\r\n# a comment, 7\n\n-3e-1 , ,4 # end 9\n5"),
            (std::vector<double>{1, -2.5, 3, 0.25, -0.3, 4, 5}));
  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Read("# only a comment\n  ,\n").empty());
}

// Longer than the reader's pieces, so that tokens straddle them.
TEST(SampleReader, ReadsTokensAcrossItsPieces) {
  std::string text;
  // The values run from -1.5 to 1.5 in halves, which six decimals print exactly, so the comparison
  // below can ask for equality.
  for (int i = 0; i < 30000; ++i) text += std::to_string((i % 7 - 3) * 0.5) + (i % 5 == 0 ? "\n" : ",");
  const std::vector<double> samples = Read(text);
  ASSERT_EQ(samples.size(), 30000u);
  for (int i = 0; i < 30000; ++i) ASSERT_EQ(samples[i], (i % 7 - 3) * 0.5) << i;
}

struct TBadCase {
  std::string text, error;
};

// One sample, then empty lines one byte past the limit, then another sample.
std::string LongGap() {
  std::string text = "1\n";
  // With the newline after the 1, the 2 stands on line kMaxBytesWithoutNumber + 3. The expected
  // message names the line before it, so the refusal comes inside the gap.
  text.append(kMaxBytesWithoutNumber + 1, '\n');
  text.push_back('2');
  return text;
}

class SampleReaderBadInput : public testing::TestWithParam<TBadCase> {};

TEST_P(SampleReaderBadInput, NamesTheLineAndTheToken) { EXPECT_EQ(ErrorOf(GetParam().text), GetParam().error); }

// An escape byte is expected spelled out as \x1b, and a token of 101 characters cut to 64 and
// "...". Overflow (1e999) counts as not finite, while underflow has its own message.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SampleReaderBadInput,
    testing::Values(TBadCase{"1 2\n3 abc 4\n", "line 2: 'abc' is not a finite number"},
                    TBadCase{"1\n# x\n2;3\n", "line 3: '2;3' is not a finite number"},
                    TBadCase{"inf", "line 1: 'inf' is not a finite number"},
                    TBadCase{"1e999", "line 1: '1e999' is not a finite number"},
                    TBadCase{"nan", "line 1: 'nan' is not a finite number"},
                    TBadCase{"0x10", "line 1: '0x10' is not a finite number"},
                    TBadCase{"++1", "line 1: '++1' is not a finite number"},
                    TBadCase{"1\x1b[2J", "line 1: '1\\x1b[2J' is not a finite number"},
                    TBadCase{"1e-400",
                             "line 1: '1e-400' is too small to represent (the smallest "
                             "is about 4.9e-324)"},
                    TBadCase{"2\n-1e-99999",
                             "line 2: '-1e-99999' is too small to represent "
                             "(the smallest is about 4.9e-324)"},
                    TBadCase{"1\xEF\xBB\xBF"
                             "2",
                             "line 1: '1\xEF\xBB\xBF"
                             "2' is not a finite number"},
                    TBadCase{std::string(100, '1') + "x",
                             "line 1: '" + std::string(64, '1') + "...' is not a finite number"},
                    TBadCase{LongGap(), "line " + std::to_string(kMaxBytesWithoutNumber + 2) + ": more than " +
                                            std::to_string(kMaxBytesWithoutNumber) + " bytes without a number"}));

// A byte-order mark only at the very start is skipped; a gap up to the limit, a comment among it, is taken.
TEST(SampleReader, SkipsALeadingByteOrderMarkAndTakesGapsUpToTheLimit) {
  // The literal is split because a hex escape takes every hex digit after it: "\xBF1" would be
  // read as one escape.
  EXPECT_EQ(Read("\xEF\xBB\xBF"
                 "1 2"),
            (std::vector<double>{1, 2}));
  EXPECT_EQ(Read("\xEF\xBB\xBF# comment\n3"), (std::vector<double>{3}));
  std::string gap = "1";
  // One space fewer than the limit, so the 2 is byte number kMaxBytesWithoutNumber after the 1.
  gap.append(kMaxBytesWithoutNumber - 1, ' ');
  gap.push_back('2');
  EXPECT_EQ(Read(gap), (std::vector<double>{1, 2}));
  // 4.9e-324 rounds to the smallest subnormal double, not to zero, so it is taken where 1e-400 is
  // refused.
  EXPECT_EQ(Read("1e-300 -4.9e-324"), (std::vector<double>{1e-300, -4.9e-324}));
}

TEST(SampleReader, RefusesTheFirstSampleOverTheLimit) {
  // Exactly three samples pass a limit of 3; the fourth is refused and named with its own line.
  EXPECT_EQ(Read("1 2 3", 3).size(), 3u);
  EXPECT_EQ(ErrorOf("1 2 3\n4", 3), "line 2: '4' is one sample more than the 3 allowed");
}

}  // namespace
