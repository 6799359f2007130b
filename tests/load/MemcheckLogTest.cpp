// The memcheck log reader decides whether the memcheck test passes: a record
// it misses or a frame it misreads would let a leak of our own code through.

#include <gtest/gtest.h>

#include "tests/load/MemcheckLog.h"

namespace {

using load::IsOwnFrame;
using load::OwnCodeLeaks;
using load::ParseMemcheckLog;

// A plain substring of the frame text, so it covers the executable under /src/sim/build/app as
// well as any source path below that directory.
const std::vector<std::string> kOwnPaths = {"/src/sim"};

// Shaped as memcheck 3.19 writes it, with --gen-suppressions=all.
constexpr const char* kLog = R"(==77== Memcheck, a memory error detector
==77== Command: /src/sim/build/app/e2pr4sim
==77== 
==77== HEAP SUMMARY:
==77==     in use at exit: 3,618,295 bytes in 7,983 blocks
==77== 
==77== 288 (256 direct, 32 indirect) bytes in 1 blocks are definitely lost in loss record 490 of 712
==77==    at 0x48417B4: malloc (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)
==77==    by 0x4AF7431: ??? (in /usr/lib/x86_64-linux-gnu/libfontconfig.so.1.12.0)
==77==    by 0x4AEF737: FcInitLoadConfigAndFonts (in /usr/lib/x86_64-linux-gnu/libfontconfig.so.1.12.0)
==77==    by 0x1243A8: EnsureDisplay() (in /src/sim/build/app/e2pr4sim)
==77==    by 0x1108F1: main (in /src/sim/build/app/e2pr4sim)
==77== 
{
   <insert_a_suppression_name_here>
   Memcheck:Leak
   fun:malloc
}
==77== 40 bytes in 1 blocks are indirectly lost in loss record 12 of 712
==77==    at 0x48417B4: malloc (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)
==77==    by 0x49117BF: Fl_Font_Descriptor::Fl_Font_Descriptor(char const*, int, int) (in /usr/lib/x86_64-linux-gnu/libfltk.so.1.3)
==77==    by 0x4911A4F: ??? (in /usr/lib/x86_64-linux-gnu/libfltk.so.1.3)
==77== 
==77== 2,304 bytes in 1 blocks are possibly lost in loss record 640 of 712
==77==    at 0x48417B4: malloc (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)
==77==    by 0x11C1EE: TLabel::AdjustSize() [clone .part.0] (in /src/sim/build/app/e2pr4sim)
==77== 
==77== 600 bytes in 1 blocks are definitely lost in loss record 700 of 712
==77==    at 0x484220F: operator new[](unsigned long) (in /usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so)
==77==    by 0x4C0011: TXImage3::ResizeBmp(int, int, int) (Ximage3.cpp:88)
==77== 
==77== LEAK SUMMARY:
==77==    definitely lost: 856 bytes in 2 blocks
==77== ERROR SUMMARY: 3 errors from 3 contexts (suppressed: 4 from 1)
)";

// The log mixes frames, blank prefixed lines and an unprefixed suppression block, so the counts
// below show that none of these is taken for a frame or splits a record.
TEST(MemcheckLog, ReadsEveryLeakRecordWithItsStackAndTheSummary) {
  const load::MemcheckLog log = ParseMemcheckLog(kLog);
  // An empty optional compares unequal to 3, so a missing summary fails here too.
  EXPECT_EQ(log.errors, 3);
  EXPECT_TRUE(log.leakCheckDone);
  // Stops the test on a wrong count, because the loop and leaks[0] below index by it.
  ASSERT_EQ(log.leaks.size(), 4u);
  // In log order, not by record number: 490, 12, 640, 700. The first has five frames: malloc, two
  // from fontconfig, EnsureDisplay and main.
  const std::vector<std::pair<std::string, std::size_t>> kindsAndDepths = {
      {"definitely", 5}, {"indirectly", 3}, {"possibly", 2}, {"definitely", 2}};
  for (std::size_t k = 0; k < log.leaks.size(); ++k) {
    EXPECT_EQ(log.leaks[k].kind, kindsAndDepths[k].first) << "record " << k;
    EXPECT_EQ(log.leaks[k].frames.size(), kindsAndDepths[k].second) << "record " << k;
  }
  // The last frame proves that the stack was read to its end and that the padding after the prefix
  // was removed.
  EXPECT_EQ(log.leaks[0].frames.back(), "by 0x1108F1: main (in /src/sim/build/app/e2pr4sim)");
}

// Both lines carry the prefix but match no pattern, so the log keeps its defaults. The empty error
// count is what sets a run that was cut short apart from one that ended with zero errors.
TEST(MemcheckLog, AnUnfinishedRunHasNoSummary) {
  const load::MemcheckLog log = ParseMemcheckLog("==5== Memcheck, a memory error detector\n==5== Command: x\n");
  EXPECT_FALSE(log.errors.has_value());
  EXPECT_FALSE(log.leakCheckDone);
}

// Record 640 has an own frame by path and by TLabel::, so its kind alone keeps it out. Record 12
// has a kind that counts, but its frames lie only in malloc and FLTK. Record 700 shows no path
// from kOwnPaths and is found through TXImage3:: alone.
TEST(MemcheckLog, OwnCodeLeaksAreTheLostBlocksWhoseStackReachesTheProgram) {
  // The fontconfig block is allocated below our EnsureDisplay, the last one in
  // our image class; the FLTK-only block and the merely possible leak are not ours.
  const auto own = OwnCodeLeaks(ParseMemcheckLog(kLog), kOwnPaths);
  // Record 490 has two own frames, EnsureDisplay and main, and must still appear once.
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0].header.find("loss record 490"), std::string::npos);
  EXPECT_NE(own[1].header.find("loss record 700"), std::string::npos);
}

TEST(MemcheckLog, FramesOfTheProgramAreToldFromSystemLibraries) {
  // Only the first case matches by path. The /opt frames and the bare Psimu3.cpp lie outside
  // kOwnPaths, so they test the name pattern. XDrawLine fails it because a letter stands before
  // Draw, and Fl_Widget::draw because the match is case-sensitive.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"by 0x1: main (in /src/sim/build/app/e2pr4sim)", true},
      {"by 0x1: ??? (Psimu3.cpp:120)", true},
      {"by 0x1: TForm1::Button1Click(TObject*) (in /opt/e2pr4sim)", true},
      {"by 0x1: DrawWaveform(unsigned char**, float const*) (in /opt/e2pr4sim)", true},
      {"by 0x1: XDrawLine (in /usr/lib/x86_64-linux-gnu/libX11.so.6.4.0)", false},
      {"by 0x1: Fl_Widget::draw() (in /usr/lib/x86_64-linux-gnu/libfltk.so.1.3)", false},
      {"by 0x1: FcInitLoadConfigAndFonts (in /usr/lib/x86_64-linux-gnu/libfontconfig.so.1.12.0)", false},
  };
  for (const auto& [frame, own] : cases) EXPECT_EQ(IsOwnFrame(frame, kOwnPaths), own) << frame;
}

}  // namespace
