// The dialogs' face is proportional whatever fonts the machine has: with only
// the program's fonts (fonts-liberation), fontconfig turns FLTK's "sans" into
// Liberation Mono, and the dialogs must get Liberation Sans instead; where
// "sans" is already proportional, FLTK's faces are left as they are.

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DialogFace.h"

namespace {

const char* const kLiberation = "/usr/share/fonts/truetype/liberation";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr std::array<Fl_Font, 4> kSansFaces = {FL_HELVETICA, FL_HELVETICA_BOLD, FL_HELVETICA_ITALIC,
                                               FL_HELVETICA_BOLD_ITALIC};

// The system's fontconfig rules over only the given font folders, with a cache
// of its own; FLTK's sans faces are put back afterwards.
class DialogFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kSansFaces.size(); ++i) savedNames_[i] = Fl::get_font(kSansFaces[i]);
    cache_ = std::filesystem::temp_directory_path() / ("dialog-face-test-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    if (config_) FcConfigDestroy(config_);
    for (std::size_t i = 0; i < kSansFaces.size(); ++i) Fl::set_font(kSansFaces[i], savedNames_[i]);
    std::filesystem::remove_all(cache_);
  }
  FcConfig* ConfigWith(const std::vector<std::string>& folders) {
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>";
    for (const auto& folder : folders) xml += "<dir>" + folder + "</dir>";
    xml += "<cachedir>" + cache_.string() + "</cachedir>";
    xml += "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include></fontconfig>";
    config_ = FcConfigCreate();
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config_));
    return config_;
  }
  // The family FLTK now asks for as its plain sans face, without the style code.
  static std::string FltkSansFamily() { return std::string(Fl::get_font(FL_HELVETICA)).substr(1); }

 private:
  std::array<const char*, 4> savedNames_{};
  std::filesystem::path cache_;
  FcConfig* config_ = nullptr;
};

TEST_F(DialogFaceTest, OnlyTheProgramsFontsGiveLiberationSans) {
  if (!std::filesystem::is_directory(kLiberation)) GTEST_SKIP() << "fonts-liberation is not installed";
  FcConfig* config = ConfigWith({kLiberation});
  ASSERT_TRUE(FamilyIsMonospaced(config, "sans")) << "the fault this guards against no longer shows here";
  EXPECT_EQ(DialogSansFamily(config), "Liberation Sans");
  UseProportionalDialogFace(config);
  EXPECT_EQ(FltkSansFamily(), "Liberation Sans");
  EXPECT_FALSE(FamilyIsMonospaced(config, FltkSansFamily()));
  const std::array<char, 4> codes = {' ', 'B', 'I', 'P'};
  for (std::size_t i = 0; i < kSansFaces.size(); ++i)
    EXPECT_EQ(std::string(Fl::get_font(kSansFaces[i])), codes[i] + std::string("Liberation Sans"));
}

TEST_F(DialogFaceTest, AProportionalSansIsLeftAsItIs) {
  if (!std::filesystem::is_directory(kLiberation) || !std::filesystem::is_directory(kDejaVu))
    GTEST_SKIP() << "needs fonts-liberation and fonts-dejavu-core";
  FcConfig* config = ConfigWith({kLiberation, kDejaVu});
  ASSERT_FALSE(FamilyIsMonospaced(config, "sans"));
  const std::string before = Fl::get_font(FL_HELVETICA);
  UseProportionalDialogFace(config);
  EXPECT_EQ(DialogSansFamily(config), "sans");
  EXPECT_EQ(std::string(Fl::get_font(FL_HELVETICA)), before);
}

TEST_F(DialogFaceTest, MonospacedFamiliesAreToldApart) {
  if (!std::filesystem::is_directory(kLiberation)) GTEST_SKIP() << "fonts-liberation is not installed";
  FcConfig* config = ConfigWith({kLiberation});
  EXPECT_TRUE(FamilyIsMonospaced(config, "Liberation Mono"));
  EXPECT_TRUE(FamilyIsMonospaced(config, "monospace"));
  EXPECT_FALSE(FamilyIsMonospaced(config, "Liberation Sans"));
  EXPECT_FALSE(FamilyIsMonospaced(config, "Liberation Serif"));
}

}  // namespace
