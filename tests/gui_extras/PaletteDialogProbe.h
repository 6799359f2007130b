#pragma once
// What the open-file dialog tests share: palette files written below the
// folder the probe program starts in, the probe started there, and its report
// read back.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testkit/harness/GuiHarness.h"

namespace palette_dialog {

// Lower-case hex, two digits a byte, as the probe prints its palette table.
std::string Hex(const std::vector<unsigned char>& bytes);

// Writes `bytes` to `path`, making its folders first.
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// Starts the probe in `start`; its dialog opens there.
guitest::ChildProcess StartProbe(const guitest::XServer& server, const std::filesystem::path& start);

// "Key=value" lines of the probe's output.
std::map<std::string, std::string> Report(const std::string& text);

}  // namespace palette_dialog
