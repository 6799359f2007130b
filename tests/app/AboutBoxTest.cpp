#include <gtest/gtest.h>

#include "app/window/AboutBox.h"

TEST(AboutBox, NamesTheVersionTheKeysAndTheLicence) {
  const std::string text = AboutText("9.8.7");
  EXPECT_TRUE(text.starts_with("E2PR4 Signal Simulator 9.8.7\n")) << text;
  for (const char* key : {"C, Alt+C, space or a click", "Ctrl+S", "Ctrl+C", "F1", "Ctrl+Q"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_TRUE(text.ends_with("MIT License. Copyright (c) The E2PR4 Signal Simulator authors.")) << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << "plain text the box shows as is";
}
