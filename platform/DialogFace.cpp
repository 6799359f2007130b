#include "platform/DialogFace.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <array>
#include <deque>

namespace {

// The sans face every install of the program has: fonts-liberation ships it.
constexpr const char* kProgramSansFamily = "Liberation Sans";

}  // namespace

bool FamilyIsMonospaced(FcConfig* config, const std::string& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return false;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  int spacing = FC_PROPORTIONAL;
  const bool monospaced =
      match && FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return monospaced;
}

std::string DialogSansFamily(FcConfig* config) {
  return FamilyIsMonospaced(config, "sans") ? kProgramSansFamily : "sans";
}

void UseProportionalDialogFace(FcConfig* config) {
  const std::string family = DialogSansFamily(config);
  if (family == "sans") return;  // FLTK's own names stay, and with them every picture.
  // FLTK keeps the pointers and reads the leading style code (space, B, I, P).
  static std::deque<std::string> names;
  const std::array<std::pair<Fl_Font, char>, 4> faces = {
      {{FL_HELVETICA, ' '}, {FL_HELVETICA_BOLD, 'B'}, {FL_HELVETICA_ITALIC, 'I'}, {FL_HELVETICA_BOLD_ITALIC, 'P'}}};
  for (const auto& [font, code] : faces) {
    names.push_back(code + family);
    Fl::set_font(font, names.back().c_str());
  }
}
