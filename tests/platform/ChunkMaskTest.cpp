// Which runs of chunks a mark sets: every chunk the columns touch and no
// other, whether the columns lie in one 64-chunk word or cross words; a
// block's chunks marked from its bits, across a word's end; and the box that
// holds a band of rows' marks.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ChunkMask.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

struct MarkCase {
  const char* name;
  int width;
  Runs marks;     // columns [left, right) marked on row 1, in turn
  Runs expected;  // the runs row 1 reports
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class ChunkMaskMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ChunkMaskMarks, SetsTheChunksTheColumnsTouchAndNoOthers) {
  const MarkCase& c = GetParam();
  TChunkMask mask(c.width, 3);
  for (auto [left, right] : c.marks) mask.Mark(1, left, right);
  Runs runs;
  mask.ForEachRun(1, [&](int left, int right) { runs.emplace_back(left, right); });
  EXPECT_EQ(runs, c.expected);
  for (int row : {0, 2}) {
    int count = 0;
    mask.ForEachRun(row, [&](int, int) { ++count; });
    EXPECT_EQ(count, 0) << "row " << row << " untouched";
  }
  EXPECT_EQ(mask.Any(), !c.expected.empty());
  mask.Clear();
  EXPECT_FALSE(mask.Any());
  mask.ForEachRun(1, [&](int left, int right) { ADD_FAILURE() << "run " << left << ".." << right << " after Clear"; });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkMaskMarks,
    ::testing::Values(MarkCase{"InsideOneChunk", 100, {{3, 5}}, {{0, 8}}},
                      MarkCase{"AcrossAChunkEdge", 100, {{7, 9}}, {{0, 16}}},
                      MarkCase{"EmptyMarksNothing", 100, {{40, 40}}, {}},
                      MarkCase{"TwoApart", 100, {{8, 16}, {40, 41}}, {{8, 16}, {40, 48}}},
                      MarkCase{"CutAtTheWidth", 100, {{90, 100}}, {{88, 100}}},
                      MarkCase{"OneWholeWord", 1100, {{0, 512}}, {{0, 512}}},
                      MarkCase{"AcrossAWordEdge", 1100, {{500, 530}}, {{496, 536}}},
                      MarkCase{"ThreeWords", 1100, {{0, 1100}}, {{0, 1100}}},
                      MarkCase{"LastChunkOfAWordAndFirstOfTheNext", 1100, {{504, 512}, {512, 513}}, {{504, 520}}}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

struct ChunksCase {
  const char* name;
  int width;
  int first;
  std::uint8_t chunks;
  Runs expected;
};

void PrintTo(const ChunksCase& c, std::ostream* out) { *out << c.name; }

class ChunkMaskBlocks : public ::testing::TestWithParam<ChunksCase> {};

// On the last row, so that a stray write past the row's words is past the
// mask's end (which the sanitizer build reports).
TEST_P(ChunkMaskBlocks, SetsTheChunksOfTheSetBits) {
  const ChunksCase& c = GetParam();
  TChunkMask mask(c.width, 2);
  mask.MarkChunks(1, c.first, c.chunks);
  Runs runs;
  mask.ForEachRun(1, [&](int left, int right) { runs.emplace_back(left, right); });
  EXPECT_EQ(runs, c.expected);
  mask.ForEachRun(0, [&](int left, int right) { ADD_FAILURE() << "row 0 run " << left << ".." << right; });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkMaskBlocks,
    ::testing::Values(ChunksCase{"NoBitsNothing", 600, 8, 0, {}},
                      ChunksCase{"ScatteredInOneWord", 600, 8, 0b10000101, {{64, 72}, {80, 88}, {120, 128}}},
                      ChunksCase{"AWholeBlockEndingAWord", 1100, 56, 0xFF, {{448, 512}}},
                      ChunksCase{"AcrossAWordsEnd", 1100, 60, 0b10110001, {{480, 488}, {512, 528}, {536, 544}}},
                      ChunksCase{"AtTheEndOfTheLastWord", 500, 60, 0b111, {{480, 500}}}),
    [](const ::testing::TestParamInfo<ChunksCase>& info) { return std::string(info.param.name); });

struct Mark {
  int row, left, right;
};

struct BoxCase {
  const char* name;
  int width;
  std::vector<Mark> marks;
  int top, bottom;               // the band asked about
  std::vector<int> expectedBox;  // left, top, right, bottom; empty when nothing is set there
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class ChunkMaskBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ChunkMaskBox, HoldsEveryMarkOfTheBandAndNoMore) {
  const BoxCase& c = GetParam();
  TChunkMask mask(c.width, 8);
  for (const Mark& m : c.marks) mask.Mark(m.row, m.left, m.right);
  const TChunkMask::TBox box = mask.BoxOfRows(c.top, c.bottom);
  if (c.expectedBox.empty()) {
    EXPECT_GE(box.top, box.bottom) << "rows " << box.top << ".." << box.bottom;
    return;
  }
  EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), c.expectedBox);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkMaskBox,
    ::testing::Values(
        BoxCase{"NothingMarked", 600, {}, 0, 8, {}},
        BoxCase{"MarksOutsideTheBandLeftOut", 600, {{1, 0, 600}, {6, 0, 600}}, 2, 6, {}},
        BoxCase{"OneChunk", 600, {{3, 17, 18}}, 0, 8, {16, 3, 24, 4}},
        BoxCase{"ColumnsOfEveryRowTogether", 600, {{2, 100, 110}, {5, 20, 30}}, 0, 8, {16, 2, 112, 6}},
        BoxCase{"CutAtTheBandAndTheWidth", 600, {{1, 590, 600}, {4, 0, 3}, {7, 300, 301}}, 0, 7, {0, 1, 600, 5}},
        BoxCase{"InDifferentWords", 1100, {{0, 8, 9}, {1, 1090, 1091}}, 0, 2, {8, 0, 1096, 2}},
        BoxCase{"LastChunkOfAWord", 1100, {{3, 504, 505}}, 0, 8, {504, 3, 512, 4}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
