#pragma once
// GoogleTest glue for GUI tests (header only, so the harness library itself needs no gtest).
#include "testkit/harness/GuiHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace guitest {

// "Suite.Test" of the running test. In SetUpTestSuite no test runs yet: then the one test the filter
// names (CTest starts every test in a process of its own with --gtest_filter=Suite.Test), else the
// suite's name.
inline std::string currentTestName() {
    const auto* unitTest = ::testing::UnitTest::GetInstance();
    if (const auto* info = unitTest->current_test_info()) {
        return std::string(info->test_suite_name()) + "." + info->name();
    }
    const auto* suite = unitTest->current_test_suite();
    if (!suite) return "no-test";
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool namesOneTest =
        filter.starts_with(std::string(suite->name()) + ".") && filter.find_first_of("*?:-") == std::string::npos;
    return namesOneTest ? filter : suite->name();
}

// ./gui-artifacts/<Suite>.<Test> under the test's working directory (its build dir under CTest):
// each test keeps its own logs and screenshots, so tests running in parallel never share files.
inline std::filesystem::path artifactsDirForCurrentTest() {
    std::string name = currentTestName();
    for (char& c : name) {
        if (c == '/') c = '_';  // parameterised tests
    }
    return std::filesystem::current_path() / "gui-artifacts" / name;
}

// Server options for the current test: its own artifacts dir, and a window manager if asked.
inline XServer::Options serverOptionsForCurrentTest(bool windowManager = false) {
    XServer::Options options;
    options.windowManager = windowManager;
    options.artifactsDir = artifactsDirForCurrentTest();
    return options;
}

}  // namespace guitest
