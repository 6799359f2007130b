#pragma once
// What the kernel says about a running process: its resident memory now and at
// its peak, and the processor time it has used so far.

#include <sys/types.h>

#include <chrono>

namespace load {

struct ResidentMemory {
  long rssKiB = 0;   // VmRSS: resident now
  long peakKiB = 0;  // VmHWM: the most it has been resident since it started
};

// Reads /proc/<pid>/status; throws guitest::HarnessError if the process is gone.
ResidentMemory ReadResidentMemory(pid_t pid);

// User plus system time of the process so far, from /proc/<pid>/stat.
std::chrono::milliseconds ProcessorTime(pid_t pid);

}  // namespace load
