/*
 * Turns the text of a memcheck log into leak records with their stacks, then picks out those that
 * touch the program's own code. Parsing is one pass that strips each line's prefix and carries a
 * single piece of state, the record still collecting frames. The filter works only on the parsed
 * result, testing frames by path or by function name.
 */
#include "tests/load/MemcheckLog.h"

#include <regex>

namespace load {

namespace {

// Every line memcheck writes starts with "==PID== "; the rest is the message.
std::optional<std::string> Message(std::string_view line) {
  static const std::regex prefix(R"(^==\d+== ?)");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(line.begin(), line.end(), match, prefix)) return std::nullopt;
  return std::string(line.substr(static_cast<std::size_t>(match.length(0))));
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final newline adds no empty line, while blank lines inside the text are kept. The views
  // point into the caller's buffer.
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : text.substr(first);
}

}  // namespace

MemcheckLog ParseMemcheckLog(std::string_view text) {
  static const std::regex leakHeader(R"(are (definitely|indirectly|possibly) lost in loss record)");
  static const std::regex errorSummary(R"(^ERROR SUMMARY: (\d+) errors)");
  MemcheckLog log;
  LeakRecord* open = nullptr;  // the record whose stack is being read
  for (std::string_view line : Lines(text)) {
    const auto message = Message(line);
    if (!message) continue;  // --gen-suppressions blocks and other unprefixed lines
    const std::string body = Trimmed(*message);
    std::smatch match;
    // With no record open, as in the stack of a memory error, frame lines fall through and are
    // dropped.
    if (open && (body.starts_with("at ") || body.starts_with("by "))) {
      open->frames.push_back(body);
      continue;
    }
    // Any other prefixed message ends the stack, even an empty one; unprefixed lines were skipped
    // above and leave it open.
    open = nullptr;
    if (std::regex_search(body, match, leakHeader)) {
      log.leaks.push_back({match[1], body, {}});
      // Taken afresh after each push_back, since growing the vector may move the records.
      open = &log.leaks.back();
    } else if (std::regex_search(body, match, errorSummary)) {
      log.errors = std::stoi(match[1]);
    } else if (body.starts_with("LEAK SUMMARY:") || body.starts_with("All heap blocks were freed")) {
      log.leakCheckDone = true;
    }
  }
  return log;
}

bool IsOwnFrame(const std::string& frame, const std::vector<std::string>& ownPaths) {
  for (const std::string& path : ownPaths)
    if (frame.find(path) != std::string::npos) return true;
  // The character before a name must not be part of an identifier, so XDrawLine does not count as
  // Draw.
  static const std::regex ownFunction(R"((^|[^A-Za-z0-9_])(T[A-Z][A-Za-z0-9_]*::|Draw[A-Z][A-Za-z0-9_]*\(|Psimu3))");
  return std::regex_search(frame, ownFunction);
}

std::vector<LeakRecord> OwnCodeLeaks(const MemcheckLog& log, const std::vector<std::string>& ownPaths) {
  std::vector<LeakRecord> own;
  for (const LeakRecord& record : log.leaks) {
    if (record.kind == "possibly") continue;
    for (const std::string& frame : record.frames) {
      if (IsOwnFrame(frame, ownPaths)) {
        own.push_back(record);
        // One own frame is enough; going on would add the record again for each further match.
        break;
      }
    }
  }
  return own;
}

std::string Describe(const LeakRecord& record) {
  std::string text = record.header;
  for (const std::string& frame : record.frames) text += "\n   " + frame;
  return text;
}

}  // namespace load
