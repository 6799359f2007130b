// The incremental conversion of an indexed bitmap into a picture against its
// slow twin: after every show, the picture must equal what a fresh picture
// converting the whole bitmap at once shows, and every colour must be the one
// the palette gives the pixel's index. Random bitmap widths (most not a
// multiple of 8, some beyond a 64-pixel block), placements partly or wholly
// outside the picture, scattered pixel edits and runs of edits, new palettes,
// resizes and a second bitmap shown in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/ImagePicture.h"

namespace {

using Random = std::mt19937;

int Uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

struct Placement {
  int x, y;
};

// A bitmap with a palette of its own and the palette's entries, kept to work out colours by definition.
class IndexedBitmap {
 public:
  IndexedBitmap(Random& random, int width, int height) {
    bitmap_.PixelFormat = pf8bit;
    bitmap_.Width = width;
    bitmap_.Height = height;
    NewPalette(random);
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x) bitmap_.ScanLine[row][x] = static_cast<std::uint8_t>(Uniform(random, 0, 255));
  }

  // Some palettes are shorter than 256 entries: indices past their end show black.
  void NewPalette(Random& random) {
    log_.palVersion = 0x300;
    log_.palNumEntries = static_cast<WORD>(Uniform(random, 0, 3) == 0 ? Uniform(random, 1, 255) : 256);
    for (PALETTEENTRY& entry : log_.palPalEntry)
      entry = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    Install();
  }
  // A new palette handle with the same colours.
  void Install() { bitmap_.Palette = CreatePalette(&log_); }
  // One entry changed: a single colour of the shown picture changes.
  void ChangeOneEntry(Random& random) {
    log_.palPalEntry[Uniform(random, 0, log_.palNumEntries - 1)].peGreen ^= 0x40;
    Install();
  }

  TRgb ColourOf(std::uint8_t index) const {
    if (index >= log_.palNumEntries) return {0, 0, 0};
    const PALETTEENTRY& entry = log_.palPalEntry[index];
    return {entry.peRed, entry.peGreen, entry.peBlue};
  }

  // Pixel edits of the kinds a run makes: scattered points (from a few indices,
  // so that a later edit often sets a pixel back to what it showed before) and
  // horizontal runs.
  void Edit(Random& random) {
    const int width = bitmap_.Width, height = bitmap_.Height;
    if (Uniform(random, 0, 1) == 0) {
      for (int n = Uniform(random, 1, 12); n > 0; --n)
        bitmap_.ScanLine[Uniform(random, 0, height - 1)][Uniform(random, 0, width - 1)] =
            static_cast<std::uint8_t>(Uniform(random, 0, 3));
      return;
    }
    std::uint8_t* row = bitmap_.ScanLine[Uniform(random, 0, height - 1)];
    const int from = Uniform(random, 0, width - 1), to = Uniform(random, from, width - 1);
    std::fill(row + from, row + to + 1, static_cast<std::uint8_t>(Uniform(random, 0, 255)));
  }

  void Resize(Random& random) {
    bitmap_.Width = RandomWidth(random);
    bitmap_.Height = Uniform(random, 1, 24);
  }

  static int RandomWidth(Random& random) {
    return Uniform(random, 0, 2) == 0 ? Uniform(random, 65, 210) : Uniform(random, 1, 64);
  }

  const TBitmap& Bitmap() const { return bitmap_; }
  int Width() const { return bitmap_.Width; }
  int Height() const { return bitmap_.Height; }
  std::uint8_t Index(int x, int row) const { return bitmap_.ScanLine[row][x]; }

 private:
  TBitmap bitmap_;
  LOGPALETTE log_{};
};

// Anywhere from wholly left of or above the picture to wholly right of or below it.
Placement RandomPlacement(Random& random, const IndexedBitmap& bitmap, const TImagePicture& picture) {
  return {Uniform(random, -bitmap.Width() - 2, picture.Width() + 2),
          Uniform(random, -bitmap.Height() - 2, picture.Height() + 2)};
}

bool InsideShown(const IndexedBitmap& bitmap, Placement at, int x, int y) {
  return x >= at.x && x < at.x + bitmap.Width() && y >= at.y && y < at.y + bitmap.Height();
}

// Differences after a show of `bitmap` at `at` on `picture`, which showed `before` until then:
// inside the bitmap's place, against a fresh picture's full conversion and against the palette's
// colour of each index; outside it, against `before`. Returns the first few, described.
std::string Differences(const TImagePicture& picture, const std::vector<TRgb>& before, const IndexedBitmap& bitmap,
                        Placement at, TRgb background) {
  TImagePicture fresh(picture.Width(), picture.Height(), background);
  fresh.DrawBitmap(at.x, at.y, bitmap.Bitmap());
  std::ostringstream found;
  int count = 0;
  auto note = [&](int x, int y, const char* what) {
    if (++count <= 5) found << " (" << x << ", " << y << ") " << what << ";";
  };
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TRgb shown = picture.Pixel(x, y);
      if (!InsideShown(bitmap, at, x, y)) {
        if (shown != before[static_cast<std::size_t>(y) * picture.Width() + x])
          note(x, y, "changed outside the bitmap");
        continue;
      }
      if (shown != fresh.Pixel(x, y)) note(x, y, "differs from the full conversion");
      if (shown != bitmap.ColourOf(bitmap.Index(x - at.x, y - at.y))) note(x, y, "not the palette's colour");
    }
  return count == 0 ? std::string() : std::to_string(count) + " pixels:" + found.str();
}

std::vector<TRgb> PixelsOf(const TImagePicture& picture) {
  std::vector<TRgb> pixels;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Pixel(x, y));
  return pixels;
}

enum class Step { kEdit, kEditTwice, kNewPalette, kSameColoursNewHandle, kOneEntry, kMove, kResize, kOther, kReshow };

const char* Name(Step step) {
  static const char* const names[] = {"edit",      "edit twice", "new palette", "same colours, new handle",
                                      "one entry", "move",       "resize",      "other bitmap",
                                      "show again"};
  return names[static_cast<int>(step)];
}

}  // namespace

TEST(ImagePictureDifferential, IncrementalShowsEqualAFreshFullConversion) {
  constexpr int kTrials = 60, kStepsPerTrial = 40;
  for (unsigned seed = 1; seed <= kTrials; ++seed) {
    Random random(seed);
    const TRgb background{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                          static_cast<std::uint8_t>(random())};
    TImagePicture picture(Uniform(random, 1, 160), Uniform(random, 1, 30), background);
    IndexedBitmap first(random, IndexedBitmap::RandomWidth(random), Uniform(random, 1, 24));
    IndexedBitmap second(random, IndexedBitmap::RandomWidth(random), Uniform(random, 1, 24));
    IndexedBitmap* shown = &first;
    Placement at = RandomPlacement(random, first, picture);
    Placement otherAt = RandomPlacement(random, second, picture);

    for (int stepNumber = 0; stepNumber < kStepsPerTrial; ++stepNumber) {
      // The first show of each trial converts in full; the rest mostly edit between shows.
      const Step step = stepNumber == 0
                            ? Step::kReshow
                            : static_cast<Step>(std::discrete_distribution<int>({30, 10, 6, 4, 6, 5, 3, 5, 6})(random));
      switch (step) {
        case Step::kEdit: shown->Edit(random); break;
        case Step::kEditTwice:
          shown->Edit(random);
          shown->Edit(random);
          break;
        case Step::kNewPalette: shown->NewPalette(random); break;
        case Step::kSameColoursNewHandle: shown->Install(); break;
        case Step::kOneEntry: shown->ChangeOneEntry(random); break;
        case Step::kMove: at = RandomPlacement(random, *shown, picture); break;
        case Step::kResize: shown->Resize(random); break;
        case Step::kOther:
          std::swap(at, otherAt);
          shown = shown == &first ? &second : &first;
          break;
        case Step::kReshow: break;
      }
      const std::vector<TRgb> before = PixelsOf(picture);
      picture.DrawBitmap(at.x, at.y, shown->Bitmap());
      const std::string differences = Differences(picture, before, *shown, at, background);
      ASSERT_EQ(differences, "") << "seed " << seed << ", step " << stepNumber << " (" << Name(step) << "): picture "
                                 << picture.Width() << " x " << picture.Height() << ", bitmap " << shown->Width()
                                 << " x " << shown->Height() << " at (" << at.x << ", " << at.y << ")";
    }
  }
}
