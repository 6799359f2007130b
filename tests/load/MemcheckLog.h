#pragma once
// Reads the log valgrind's memcheck writes (--log-file): the error count of
// its summary and every leak record with its allocation stack, so a test can
// tell leaks of the program's own code from those of the system's libraries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace load {

struct LeakRecord {
  std::string kind;                 // "definitely", "indirectly" or "possibly"
  std::string header;               // "288 (256 direct, 32 indirect) bytes in 1 blocks are ..."
  std::vector<std::string> frames;  // "at 0x...: malloc (in ...)", "by 0x...: main (in ...)"
};

struct MemcheckLog {
  std::optional<int> errors;   // from "ERROR SUMMARY: N errors"; empty if the run never ended
  bool leakCheckDone = false;  // a "LEAK SUMMARY" or "All heap blocks were freed" was written
  std::vector<LeakRecord> leaks;
};

MemcheckLog ParseMemcheckLog(std::string_view text);

// True when the frame is the program's own code: in one of `ownPaths` (its
// executable, its source tree) or a function of its own classes and drawing
// routines (TForm1::, TXImage3::, Draw..., Psimu3).
bool IsOwnFrame(const std::string& frame, const std::vector<std::string>& ownPaths);

// The definitely and indirectly lost records whose stack reaches the program's own code.
std::vector<LeakRecord> OwnCodeLeaks(const MemcheckLog& log, const std::vector<std::string>& ownPaths);

// A record as valgrind printed it, for a failure message.
std::string Describe(const LeakRecord& record);

}  // namespace load
