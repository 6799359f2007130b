/*
 * Turns palette bytes into files and into the hex text the probe prints, starts the probe, and
 * splits its output into a map, so that a test can compare what it wrote with what the dialog
 * loaded.
 */
#include "tests/gui_extras/PaletteDialogProbe.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace palette_dialog {

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

guitest::ChildProcess StartProbe(const guitest::XServer& server, const fs::path& start) {
  // FLTK's chooser keeps its settings under HOME: give it one of its own.
  return server.launch(PALETTE_DIALOG_PROGRAM, {start.string()}, {{"HOME", (server.scratchDir() / "home").string()}});
}

std::map<std::string, std::string> Report(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  // A line splits at its first '=', so a value may hold more of them; a line without one is
  // dropped, and a repeated key keeps its last value.
  for (std::string line; std::getline(lines, line);)
    if (auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  return values;
}

}  // namespace palette_dialog
