// LoadPalette through the open-file dialog's test hook: what the dialog is
// asked, and what each kind of chosen name does to PalFileName and PalTable.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/files/ScratchFolder.h"
#include "tests/ximage_extras/DialogAnswers.h"
#include "ximage/Ximage3.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// 256 palette entries of four bytes each.
constexpr std::size_t kTableBytes = 1024;

// The cast is needed inside brace lists of bytes, where an int variable would be a narrowing
// error.
unsigned char Byte(int value) { return static_cast<unsigned char>(value); }

// Returns a copy, so a table saved before a load does not change with the image.
Bytes TableBytes(const TXImage3& image) {
  const auto* p = reinterpret_cast<const unsigned char*>(image.PalTable);
  return Bytes(p, p + kTableBytes);
}

// A table that no file below holds at any byte, so every kept byte shows.
Bytes Sentinel() {
  Bytes bytes(kTableBytes);
  // Neighbouring bytes differ (3, 10, 17, ...) and values wrap at 256: offset 36 gives 255 and
  // offset 37 gives 6. Bytes copied to a shifted place therefore show up.
  for (std::size_t j = 0; j < kTableBytes; ++j) bytes[j] = static_cast<unsigned char>(j * 7 + 3);
  return bytes;
}

// File contents of any length that differ from the sentinel at every offset below 1024.
Bytes Contents(std::size_t size) {
  Bytes bytes(size);
  // The complement of the sentinel's byte, which can never equal it: offset 0 holds 252 where the
  // sentinel has 3.
  for (std::size_t j = 0; j < size; ++j) bytes[j] = static_cast<unsigned char>(~(j * 7 + 3));
  return bytes;
}

// The rule: the first min(n, 1024) bytes are the file's, the rest stay as they were.
Bytes Loaded(const Bytes& before, const Bytes& file) {
  Bytes after = before;
  // A 6-byte file replaces 6 bytes and leaves 1018; a 3000-byte file replaces 1024 and its
  // remaining 1976 are ignored.
  std::copy_n(file.begin(), std::min(file.size(), kTableBytes), after.begin());
  return after;
}

// Starts each test with the sentinel in the image's table, so a test can tell loaded bytes from
// untouched ones, and with a dialog that answers from a queue.
class PaletteLoading : public ::testing::Test {
 protected:
  PaletteLoading() { SetTable(Sentinel()); }
  // LoadPalette moves the current directory to the chosen file's folder.
  ~PaletteLoading() override { fs::current_path(startedIn_); }

  void SetTable(const Bytes& bytes) { std::memcpy(image.PalTable, bytes.data(), kTableBytes); }

  // Chooses `path` in the next dialog and loads it.
  void Load(const fs::path& path) {
    // The answer must be queued before LoadPalette runs the dialog, since an empty queue counts as
    // a cancel.
    answers.Choose(path.string());
    image.LoadPalette();
  }

  // Recorded before a test can load anything, because a load moves the current directory.
  const fs::path startedIn_ = fs::current_path();
  ScratchFolder dir;
  DialogAnswers answers;
  TXImage3 image{nullptr};
};

TEST_F(PaletteLoading, TheDialogProposesColor1FirstAndTheChosenFileAfterwards) {
  const fs::path chosen = dir.WriteFile("warm.pal", Contents(kTableBytes));
  answers.Choose(chosen.string());
  image.LoadPalette();
  image.LoadPalette();  // cancelled

  ASSERT_EQ(answers.shown.size(), 2u);
  for (const ShownDialog& dialog : answers.shown) {
    EXPECT_EQ(dialog.Title, "Open Palette File");
    EXPECT_EQ(dialog.Filter, "Palette files (*.pal)|*.PAL");
    EXPECT_EQ(dialog.Options, TOpenOptions(ofHideReadOnly | ofEnableSizing)) << "nothing forces the file to exist";
    EXPECT_EQ(dialog.InitialDir, "");
    EXPECT_EQ(dialog.Owner, &image);
  }
  EXPECT_EQ(answers.shown[0].FileName, "color1.pal");
  // The name remembered from the first call is what the second dialog proposes.
  EXPECT_EQ(answers.shown[1].FileName, chosen.string());
  EXPECT_EQ(image.PalFileName, chosen.string());
  EXPECT_EQ(image.ComponentCount(), 0) << "the dialog lives for one call";
}

TEST_F(PaletteLoading, ARegularFileReplacesAsManyBytesAsItHoldsUpTo1024) {
  // The sizes lie on both sides of each limit: empty, less than one entry, a partial second entry,
  // and one byte below, at and above a full table.
  for (std::size_t size : {0u, 1u, 6u, 1023u, 1024u, 1025u, 3000u}) {
    SCOPED_TRACE(::testing::Message() << size << "-byte file");
    // Without this reset the 1025-byte case would pass even if nothing were loaded, because the
    // 1024-byte file had already left the same table.
    SetTable(Sentinel());
    const Bytes file = Contents(size);
    const fs::path path = dir.WriteFile("size" + std::to_string(size) + ".pal", file);
    Load(path);
    EXPECT_EQ(image.PalFileName, path.string());
    EXPECT_EQ(TableBytes(image), Loaded(Sentinel(), file));
  }
}

TEST_F(PaletteLoading, SixBytesSetEntryZeroAndTheRedAndGreenOfEntryOne) {
  const Bytes before = TableBytes(image);
  // The first four bytes are entry 0's red, green, blue and flags, and 50 and 60 are entry 1's red
  // and green. Entry 1's blue and flags stay at the sentinel's 45 and 52, from offsets 6 and 7.
  Load(dir.WriteFile("six.pal", {10, 20, 30, 40, 50, 60}));
  const PALETTEENTRY& e0 = image.PalTable[0];
  const PALETTEENTRY& e1 = image.PalTable[1];
  EXPECT_EQ((std::vector<int>{e0.peRed, e0.peGreen, e0.peBlue, e0.peFlags}), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ((std::vector<int>{e1.peRed, e1.peGreen, e1.peBlue, e1.peFlags}),
            (std::vector<int>{50, 60, before[6], before[7]}));
  EXPECT_TRUE(std::equal(before.begin() + 8, before.end(), TableBytes(image).begin() + 8));
}

TEST_F(PaletteLoading, RecordsLoadWithTheirFlagsAndAssignPaletteInstallsFlagsZero) {
  Bytes file;
  // Entry 10, for example, is 10, 245, 0 with flags 7; the nonzero flags show where they are kept
  // and where they are cleared.
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {Byte(i), Byte(255 - i), 0, 7});
  Load(dir.WriteFile("ramp.pal", file));
  image.AssignPalette(1);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& loaded = image.PalTable[i];
    EXPECT_EQ((std::vector<int>{loaded.peRed, loaded.peGreen, loaded.peBlue, loaded.peFlags}),
              (std::vector<int>{i, 255 - i, 0, 7}))
        << "entry " << i;
    // The bitmap's palette has the same colours with flags 0, while the image's own table above
    // still holds the 7.
    const PALETTEENTRY& installed = HPALETTE(image.Bmp[1]->Palette)->Entries[i];
    EXPECT_EQ((std::vector<int>{installed.peRed, installed.peGreen, installed.peBlue, installed.peFlags}),
              (std::vector<int>{i, 255 - i, 0, 0}))
        << "entry " << i;
  }
}

TEST_F(PaletteLoading, ANameThatIsNoRegularFileKeepsTheTableButIsRemembered) {
  // The folder has a palette's extension, so its name alone cannot give it away.
  const fs::path folder = dir.MakeFolder("palettes.pal");
  // These links lead to a folder, a device and nothing at all, so what counts is the target and
  // not the link.
  fs::create_symlink(folder, dir / "folder-link.pal");
  fs::create_symlink("/dev/zero", dir / "zero-link.pal");
  fs::create_symlink(dir / "nowhere.pal", dir / "dangling.pal");
  const fs::path names[] = {
      dir / "missing.pal", folder, "/dev/zero", "/dev/null", dir / "folder-link.pal", dir / "zero-link.pal",
      dir / "dangling.pal"};
  for (const fs::path& name : names) {
    SCOPED_TRACE(name.string());
    SetTable(Sentinel());
    Load(name);
    // The name is tidied as text only; a link is remembered under its own name, not its target's.
    EXPECT_EQ(image.PalFileName, name.lexically_normal().string());
    EXPECT_EQ(TableBytes(image), Sentinel());
  }
}

TEST_F(PaletteLoading, ARegularFileBehindASymbolicLinkIsRead) {
  // With 100 bytes, the test also shows that the other 924 stay as they were when reading through
  // a link.
  const Bytes file = Contents(100);
  fs::create_symlink(dir.WriteFile("real.pal", file), dir / "link.pal");
  Load(dir / "link.pal");
  EXPECT_EQ(TableBytes(image), Loaded(Sentinel(), file));
}

// A writer waits on the FIFO with bytes to give: had LoadPalette opened it,
// the writer would have met it and the table would hold the writer's bytes.
TEST_F(PaletteLoading, AFifoIsNeverOpenedSoLoadingReturnsAtOnce) {
  // Writing to a FIFO whose reader has gone raises SIGPIPE, which by default ends the whole test
  // process. Ignored, it turns into a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  const fs::path fifo = dir.MakeFifo("pipe.pal");
  const Bytes offered = Contents(kTableBytes);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for a reader
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fd, offered.data(), offered.size());
    ::close(fd);
  });
  Load(fifo);
  // Meet the writer ourselves so that it ends.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reader is closed only after the join, so a writer that reaches its open late still finds
  // one. Its 1024 bytes fit into the pipe's buffer, so nobody has to read them.
  writer.join();
  ::close(reader);

  EXPECT_EQ(image.PalFileName, fifo.string());
  EXPECT_EQ(TableBytes(image), Sentinel());
}

TEST_F(PaletteLoading, ACancelledDialogKeepsTheNameAndTheTable) {
  const fs::path first = dir.WriteFile("first.pal", Contents(kTableBytes));
  Load(first);
  // By now the table holds the first file's bytes, so the cancel is checked against a loaded
  // palette and not the sentinel.
  const Bytes before = TableBytes(image);
  answers.Cancel();
  image.LoadPalette();
  EXPECT_EQ(image.PalFileName, first.string());
  EXPECT_EQ(TableBytes(image), before);
}

TEST_F(PaletteLoading, TheShownColoursChangeOnlyOnceThePaletteIsAssigned) {
  constexpr int kIndex = 5;
  image.PalTable[kIndex] = {10, 20, 30, 0};
  auto show = [&] {
    image.AssignPalette(0);
    image.ResizeBmp(0, 8, 2);
    // 8 by 2 pixels at one byte each make 16 bytes; a width of 8 is a multiple of four, so the
    // rows need no padding between them.
    std::memset(image.ScanTable[0][0], kIndex, 16);
    image.Canvas->Draw(0, 0, image.Bmp[0]);
  };
  show();
  ASSERT_EQ(image.PicturePixel(3, 1), (TRgb{10, 20, 30}));

  Bytes file(kTableBytes, 0);
  // Entry 5 starts at byte 20, so bytes 20, 21 and 22 are its red, green and blue.
  file[4 * kIndex] = 200, file[4 * kIndex + 1] = 100, file[4 * kIndex + 2] = 50;
  Load(dir.WriteFile("other.pal", file));
  // Drawn again without assigning: the bitmap still uses the palette installed by the first show,
  // so the pixels keep 10, 20, 30.
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  EXPECT_EQ(image.PicturePixel(3, 1), (TRgb{10, 20, 30})) << "LoadPalette alone shows nothing new";
  EXPECT_EQ(image.Bmp[0]->PixelColor(3, 1), (TRgb{10, 20, 30}));

  // This time AssignPalette hands the loaded table to the bitmap before it is drawn.
  show();
  EXPECT_EQ(image.PicturePixel(3, 1), (TRgb{200, 100, 50}));
}

}  // namespace
