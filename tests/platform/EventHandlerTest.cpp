// Runs handlers in a program without the application object: no hook is
// installed until a test installs one, and each test clears what it installed.

#include <errno.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/EventHandler.h"

namespace {

class EventHandlerTest : public ::testing::Test {
 protected:
  // The hook outlives a single test, and the one Recording makes refers to a local of the test
  // body, which is gone by now; leaving it installed would let a later failure write through a
  // dangling reference.
  void TearDown() override { SetHandlerFailureHook(nullptr); }
  TObject sender;
};

// Records what the hook saw: the sender and the exception being handled.
struct TSeenFailure {
  TObject* sender = nullptr;
  std::string message;
  int calls = 0;
};

// The returned hook keeps a reference to seen, so seen must live for as long as the hook can be
// called.
THandlerFailureHook Recording(TSeenFailure& seen) {
  return [&seen](TObject* Sender) {
    ++seen.calls;
    seen.sender = Sender;
    try {
      // A bare throw raises the exception now being handled again, so this works only if
      // RunHandler calls the hook from inside its catch block; with no exception in flight it
      // would end the program.
      throw;
    } catch (const std::exception& e) {
      seen.message = e.what();
    } catch (...) {
      seen.message = "(not an exception)";
    }
  };
}

}  // namespace

TEST_F(EventHandlerTest, RunsTheHandlerWithItsSenderAndLeavesTheHookAloneWhenItSucceeds) {
  TSeenFailure seen;
  SetHandlerFailureHook(Recording(seen));
  TObject* ranWith = nullptr;
  RunHandler([&](TObject* Sender) { ranWith = Sender; }, &sender);
  EXPECT_EQ(ranWith, &sender);
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(EventHandlerTest, AnEmptyHandlerIsNotRun) {
  TSeenFailure seen;
  SetHandlerFailureHook(Recording(seen));
  // An empty handler counts as nothing to do, not as a failure: nothing is thrown and the hook
  // hears nothing.
  EXPECT_NO_THROW(RunHandler(TNotifyEvent(), &sender));
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(EventHandlerTest, TheHookSeesTheSenderAndCanRethrowWhatTheHandlerThrew) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    const char* message;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
      {"anything else", [] { throw 42; }, "(not an exception)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSeenFailure seen;
    // Replaces the previous round's hook, whose seen has already gone out of scope, before any
    // handler runs.
    SetHandlerFailureHook(Recording(seen));
    // The exception stops at RunHandler even though the hook rethrows it, because the hook catches
    // it again itself.
    EXPECT_NO_THROW(RunHandler([&](TObject*) { c.raise(); }, &sender));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.sender, &sender);
    EXPECT_EQ(seen.message, c.message);
  }
}

TEST_F(EventHandlerTest, WithoutAHookTheMessageGoesToStandardErrorAndTheProgramGoesOn) {
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(RunHandler([](TObject*) { throw std::runtime_error("disk full"); }, &sender));
  EXPECT_NO_THROW(RunHandler([](TObject*) { throw 42; }, &sender));
  // The title-setting sequence holds two control bytes, 0x1b and 0x07; they must come out as the
  // visible texts \x1b and \x07, so that a terminal prints them instead of obeying them.
  EXPECT_NO_THROW(RunHandler([](TObject*) { throw std::runtime_error("no \x1b]0;title\a folder"); }, &sender));
  // Each an error line as the program writes them: its name first, control bytes escaped.
  const std::string name = program_invocation_short_name;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            name + ": disk full\n" + name + ": unknown exception\n" + name + ": no \\x1b]0;title\\x07 folder\n");
}

TEST_F(EventHandlerTest, ClearingTheHookFallsBackToStandardError) {
  TSeenFailure seen;
  SetHandlerFailureHook(Recording(seen));
  SetHandlerFailureHook(nullptr);
  ::testing::internal::CaptureStderr();
  RunHandler([](TObject*) { throw std::runtime_error("late"); }, &sender);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(program_invocation_short_name) + ": late\n");
  EXPECT_EQ(seen.calls, 0);
}
