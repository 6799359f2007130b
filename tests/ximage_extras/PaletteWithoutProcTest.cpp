// LoadPalette where /proc is not mounted (as in some containers and chroots):
// a child process takes a mount namespace of its own, unmounts /proc there and
// loads palette files; what it read comes back through a pipe.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/files/ScratchFolder.h"
#include "tests/ximage_extras/DialogAnswers.h"
#include "ximage/Ximage3.h"

namespace {

using Bytes = std::vector<unsigned char>;

// What the child sends first: whether it got a namespace without /proc.
constexpr char kNoProc = 'P', kNoNamespace = 'N';

// A mount namespace of this process's own in which /proc is gone.
bool LoseProc() {
  if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::umount2("/proc", MNT_DETACH) != 0) return false;
  return !std::filesystem::exists("/proc/self");
}

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// In the child: loads each path into a zeroed table and sends the tables.
[[noreturn]] void LoadWithoutProc(int out, const std::vector<std::string>& paths) {
  if (!LoseProc()) {
    WriteAll(out, &kNoNamespace, 1);
    ::_exit(0);
  }
  WriteAll(out, &kNoProc, 1);
  DialogAnswers answers;
  for (const std::string& path : paths) {
    TXImage3 image(nullptr);
    answers.Choose(path);
    image.LoadPalette();
    WriteAll(out, image.PalTable, sizeof image.PalTable);
  }
  ::_exit(0);
}

std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<std::size_t>(n));
  return data;
}

TEST(PaletteWithoutProc, RegularFilesLoadAndOtherKindsStayUnreadable) {
  ScratchFolder scratch;
  Bytes full(1024), shortFile{10, 20, 30, 40, 50, 60};
  for (int j = 0; j < 1024; ++j) full[j] = static_cast<unsigned char>(255 - j % 251);
  const std::vector<std::string> paths = {
      scratch.WriteFile("full.pal", full).string(), scratch.WriteFile("short.pal", shortFile).string(),
      scratch.MakeFifo("fifo.pal").string(), scratch.MakeFolder("folder.pal").string(), "/dev/zero"};

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    LoadWithoutProc(pipeFds[1], paths);
  }
  ::close(pipeFds[1]);
  const std::string sent = ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  ASSERT_FALSE(sent.empty());
  if (sent[0] == kNoNamespace) GTEST_SKIP() << "this machine allows no mount namespace without /proc";

  ASSERT_EQ(sent.size(), 1 + paths.size() * 1024);
  auto table = [&](std::size_t k) { return Bytes(sent.begin() + 1 + k * 1024, sent.begin() + 1 + (k + 1) * 1024); };
  EXPECT_EQ(table(0), full);
  Bytes expectedShort(1024, 0);
  std::copy(shortFile.begin(), shortFile.end(), expectedShort.begin());
  EXPECT_EQ(table(1), expectedShort);
  for (std::size_t k = 2; k < paths.size(); ++k) EXPECT_EQ(table(k), Bytes(1024, 0)) << paths[k];
}

}  // namespace
