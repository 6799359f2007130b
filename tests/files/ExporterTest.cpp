/*
 * Runs whole exports into scratch folders and checks the tables and pictures they leave. Expected
 * values are computed afresh: a new TRunSeries is stepped once for each run, in order, so its nth
 * record belongs to run n of the export, and the detectors are called again with the same SNR,
 * seed and run number. The other half is about the folder itself: an export gathers its files in a
 * staging folder and moves them in at the end, so a failure at any tested point must leave the
 * earlier set whole and nothing extra beside it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <png.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/export/Exporter.h"
#include "app/export/StagedFiles.h"
#include "app/files/OutputFile.h"
#include "channel/runs/IdealTargetRun.h"
#include "channel/runs/RunDetection.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "testkit/GoldenRuns.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/PngRead.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// A line ending at the end of the text adds no empty line: "a\nb\n" gives two. The sizes checked
// below are therefore the header plus the data rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Exporter, RunsCsvHoldsTheFirstRunsOfTheSeriesTheWindowShows) {
  ScratchFolder folder;
  ExportRuns({folder / "out", 3, false, {}});
  EXPECT_EQ(Listing(folder / "out"), (Names{"runs.csv", "waveform.csv"})) << "no pictures with pictures = false";
  const std::vector<std::string> lines = Lines(Contents(folder / "out" / "runs.csv"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "run,raw,precoded,nrzi,sampled");
  for (int run = 1; run <= 3; ++run) {
    // The known runs count from 0 while run numbers count from 1; lines[run] needs no such shift
    // because the header takes index 0.
    const golden::Run& known = golden::kRuns[run - 1];
    std::string sampled;
    for (int value : known.sampled) {
      if (!sampled.empty()) sampled += ' ';
      sampled += std::to_string(value);
    }
    EXPECT_EQ(lines[run],
              std::to_string(run) + "," + known.raw + "," + known.precoded + "," + known.nrzi + "," + sampled);
  }
}

// With an SNR, detect.csv joins the set: one row a run, its samples and bits
// those of the run read back through its own noise at that SNR and seed.
TEST(Exporter, WithAnSnrDetectCsvJoinsTheSetWithEachRunReadBack) {
  ScratchFolder folder;
  ExportRuns(
      {folder.path(), 3, false, {.snrDb = 9.5, .seed = 4, .channel = std::nullopt, .idealTarget = std::nullopt}});
  EXPECT_EQ(Listing(folder.path()), (Names{"detect.csv", "runs.csv", "waveform.csv"}));
  const std::vector<std::string> lines = Lines(Contents(folder / "detect.csv"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "run,snr_db,noisy,viterbi,threshold,viterbi_errors,threshold_errors");
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  for (int number = 1; number <= 3; ++number) {
    // Next has to be called once for each row, even if a row were not checked, or the later
    // records would no longer match their run numbers.
    series.Next(run, plot.ScanTable());
    const TRunDetection d = DetectRun(run.rawBits, run.precodedBits, 9.5, 4, number);
    std::istringstream row(lines[number]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u) << lines[number];
    EXPECT_EQ(cells[0], std::to_string(number));
    EXPECT_EQ(cells[1], "9.5");
    std::istringstream samples(cells[2]);
    int k = 0;
    // The samples share one cell, parted by spaces, so splitting the row on commas keeps them
    // together. They are compared exactly: the table must print enough digits for each value to
    // read back as the same double.
    for (double value; samples >> value; ++k) EXPECT_EQ(value, d.noisy[k]) << "run " << number << ", sample " << k;
    EXPECT_EQ(k, kRunSamples);
    EXPECT_EQ(cells[5], std::to_string(d.viterbiErrors));
    EXPECT_EQ(cells[6], std::to_string(d.thresholdErrors));
  }
  // Same folder, now one run and no SNR: the four lines still found in detect.csv are the header
  // and three rows of the export before.
  ExportRuns({folder.path(), 1, false, {}});
  EXPECT_EQ(Lines(Contents(folder / "detect.csv")).size(), 4u) << "an export without an SNR leaves detect.csv alone";
}

// On the ideal channel with a target of its own, detect.csv lists each run as
// the window shows it on that target: its Nf + m noisy samples and the Viterbi detector's user bits.
TEST(Exporter, OnTheIdealChannelWithATargetDetectCsvListsThatTargetsRuns) {
  ScratchFolder folder;
  const TPartialResponseTarget epr4 = NamedTarget("epr4");
  ExportRuns({folder.path(), 3, false, {.snrDb = 8, .seed = 2, .channel = std::nullopt, .idealTarget = epr4}});
  const std::vector<std::string> lines = Lines(Contents(folder / "detect.csv"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "run,snr_db,target,noisy,viterbi,viterbi_errors");
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  for (int number = 1; number <= 3; ++number) {
    series.Next(run, plot.ScanTable());
    // Only the precoded bits go in here, unlike DetectRun above, which takes the raw bits too; the
    // target takes the place of the program's own channel.
    const TRecordingRun d = DetectIdealTargetRun(run.precodedBits, epr4, 8, 2, number);
    std::istringstream row(lines[number]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 6u) << lines[number];
    EXPECT_EQ(cells[0], std::to_string(number));
    EXPECT_EQ(cells[1], "8.0");
    EXPECT_EQ(cells[2], "epr4");
    std::istringstream samples(cells[3]);
    std::size_t k = 0;
    // Indexing with at() makes a row with too many samples fail with an exception instead of
    // reading past the computed ones.
    for (double value; samples >> value; ++k) EXPECT_EQ(value, d.equalized.at(k)) << "run " << number << ", " << k;
    // EPR4 is 1 + D - D^2 - D^3, so its memory m is 3: the last bit still shapes three samples
    // after its own, which gives kBitsPerRun + 3.
    EXPECT_EQ(k, static_cast<std::size_t>(kBitsPerRun + 3));
    std::string bits;
    for (std::uint8_t bit : d.detectedUser) bits += static_cast<char>('0' + bit);
    EXPECT_EQ(cells[4], bits);
    EXPECT_EQ(cells[5], std::to_string(d.userErrors));
  }
}

TEST(Exporter, WaveformValuesReadBackAsTheSameFloatsTheRunsComputed) {
  constexpr int kRuns = 4;
  ScratchFolder folder;
  ExportRuns({folder.path(), kRuns, false, {}});
  const std::vector<std::string> lines = Lines(Contents(folder / "waveform.csv"));
  ASSERT_EQ(lines.size(), 1u + kRuns * kWaveformLength);
  EXPECT_EQ(lines[0], "run,x,value");

  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  std::size_t line = 1;
  for (int number = 1; number <= kRuns; ++number) {
    series.Next(run, plot.ScanTable());
    for (int x = 0; x < kWaveformLength; ++x, ++line) {
      const std::string prefix = std::to_string(number) + "," + std::to_string(x) + ",";
      ASSERT_EQ(lines[line].compare(0, prefix.size(), prefix), 0) << lines[line];
      const char* text = lines[line].c_str() + prefix.size();
      char* end = nullptr;
      const float read = std::strtof(text, &end);
      ASSERT_EQ(*end, '\0') << lines[line];
      // Compares the bytes, not the values: == would take -0 for 0, while this asks for the very
      // same float. The check on *end before it makes sure that the number is all the line holds
      // after the prefix.
      ASSERT_EQ(std::memcmp(&read, &run.waveform[x], sizeof read), 0)
          << "run " << number << ", x " << x << ": " << text << " reads back as " << read << ", not "
          << run.waveform[x];
    }
  }
}

TEST(Exporter, EachPictureIsItsRunsPlotTopRowFirstInTheProgramsPalette) {
  constexpr int kRuns = 3;
  ScratchFolder folder;
  ExportRuns({folder.path(), kRuns, true, {}});
  EXPECT_EQ(Listing(folder.path()),
            (Names{"run-0001.png", "run-0002.png", "run-0003.png", "runs.csv", "waveform.csv"}));

  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  for (int number = 1; number <= kRuns; ++number) {
    series.Next(run, plot.ScanTable());
    const StoredPng png = ReadStoredPng(folder / PictureName(number, kRuns));
    ASSERT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.bitDepth, 8);
    ASSERT_EQ(png.width, plot::kWidth);
    ASSERT_EQ(png.height, plot::kHeight);
    ASSERT_EQ(png.palette.size(), 256u * 3);
    // The palette is a flat run of red, green and blue bytes, so entry 2, for example, lies at
    // bytes 6, 7 and 8.
    for (int index = 0; index < 256; ++index) {
      const plot::TColour colour = plot::ColourOf(index);
      EXPECT_EQ((plot::TColour{png.palette[3 * index], png.palette[3 * index + 1], png.palette[3 * index + 2]}), colour)
          << "palette entry " << index;
    }
    // The picture's row 0 is the top one, while the plot counts y from the bottom, hence kHeight -
    // 1 - y. Differing pixels are counted first, so a wrong picture gives one failure and not
    // thousands.
    int differences = 0;
    for (int y = 0; y < plot::kHeight; ++y)
      for (int x = 0; x < plot::kWidth; ++x) differences += png.At(x, y) != plot.At(x, plot::kHeight - 1 - y);
    EXPECT_EQ(differences, 0) << "run " << number;
  }
}

TEST(Exporter, FilesOfTheSameNamesAreReplacedAndAllOthersLeftAlone) {
  ScratchFolder folder;
  Put(folder / "notes.txt", "mine\n");
  Put(folder / "run-0001.png.bak", "backup\n");
  // This text is no PNG, so reading the picture back below succeeds only if the export replaced
  // it.
  Put(folder / "run-0001.png", "stale");
  Put(folder / "runs.csv", "stale");
  ExportRuns({folder.path(), 1, true, {}});
  EXPECT_EQ(Listing(folder.path()),
            (Names{"notes.txt", "run-0001.png", "run-0001.png.bak", "runs.csv", "waveform.csv"}));
  EXPECT_EQ(Contents(folder / "notes.txt"), "mine\n");
  EXPECT_EQ(Contents(folder / "run-0001.png.bak"), "backup\n");
  EXPECT_EQ(ReadStoredPng(folder / "run-0001.png").width, plot::kWidth);
  EXPECT_EQ(Lines(Contents(folder / "runs.csv")).size(), 2u);
}

// A file of the export's names that is a symbolic link is written through: the
// link stays, the file it leads to gets the export's file (made if only its
// folder exists); a link to a folder stops the commit before any file moves.
TEST(Exporter, AFileThatIsALinkIsWrittenThroughAndTheLinkStays) {
  ScratchFolder folder;
  const fs::path out = folder.MakeFolder("out"), kept = folder.MakeFolder("kept");
  Put(kept / "runs.csv", "stale");
  // A relative link is resolved from the folder that holds it, so this one leads from out to its
  // neighbour kept, wherever the test program was started.
  fs::create_symlink("../kept/runs.csv", out / "runs.csv");
  fs::create_symlink(kept / "waveform.csv", out / "waveform.csv");  // absolute, to a file yet to be made
  fs::create_symlink("../kept/picture.png", out / "run-0001.png");
  ExportRuns({out, 1, true, {}});
  for (const char* name : {"runs.csv", "waveform.csv", "run-0001.png"}) EXPECT_TRUE(fs::is_symlink(out / name)) << name;
  EXPECT_EQ(Lines(Contents(kept / "runs.csv")).size(), 2u);
  EXPECT_EQ(Lines(Contents(kept / "waveform.csv")).front().substr(0, 4), "run,");
  EXPECT_EQ(ReadStoredPng(kept / "picture.png").width, plot::kWidth);
  EXPECT_EQ(Listing(kept), (Names{"picture.png", "runs.csv", "waveform.csv"})) << "nothing else beside the targets";
  EXPECT_EQ(Listing(out), (Names{"run-0001.png", "runs.csv", "waveform.csv"})) << "no staging folder left";

  // Removes the link alone; kept/picture.png stays. The name is then linked to a folder, which a
  // picture cannot replace.
  fs::remove(out / "run-0001.png");
  fs::create_symlink("../kept", out / "run-0001.png");
  const std::string runs = Contents(kept / "runs.csv");
  EXPECT_THROW(ExportRuns({out, 1, true, {}}), FileWriteError);
  EXPECT_TRUE(fs::is_directory(kept)) << "the folder the link leads to stays";
  EXPECT_EQ(Contents(kept / "runs.csv"), runs);
}

TEST(Exporter, TheFolderIsMadeWithItsParents) {
  ScratchFolder folder;
  ExportRuns({folder / "a" / "b", 1, false, {}});
  EXPECT_EQ(Listing(folder / "a" / "b"), (Names{"runs.csv", "waveform.csv"}));
}

TEST(Exporter, AFolderThatCannotBeMadeOrWrittenIsAnErrorAndLeavesNothing) {
  ScratchFolder folder;
  Put(folder / "file", "in the way\n");
  // The parent of "out" is a regular file here, so the folder cannot be made; in the next line the
  // export folder itself is that file.
  EXPECT_THROW(ExportRuns({folder / "file" / "out", 1, true, {}}), FileWriteError);
  EXPECT_THROW(ExportRuns({folder / "file", 1, true, {}}), FileWriteError) << "a file is no folder";
  ReadOnlyFolder readOnly(folder.path());
  ASSERT_TRUE(readOnly.usable()) << "cannot make a folder read-only here";
  EXPECT_THROW(ExportRuns({readOnly.path(), 2, true, {}}), FileWriteError);
  EXPECT_TRUE(Listing(readOnly.path()).empty());
  EXPECT_EQ(Listing(folder.path()), (Names{"file", "read-only"}));
}

// The set an earlier export left, with a file of the user's beside it.
class ExporterOverAnOldSet : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, content] : kOldSet) Put(folder / name, content);
  }
  // Checks the exact listing as well as the contents, so a new picture or a staging folder left
  // behind fails too. A test that adds an entry of its own must remove it before calling this.
  void ExpectOldSet() const {
    Names names;
    for (const auto& [name, content] : kOldSet) {
      names.insert(name);
      EXPECT_TRUE(Contents(folder / name) == content) << name << " is not the old one";
    }
    EXPECT_EQ(Listing(folder.path()), names);
  }
  const std::vector<std::pair<std::string, std::string>> kOldSet = {{"runs.csv", "old runs\n"},
                                                                    {"waveform.csv", "old waveform\n"},
                                                                    {"run-0001.png", "old picture"},
                                                                    {"notes.txt", "mine\n"}};
  ScratchFolder folder;
};

TEST_F(ExporterOverAnOldSet, AFullDiskAfterTheFirstPicturesAreCompleteLeavesTheOldSetAsItWas) {
  {
    FileSizeLimit limit(40'000);  // a picture fits, the waveform table of a few runs does not
    EXPECT_THROW(ExportRuns({folder.path(), 20, true, {}}), FileWriteError);
  }
  ExpectOldSet();
}

TEST_F(ExporterOverAnOldSet, AFileThatCannotBeReplacedStopsTheCommitBeforeAnyFileMoves) {
  // A directory under the second picture's name cannot be replaced by a file. The export must find
  // this out before it moves runs.csv or the first picture, which the old set still holds.
  fs::create_directory(folder / "run-0002.png");
  try {
    ExportRuns({folder.path(), 3, true, {}});
    ADD_FAILURE() << "a folder was replaced by a picture";
  } catch (const FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find((folder / "run-0002.png").string()), std::string::npos) << e.what();
  }
  // Takes away the test's own obstacle so that the listing can match. It would throw if the export
  // had put anything into the directory, since remove takes only empty ones.
  fs::remove(folder / "run-0002.png");
  ExpectOldSet();
}

// Marks a file immutable (the superuser's only): renaming over it fails.
class ImmutableFile {
 public:
  explicit ImmutableFile(const fs::path& path) : path_(path) { marked_ = SetImmutable(true); }
  // An immutable file cannot be deleted or renamed, even by the superuser, so the mark has to go
  // before the scratch folder is cleaned up. It is cleared only if it was set here.
  ~ImmutableFile() {
    if (marked_) SetImmutable(false);
  }
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool marked() const { return marked_; }

 private:
  // Reads the file's flags, changes the one bit and writes them back, so the other flags keep
  // their values. Any failing step gives false, and the flags are not written unless they could be
  // read; without the needed privilege the last step fails.
  bool SetImmutable(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
  }
  fs::path path_;
  bool marked_ = false;
};

TEST_F(ExporterOverAnOldSet, AMoveThatFailsInTheCommitPutsBackTheFilesMovedBeforeIt) {
  Put(folder / "run-0002.png", "old second picture");
  {
    // The mark lasts to the end of this block, past the failed export, and is gone by the time the
    // test deletes the file. If it cannot be set, the skip leaves the test at once.
    const ImmutableFile stuck(folder / "run-0002.png");
    if (!stuck.marked()) GTEST_SKIP() << "cannot make a file immutable here (the superuser's only)";
    EXPECT_THROW(ExportRuns({folder.path(), 3, true, {}}), FileWriteError);
  }
  EXPECT_EQ(Contents(folder / "run-0002.png"), "old second picture");
  fs::remove(folder / "run-0002.png");
  ExpectOldSet();
}

TEST(Exporter, AFolderWithTheLongestNameTheFileSystemAllowsTakesTheExport) {
  ScratchFolder folder;
  // At 255 bytes the name has no room left, so an export that named its staging folder by adding
  // to this name would fail.
  const fs::path longest = folder / std::string(255, 'd');
  ExportRuns({longest, 2, true, {}});
  EXPECT_EQ(Listing(longest), (Names{"run-0001.png", "run-0002.png", "runs.csv", "waveform.csv"}));
}

// Staging folders as exports leave them: one whose export died (nobody holds
// its lock), one still locked by a live export, and look-alikes.
TEST(Exporter, StagingFoldersOfDeadExportsGoButOnlyWithTheExportsOwnFiles) {
  ScratchFolder folder;
  const fs::path dead = folder.MakeFolder(".e2pr4sim-export-dead01");
  Put(dead / "runs.csv", "half");
  Put(dead / "run-0001.png", "half");
  // The export's own half-written file in here may go, but the foreign one must stay, and so the
  // folder stays with it.
  const fs::path deadWithMine = folder.MakeFolder(".e2pr4sim-export-dead02");
  Put(deadWithMine / "waveform.csv", "half");
  Put(deadWithMine / "mine.txt", "not the export's");
  const fs::path live = folder.MakeFolder(".e2pr4sim-export-live01");
  Put(live / "runs.csv", "being written");
  // Unlocked and holding a file of an export's name, yet to be left alone: its name ends in a
  // single character where the others have six.
  const fs::path lookAlike = folder.MakeFolder(".e2pr4sim-export-x");
  Put(lookAlike / "runs.csv", "the user's");
  // A lock taken with flock belongs to this opening of the folder, not to the process, so it holds
  // off the export below although both run in the same program. Closing the descriptor releases
  // it.
  const int liveLock = ::open(live.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(liveLock, LOCK_EX), 0);

  ExportRuns({folder.path(), 1, false, {}});
  ::close(liveLock);

  EXPECT_EQ(Listing(folder.path()), (Names{".e2pr4sim-export-dead02", ".e2pr4sim-export-live01", ".e2pr4sim-export-x",
                                           "runs.csv", "waveform.csv"}));
  EXPECT_EQ(Listing(deadWithMine), Names{"mine.txt"});
  EXPECT_EQ(Listing(live), Names{"runs.csv"});
  EXPECT_EQ(Contents(live / "runs.csv"), "being written");
  EXPECT_EQ(Listing(lookAlike), Names{"runs.csv"});
}

// A picture's number needs at least four digits and nothing but digits: 0001 and 1000000 count,
// 001 and 00a1 do not. Anything after the ending, such as .bak or ~, makes it someone else's file.
TEST(Exporter, OnlyTheNamesAnExportWritesCountAsItsFiles) {
  struct Case {
    const char* name;
    bool own;
  };
  for (const Case& c :
       {Case{"runs.csv", true}, Case{"waveform.csv", true}, Case{"run-0001.png", true}, Case{"run-1000000.png", true},
        Case{"run-001.png", false}, Case{"run-0001.png.bak", false}, Case{"run-00a1.png", false},
        Case{"runs.csv~", false}, Case{"notes.txt", false}, Case{"run-.png", false}})
    EXPECT_EQ(IsExportFileName(c.name), c.own) << c.name;
}

TEST(Exporter, ProgressCountsEveryRunInOrder) {
  ScratchFolder folder;
  std::vector<long> seen;
  // The callback gets the number of runs done so far, counted from 1, so the last call equals the
  // number asked for.
  ExportRuns({folder.path(), 5, false, {}}, [&](long done) { seen.push_back(done); });
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5}));
}

// The width comes from the number of runs, not from the run itself: 10000 has five digits, so run
// 1 is already run-00001. Within one export the names are thus equally long and sort in run order.
TEST(Exporter, PictureNamesHaveFourDigitsOrAsManyAsTheLastRunNeeds) {
  struct Case {
    long run, runs;
    const char* name;
  };
  for (const Case& c :
       {Case{1, 1, "run-0001.png"}, Case{42, 9999, "run-0042.png"}, Case{9999, 9999, "run-9999.png"},
        Case{1, 10000, "run-00001.png"}, Case{10000, 10000, "run-10000.png"}, Case{7, 1000000, "run-0000007.png"}})
    EXPECT_EQ(PictureName(c.run, c.runs), c.name) << c.run << " of " << c.runs;
}

}  // namespace
