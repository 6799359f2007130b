// e2pr4sim COMMAND --help: the help of that command alone, its usage line and
// every option of its own, for -h as for --help, wherever they stand after it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"
#include "app/text/WindowKeyTable.h"

namespace {

// Keeps the two streams apart, so a test can tell help, which goes to out, from a refusal, which
// goes to err.
struct TAnswer {
  int status;
  std::string out;
  std::string err;
};

TAnswer Answer(const std::vector<std::string>& words) {
  // Holds pointers into the strings of words, which must stay unchanged until the line has been
  // parsed.
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  std::ostringstream out, err;
  const int status = AnswerCommandLine(ParseCommandLine(arguments), out, err);
  return {status, out.str(), err.str()};
}

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Taken from the program's own list of registrations, so a command added there is tested here
// without a change.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const TCommandRegistration registration : KnownCommands()) names.emplace_back(registration().Name);
  return names;
}

class CommandHelp : public testing::TestWithParam<std::string> {
 protected:
  const TCommandSpec& Command() const {
    for (const TCommandRegistration registration : KnownCommands())
      if (registration().Name == GetParam()) return registration();
    // The parameters come from the same list, so this is reached only if the two no longer agree.
    throw std::logic_error("no command " + GetParam());
  }
};

TEST_P(CommandHelp, ShowsTheCommandsUsageAndEveryOptionOfItsOwn) {
  const TCommandSpec& command = Command();
  // In the third line the unknown option stands after -h, where reading has already ended, so the
  // status must still be 0.
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{GetParam(), "--help"}, {GetParam(), "-h"}, {GetParam(), "-h", "--bogus"}}) {
    const TAnswer answer = Answer(line);
    EXPECT_EQ(answer.status, 0);
    EXPECT_TRUE(answer.err.empty()) << answer.err;
    EXPECT_TRUE(answer.out.starts_with("Usage: e2pr4sim " + GetParam() + " ")) << answer.out;
    EXPECT_TRUE(Has(answer.out, "-h, --help")) << answer.out;
    for (const TOptionSpec& option : command.Options) {
      EXPECT_TRUE(Has(answer.out, option.LongName)) << option.LongName;
      EXPECT_TRUE(Has(answer.out, option.Summary)) << option.Summary;
    }
  }
}

TEST_P(CommandHelp, LeavesOutTheProgramsOptionsTheOtherCommandsAndTheKeys) {
  const std::string help = Answer({GetParam(), "--help"}).out;
  EXPECT_NE(help, Answer({"--help"}).out);
  for (const std::string& other : CommandNames()) {
    if (other != GetParam()) {
      // The program's name before and the space after make this match a usage line, not a mere
      // mention of the word or a longer command that begins with it.
      EXPECT_FALSE(Has(help, "e2pr4sim " + other + " ")) << other << " in:\n" << help;
    }
  }
  for (const char* programOption : {"--version", "--export", "--no-png"})
    EXPECT_FALSE(Has(help, programOption)) << programOption << " in:\n" << help;
  for (const TWindowKey& key : WindowKeyTable()) EXPECT_FALSE(Has(help, key.Help)) << key.Help << " in:\n" << help;
}

// Help ends the reading as it does for the program: what went before it still counts.
TEST_P(CommandHelp, AnUnknownOptionBeforeItIsRefused) {
  // With the order turned round the bad option is read first, so the line is refused and no help
  // is printed at all.
  const TAnswer answer = Answer({GetParam(), "--bogus", "--help"});
  EXPECT_EQ(answer.status, kUsageExitStatus);
  EXPECT_TRUE(answer.out.empty()) << answer.out;
  EXPECT_EQ(answer.err, "e2pr4sim: unknown option '--bogus'; try 'e2pr4sim --help'\n");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandHelp, testing::ValuesIn(CommandNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // GoogleTest does not take hyphens in the name of a parameterised test,
                           // so they are removed. Two commands that differ only in hyphens would
                           // end up with the same name, which it refuses as well.
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// Whichever comes first decides: after --help or -h the command's name is no longer read, so the
// answer is the same as without it.
TEST(CommandHelp, TheProgramsHelpBeforeTheCommandIsTheProgramsOwn) {
  EXPECT_EQ(Answer({"--help", "ber"}).out, Answer({"--help"}).out);
  EXPECT_EQ(Answer({"-h", "detect"}).out, Answer({"--help"}).out);
}

TEST(CommandHelp, TheProgramsHelpListsEveryCommandAndEveryKeyOfTheTable) {
  const std::string help = Answer({"--help"}).out;
  for (const std::string& command : CommandNames()) EXPECT_TRUE(Has(help, "e2pr4sim " + command + " ")) << command;
  // Looks up both the keys and their help text, so a row added to the table must also reach the
  // program's help.
  for (const TWindowKey& key : WindowKeyTable()) {
    EXPECT_TRUE(Has(help, key.Keys)) << key.Keys;
    EXPECT_TRUE(Has(help, key.Help)) << key.Help;
  }
  EXPECT_TRUE(Has(help, "Keys in the detection window:")) << help;
}

}  // namespace
