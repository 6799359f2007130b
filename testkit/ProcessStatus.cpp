/*
 * Reads a process's text files under /proc and parses memory sizes and processor time out of them.
 * A file that cannot be opened or a missing status field ends in a HarnessError.
 */
#include "testkit/ProcessStatus.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "testkit/harness/HarnessError.h"

namespace load {

namespace {

std::string ReadProcFile(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  std::ifstream in(path);
  if (!in) throw guitest::HarnessError("cannot read " + path + ": the process is gone");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of a "Name:   1234 kB" line of /proc/<pid>/status.
long KiBField(const std::string& status, const std::string& name) {
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    // Requiring the colon right after the name rejects longer names with the same beginning; stol
    // then skips the padding and stops before the unit.
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
      return std::stol(line.substr(name.size() + 1));
  }
  throw guitest::HarnessError("no " + name + " line in /proc/<pid>/status");
}

}  // namespace

ResidentMemory ReadResidentMemory(pid_t pid) {
  const std::string status = ReadProcFile(pid, "status");
  return {KiBField(status, "VmRSS"), KiBField(status, "VmHWM")};
}

std::chrono::milliseconds ProcessorTime(pid_t pid) {
  const std::string stat = ReadProcFile(pid, "stat");
  // The command name in parentheses may hold spaces: fields are counted after its closing one.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // Numbering starts at 3 because the process id and the command name were cut off.
  for (int number = 3; fields >> field && number <= 15; ++number)
    if (number == 14 || number == 15) ticks += std::stol(field);  // utime, stime
  // Multiplying before the integer division keeps fractions of a second: at 100 ticks a second,
  // 250 ticks give 2500 ms.
  return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

}  // namespace load
