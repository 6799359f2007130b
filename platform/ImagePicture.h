#pragma once
// Platform-internal: the picture of a TImage, a 24-bit RGB bitmap in memory.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

class TImagePicture : public TCanvasSurface {
 public:
  TImagePicture(int width, int height, TRgb background);

  // Copies the bitmap in at (x, y), every colour index converted through the
  // bitmap's installed palette; what falls outside the picture is cut off.
  // Drawing the same bitmap at the same place again converts only the pixels
  // whose index changed since (a run redraws a mostly unchanged plot).
  void DrawBitmap(int x, int y, const TBitmap& bitmap) override;
  // Text as on a form's canvas (face, size, angle, brush), cut off at the
  // picture's edges. Needs the display: the glyphs come from its fonts.
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint8_t* Pixels() const { return rgb_.data(); }
  TRgb Pixel(int x, int y) const;

  // What changed since the last ForgetChanges, kept per row in chunks of
  // kChunk pixels (a new curve changes a few scattered chunks of most rows).
  static constexpr int kChunk = 8;
  // Columns [left, right) of a row; empty when left >= right.
  struct TRowSpan {
    int left = 0, right = 0;
  };
  bool Changed() const { return changed_; }
  // From the first to the last changed column of the row; empty when none.
  TRowSpan ChangedSpan(int row) const;
  // Calls visit(left, right) for every run of changed chunks of the row, left
  // to right, cut off at the picture's width.
  template <class Visit>
  void ForEachChangedRun(int row, Visit visit) const {
    const int chunks = (width_ + kChunk - 1) / kChunk;
    for (int start = NextChunk(row, 0, true); start < chunks;) {
      const int end = NextChunk(row, start, false);
      visit(start * kChunk, std::min(end * kChunk, width_));
      start = NextChunk(row, end, true);
    }
  }
  void ForgetChanges();

 private:
  // What the last indexed DrawBitmap converted, to convert only changes next time.
  struct TConverted {
    const TBitmap* bitmap = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    std::array<std::uint32_t, 256> colours{};
    std::vector<std::uint8_t> indices;  // rows of the drawn region, top first
  };
  // Copies the area from the current off-screen buffer into the picture.
  void ReadBack(int x, int y, int width, int height);
  bool SameAsConverted(int x, int y, const TBitmap& bitmap, const std::array<std::uint32_t, 256>& colours) const;

  int width_, height_;
  std::vector<std::uint8_t> rgb_;
  TConverted converted_;
  int wordsPerRow_;
  std::vector<std::uint64_t> changedChunks_;  // a bit per chunk, wordsPerRow_ words a row
  bool changed_ = false;

  void NoteChange(int row, int left, int right);
  // The first chunk at or after `from` whose bit is `set`; the row's chunk count when none.
  int NextChunk(int row, int from, bool set) const;
};
