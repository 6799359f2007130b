/*
 * Prints what is known of one LDPC code as "name: value" lines. The option handler stores the
 * code's name, ConcludeCode refuses a line without one, and RunCode loads the code and prints what
 * CodeText makes of it. The whole text is built before anything is written, so a code that cannot
 * be loaded leaves standard output empty.
 */
#include "app/commands/coding/CodeCommand.h"

#include <array>
#include <ostream>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/coding/CodeSource.h"
#include "app/text/NumberText.h"
#include "channel/coding/CodeProperties.h"
#include "channel/coding/SystematicEncoder.h"

namespace {

// The map iterates in key order, so degrees come out ascending: 5 nodes of degree 2 and 7 of
// degree 3 give "2:5 3:7".
std::string DegreesText(const std::map<int, int>& degrees) {
  std::string text;
  for (const auto& [degree, count] : degrees)
    text += std::string(text.empty() ? "" : " ") + std::to_string(degree) + ":" + std::to_string(count);
  return text;
}

// Increasing positions as runs: "0-539" or "0-3 5 7-9".
std::string PositionsText(const std::vector<int>& positions) {
  std::string text;
  for (std::size_t i = 0; i < positions.size();) {
    // end goes one past the last consecutive position. For 0 1 2 3 5 the first pass stops at end =
    // 4 and writes "0-3"; the second starts at index 4 and writes a lone "5".
    std::size_t end = i + 1;
    while (end < positions.size() && positions[end] == positions[end - 1] + 1) ++end;
    text += std::string(text.empty() ? "" : " ") + std::to_string(positions[i]);
    if (end - i > 1) text += std::string("-") + std::to_string(positions[end - 1]);
    i = end;
  }
  return text;
}

std::string Line(std::string_view name, const std::string& value) { return std::string(name) + ": " + value + "\n"; }

void SetCode(TCommandLine& commandLine, std::string_view value) { commandLine.Coding.code = std::string(value); }

constexpr std::array kCodeOptions{
    TOptionSpec{"--code", "", "CODE",
                "802.16e:1/2:N, 802.16e:5/6:N (N = 576 ... 2304 in steps of 96), 802.11n:5/6:648, or FILE.alist",
                SetCode},
};

void ConcludeCode(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Code;
  // Must follow the action's assignment, which would otherwise overwrite the refusal. An empty
  // --code value is refused like a missing one.
  if (commandLine.Coding.code.empty()) RefuseCommandLine(commandLine, "code needs --code NAME or --code FILE.alist");
}

int RunCode(const TCommandLine& commandLine, const TCommandStreams& streams) {
  std::string text;
  try {
    text = CodeText(LoadCode(commandLine.Coding.code));
  } catch (const TCodeSourceError& error) {
    streams.err << "e2pr4sim: " << error.what() << '\n' << std::flush;
    // The same status as a refused command line; a failed write gives 1 instead.
    return 2;
  }
  streams.out << text << std::flush;
  // The flush above pushes the text out, so a failed write shows in the stream's state here.
  if (streams.out) return 0;
  streams.err << "e2pr4sim: cannot write to standard output\n";
  return 1;
}

constexpr TCommandSpec kCodeCommand{
    "code",       "",     "print an LDPC code's size, rank, degree distributions and girth", 0, 0, kCodeOptions,
    ConcludeCode, RunCode};

}  // namespace

std::string CodeText(const TLdpcCode& code) {
  const TCodeProperties properties = PropertiesOf(code.h);
  const std::unique_ptr<TSystematicEncoder> encoder = EncoderFor(code);
  // The encoder's dynamic type tells which method EncoderFor chose; whatever is not a
  // TStaircaseEncoder is reported as Gaussian elimination.
  const bool staircase = dynamic_cast<const TStaircaseEncoder*>(encoder.get()) != nullptr;
  return Line("code", code.name) + Line("n", std::to_string(properties.n)) + Line("k", std::to_string(properties.k())) +
         Line("rate", ShortestDecimal(static_cast<double>(properties.k()) / properties.n)) +
         Line("checks", std::to_string(properties.m)) + Line("rank", std::to_string(properties.rank)) +
         Line("variable_degrees", DegreesText(properties.variableDegrees)) +
         Line("check_degrees", DegreesText(properties.checkDegrees)) +
         Line("girth", properties.girth == 0 ? "none (no cycle)" : std::to_string(properties.girth)) +
         Line("encoder", staircase ? "dual-diagonal back-substitution" : "Gaussian elimination over GF(2)") +
         Line("information_bits", PositionsText(encoder->InformationPositions())) +
         "\ndegrees: degree:count; information_bits: the codeword positions, from 0, that carry the data.\n";
}

const TCommandSpec& CodeCommandSpec() { return kCodeCommand; }
