#include "platform/FltkSupport.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

#include "platform/DialogFace.h"
#include "platform/NoDisplayMessage.h"
#include "platform/SelectionRequestorErrors.h"

Fl_Color ToFlColor(TColor color) {
  TRgb rgb = ColorToRGB(color);
  return fl_rgb_color(rgb.r, rgb.g, rgb.b);
}

namespace {

// Faces the desktop has no alias for, mapped to metric-compatible ones (the
// way the system's font substitution table does it).
AnsiString SubstituteFace(const AnsiString& name) {
  if (name == "MS Sans Serif" || name == "MS Shell Dlg") return "Liberation Sans";
  return name;
}

// True when fontconfig resolves `family` to a font file.
bool FaceHasFile(const AnsiString& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* path = nullptr;
  const bool found = match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path && *path;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

bool ProgramFontsAvailable() {
  if (!FcInit()) return false;
  for (const char* face : {"Courier New", "MS Sans Serif"})
    if (!FaceHasFile(SubstituteFace(face))) return false;
  return true;
}

Fl_Font FontFor(const TFont& font) {
  // FLTK reads a leading B, I or P of a name as a style code, so every name we
  // register starts with its style code, a space meaning plain.
  static std::map<std::pair<AnsiString, unsigned>, Fl_Font> registered;
  static Fl_Font next = FL_FREE_FONT;
  unsigned style = font.Style & (fsBold | fsItalic);
  auto key = std::make_pair(font.Name, style);
  auto found = registered.find(key);
  if (found != registered.end()) return found->second;
  char code = style == (fsBold | fsItalic) ? 'P' : style == fsBold ? 'B' : style == fsItalic ? 'I' : ' ';
  // FLTK keeps the pointer: the names live as long as the process.
  static std::deque<std::string> names;
  names.push_back(code + SubstituteFace(font.Name));
  Fl::set_font(next, names.back().c_str());
  registered.emplace(key, next);
  return next++;
}

bool IsUtf8(const std::string& text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    const unsigned char lead = *at++;
    if (lead < 0x80) continue;
    // The continuation bytes a lead byte needs, and the range its first one must lie in.
    int more;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
      more = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
      more = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return false;
    if (end - at < more || *at < low || *at > high) return false;
    for (++at, --more; more > 0; --more, ++at)
      if ((*at & 0xC0) != 0x80) return false;
  }
  return true;
}

std::string AnsiToUtf8(const AnsiString& text) {
  if (IsUtf8(text)) return text;
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

namespace {

// Text is drawn without anti-aliasing, as on the classic desktop the program
// was designed for: printing a glyph twice into its cell (the bar line and the
// digit line) must look like printing it once, and no glyph may bleed past
// its cell into a neighbour.
void UseCrispGlyphs() {
  static const char rule[] =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
      "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit></match>"
      "</fontconfig>";
  FcInit();
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rule), FcTrue);
}

}  // namespace

void EnsureDisplay() {
  if (fl_display) return;
  // Opened here rather than by FLTK, whose failure is a bare "Can't open display".
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage(program_invocation_name, std::getenv("DISPLAY")).c_str());
    std::exit(1);
  }
  UseCrispGlyphs();
  fl_open_display(display);
  IgnoreSelectionRequestorErrors();
  UseProportionalDialogFace(nullptr);
}
