#pragma once
// Platform-internal: the picture of a TImage. Where it shows an indexed bitmap
// it keeps the bitmap's indices and palette, which is all the server's copy
// needs; its 24-bit RGB pixels are built only when something reads them.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ChunkMask.h"
#include "platform/Graphics.h"

class TImagePicture : public TCanvasSurface {
 public:
  TImagePicture(int width, int height, TRgb background);

  // Copies the bitmap in at (x, y); what falls outside the picture is cut off.
  // An indexed bitmap is kept as its indices and palette; showing the same
  // bitmap at the same place again copies only the chunks whose indices
  // changed since (a run redraws a mostly unchanged plot).
  void DrawBitmap(int x, int y, const TBitmap& bitmap) override;
  // Text as on a form's canvas (face, size, angle, brush), cut off at the
  // picture's edges. Needs the display: the glyphs come from its fonts.
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The picture as RGB, three bytes a pixel, built or brought up to date here.
  const std::uint8_t* Pixels() const;
  TRgb Pixel(int x, int y) const;

  // The part of the picture that shows an indexed bitmap: picture columns
  // [left, right) of rows [top, bottom), as indices into `colours` (each the
  // three bytes R, G, B of a word), `stride` indices a row.
  struct TIndexedArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    const std::uint8_t* indices = nullptr;
    int stride = 0;
    const std::array<std::uint32_t, 256>* colours = nullptr;
    bool Holds(int row) const { return row >= top && row < bottom; }
    const std::uint8_t* At(int x, int row) const {
      return indices + static_cast<std::size_t>(row - top) * stride + (x - left);
    }
  };
  std::optional<TIndexedArea> IndexedArea() const;

  // What changed since the last ForgetChanges, kept per row in chunks of
  // kChunk pixels (a new curve changes a few scattered chunks of most rows).
  static constexpr int kChunk = TChunkMask::kChunk;
  // Columns [left, right) of a row; empty when left >= right.
  struct TRowSpan {
    int left = 0, right = 0;
  };
  bool Changed() const { return changed_.Any(); }
  // From the first to the last changed column of the row; empty when none.
  TRowSpan ChangedSpan(int row) const;
  // The smallest box holding what changed in rows [top, bottom).
  TChunkMask::TBox ChangedBox(int top, int bottom) const { return changed_.BoxOfRows(top, bottom); }
  // Calls visit(left, right) for every run of changed chunks of the row, left
  // to right, cut off at the picture's width.
  template <class Visit>
  void ForEachChangedRun(int row, Visit visit) const {
    changed_.ForEachRun(row, visit);
  }
  void ForgetChanges() { changed_.Clear(); }

 private:
  // The indexed bitmap the picture shows, as the last DrawBitmap left it.
  struct TIndexed {
    const TBitmap* bitmap = nullptr;
    int x = 0, y = 0, width = 0, height = 0;       // the bitmap's place and size
    int left = 0, top = 0, right = 0, bottom = 0;  // the part of it inside the picture
    std::array<std::uint32_t, 256> colours{};
    std::vector<std::uint8_t> indices;  // rows of that part, top first
  };
  bool SameAsShown(int x, int y, const TBitmap& bitmap, const std::array<std::uint32_t, 256>& colours) const;
  void ShowIndexed(int x, int y, const TBitmap& bitmap, const std::array<std::uint32_t, 256>& colours);
  void UpdateIndexed(const TBitmap& bitmap);
  void ShowRgb(int x, int y, const TBitmap& bitmap);
  // Makes the RGB pixels the whole truth, for drawing that writes them directly.
  void DropIndexed();
  // Notes a change of the columns, or of the chunks from `first` on that `chunks` has bits for.
  void Touch(int row, int left, int right);
  void TouchChunks(int row, int first, std::uint8_t chunks);
  // Builds columns [left, right) of the row's RGB pixels from the indices.
  void ConvertArea(const TIndexedArea& area, int row, int left, int right) const;
  // Copies the area from the current off-screen buffer into the picture.
  void ReadBack(int x, int y, int width, int height);

  int width_, height_;
  TRgb background_;
  std::optional<TIndexed> indexed_;
  TChunkMask changed_;
  // Built on first use; from then on, where the indexed bitmap lies, valid
  // except in the chunks of rgbStale_.
  mutable std::vector<std::uint8_t> rgb_;
  mutable TChunkMask rgbStale_;
};
