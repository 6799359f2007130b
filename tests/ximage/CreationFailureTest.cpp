// A component whose creation fails part-way frees everything it had made.
// Every allocation of this test program goes through a counting operator new
// that can be told to fail the n-th allocation from now.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ximage/Ximage3.h"

namespace {

long liveAllocations = 0;
long failCountdown = 0;  // 0: never fail

void* Allocate(std::size_t size) {
  if (failCountdown > 0 && --failCountdown == 0) throw std::bad_alloc();
  void* memory = std::malloc(size ? size : 1);
  if (!memory) throw std::bad_alloc();
  ++liveAllocations;
  return memory;
}

void Release(void* memory) noexcept {
  if (!memory) return;
  --liveAllocations;
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }

namespace {

TEST(Ximage3Creation, FailingAtAnyAllocationLeaksNothing) {
  int failures = 0;
  for (long n = 1;; ++n) {
    const long before = liveAllocations;
    bool created = false;
    failCountdown = n;
    try {
      TXImage3 image(nullptr, 3);
      failCountdown = 0;
      created = true;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    failCountdown = 0;
    EXPECT_EQ(liveAllocations, before) << "creation failing at allocation " << n;
    if (created) break;
    ASSERT_LT(n, 1000) << "creation never completed";
  }
  // Three buffers each need a bitmap, a table, a palette block and a palette.
  EXPECT_GE(failures, 12);
}

}  // namespace
