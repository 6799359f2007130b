/*
 * Feeds small layout texts to ParseStoredLayout and checks either the tree it returns or the
 * EReadError it throws. One test reads a nested sample and follows the tree from the root through
 * its properties to the child object, looking at value kinds, numbers, sets and line numbers. The
 * other runs through broken texts and wants each error message to name the expected line.
 */
#include <gtest/gtest.h>

#include "platform/StoredLayout.h"

TEST(StoredLayout, ReadsObjectsPropertiesAndValueKinds) {
  TStoredObject root = ParseStoredLayout(
      "object Form1: TForm1\n"
      "  Caption = 'It''s here'\n"
      "  ClientWidth = 0688\n"
      "  Font.Height = -12\n"
      "  BorderIcons = [biSystemMenu, biMinimize]\n"
      "  Font.Style = []\n"
      "  OldCreateOrder = False\n"
      "\n"
      "  object Button1: TButton\n"
      "    OnClick = Button1Click\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.className, "TForm1");
  ASSERT_EQ(root.properties.size(), 6u);
  EXPECT_EQ(root.properties[0].value.kind, TStoredValue::String);
  // The doubled quote inside the quoted text stands for a single one.
  EXPECT_EQ(root.properties[0].value.text, "It's here");
  // The leading zero does not make the number octal: 0688 reads as decimal 688.
  EXPECT_EQ(root.properties[1].value.integer, 688);
  EXPECT_EQ(root.properties[2].value.integer, -12);
  EXPECT_EQ(root.properties[2].name, "Font.Height");
  EXPECT_EQ(root.properties[3].value.items, (std::vector<AnsiString>{"biSystemMenu", "biMinimize"}));
  EXPECT_TRUE(root.properties[4].value.items.empty());
  EXPECT_EQ(root.properties[5].value.kind, TStoredValue::Identifier);
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].line, 9);
  EXPECT_EQ(root.children[0].properties[0].value.line, 10);
}

TEST(StoredLayout, MalformedTextNamesTheOffendingLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  // A text that ends before its last "end" is blamed on the last line present, 3 in the unclosed
  // form, not on the one after it.
  const Case cases[] = {
      {"", "line 1:"},
      {"objekt Form1: TForm1\nend\n", "line 1:"},
      {"object Form1: TForm1\n  Caption 'x'\nend\n", "line 2:"},
      {"object Form1: TForm1\n  Caption = 'open\nend\n", "line 2:"},
      {"object Form1: TForm1\n  Left = 12x\nend\n", "line 2:"},
      {"object Form1: TForm1\n  Left = 0x10\nend\n", "line 2:"},
      {"object Form1: TForm1\n  Icons = [a, b\nend\n", "line 2:"},
      {"object Form1: TForm1\n  Left =\nend\n", "line 2:"},
      {"object Form1: TForm1\n  object B: TButton\n  end\n", "line 3:"},
      {"object Form1: TForm1\nend\nend\n", "line 3:"},
  };
  for (const Case& c : cases) {
    try {
      ParseStoredLayout(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what() << " for: " << c.text;
    }
  }
}
