#pragma once
// GoogleTest glue for GUI tests (header only, so the harness library itself needs no gtest).
#include "tests/harness/GuiHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace guitest {

// ./gui-artifacts/<Suite>.<Test> under the test's working directory (its build dir under CTest):
// each test keeps its own logs and screenshots, so tests running in parallel never share files.
inline std::filesystem::path artifactsDirForCurrentTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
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
