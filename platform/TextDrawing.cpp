#include "platform/TextDrawing.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FltkSupport.h"

namespace {

// Left edge of every character. A fixed-pitch face puts each character in a
// cell of one width, so lines printed at one point line up cell for cell.
std::vector<int> CharacterPositions(const std::vector<std::string>& glyphs, int x) {
  const double digit = fl_width("0", 1);
  const bool fixedPitch = fl_width("i", 1) == fl_width("W", 1);
  std::vector<int> left;
  double pen = x;
  for (const std::string& g : glyphs) {
    left.push_back(static_cast<int>(std::lround(pen)));
    pen += fixedPitch ? digit : fl_width(g.c_str(), static_cast<int>(g.size()));
  }
  left.push_back(static_cast<int>(std::lround(pen)));
  return left;
}

// Text at an angle, as the system draws it: (x, y) is the top-left corner of
// the text's box before the turn, and the box turns about it. FLTK's angled
// strings come out backwards, so the glyphs go one by one along the baseline.
struct TRotatedText {
  int degrees;
  double dx, dy;  // along the baseline, one pixel
  double ux, uy;  // from the baseline towards the glyphs' tops, one pixel
};

TRotatedText RotationOf(const TFont& font) {
  const int degrees = static_cast<int>(std::lround(font.Orientation / 10.0));
  const double radians = degrees * (3.14159265358979323846 / 180.0);
  const double c = std::cos(radians), s = std::sin(radians);
  return {degrees, c, -s, -s, -c};  // screen y grows downwards
}

// The box's corners: top-left, top-right, bottom-right, bottom-left before the turn.
std::vector<std::pair<int, int>> BoxCorners(const TRotatedText& r, int x, int y, int width, int height) {
  std::vector<std::pair<int, int>> corners;
  for (auto [along, down] : {std::pair{0, 0}, {width, 0}, {width, height}, {0, height}})
    corners.emplace_back(static_cast<int>(std::lround(x + along * r.dx - down * r.ux)),
                         static_cast<int>(std::lround(y + along * r.dy - down * r.uy)));
  return corners;
}

// Draws the turned text and returns the area it may have touched.
TTextArea DrawRotated(int x, int y, const std::vector<std::string>& glyphs, const TFont& font, const TBrush& brush) {
  const TRotatedText r = RotationOf(font);
  const int height = fl_height(), ascent = fl_height() - fl_descent();
  const std::vector<int> along = CharacterPositions(glyphs, 0);
  const auto corners = BoxCorners(r, x, y, along.back(), height);
  if (brush.Style == bsSolid) {
    fl_color(ToFlColor(brush.Color));
    fl_polygon(corners[0].first, corners[0].second, corners[1].first, corners[1].second, corners[2].first,
               corners[2].second, corners[3].first, corners[3].second);
  }
  fl_color(ToFlColor(font.Color));
  const double baseX = x - ascent * r.ux, baseY = y - ascent * r.uy;
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    fl_draw(r.degrees, glyphs[i].c_str(), static_cast<int>(glyphs[i].size()),
            static_cast<int>(std::lround(baseX + along[i] * r.dx)),
            static_cast<int>(std::lround(baseY + along[i] * r.dy)));
  // Glyphs may reach a little past their box: damage a pixel-wide margin too.
  int left = corners[0].first, right = left, top = corners[0].second, bottom = top;
  for (auto [cx, cy] : corners) {
    left = std::min(left, cx), right = std::max(right, cx);
    top = std::min(top, cy), bottom = std::max(bottom, cy);
  }
  return {left - 1, top - 1, right - left + 3, bottom - top + 3};
}

// Where one character's glyph sits against the pen: how far the pen moves, and
// the columns its ink covers.
struct TGlyphMetrics {
  int advance = 0;
  int inkLeft = 0, inkWidth = 0;
};

// Draws the unturned glyphs at their left edges, as few strings as give the
// same pixels as one glyph at a time: a string places each glyph where the
// last one's advance ends, and the server sums a string's glyph coverages
// before blending, so a run goes on only while the next glyph lands on its
// own left edge and its ink meets none of the run's.
void DrawGlyphRuns(const AnsiString& text, const std::vector<std::string>& glyphs, const std::vector<int>& left,
                   int baseline) {
  std::array<std::optional<TGlyphMetrics>, 256> measured;
  auto metrics = [&](std::size_t i) -> const TGlyphMetrics& {
    std::optional<TGlyphMetrics>& m = measured[static_cast<unsigned char>(text[i])];
    if (!m) {
      const std::string& g = glyphs[i];
      int dx, dy, w, h;
      fl_text_extents(g.c_str(), static_cast<int>(g.size()), dx, dy, w, h);
      m = TGlyphMetrics{static_cast<int>(std::lround(fl_width(g.c_str(), static_cast<int>(g.size())))), dx, w};
    }
    return *m;
  };
  std::size_t first = 0;
  while (first < glyphs.size()) {
    std::string run = glyphs[first];
    int inkRight = left[first] + metrics(first).inkLeft + metrics(first).inkWidth;
    std::size_t next = first + 1;
    for (; next < glyphs.size(); ++next) {
      const TGlyphMetrics& previous = metrics(next - 1);
      const TGlyphMetrics& glyph = metrics(next);
      const bool inPlace = left[next - 1] + previous.advance == left[next];
      const bool inkApart = glyph.inkWidth <= 0 || inkRight <= left[next] + glyph.inkLeft;
      if (!inPlace || !inkApart) break;
      run += glyphs[next];
      if (glyph.inkWidth > 0) inkRight = std::max(inkRight, left[next] + glyph.inkLeft + glyph.inkWidth);
    }
    fl_draw(run.c_str(), static_cast<int>(run.size()), left[first], baseline);
    first = next;
  }
}

}  // namespace

TTextArea DrawCanvasText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush, int scale) {
  std::vector<std::string> glyphs;
  for (char ch : text) glyphs.push_back(AnsiToUtf8(AnsiString(1, ch)));
  fl_font(FontFor(font), font.PixelSize() * scale);
  if (font.Orientation % 3600 != 0) return DrawRotated(x, y, glyphs, font, brush);
  const int height = fl_height(), ascent = fl_height() - fl_descent();
  std::vector<int> left = CharacterPositions(glyphs, x);
  const int width = left.back() - x;
  if (brush.Style == bsSolid) {
    fl_color(ToFlColor(brush.Color));
    fl_rectf(x, y, width, height);
  }
  fl_color(ToFlColor(font.Color));
  DrawGlyphRuns(text, glyphs, left, y + ascent);
  return {x, y, width, height};
}
