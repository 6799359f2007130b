/*
 * Rebuilds the sweep that made a table from the table's first two lines. The lines are read and
 * parsed into a sweep, the settings of the run itself are copied in from the command line, and the
 * options given are then set over the result. The sweep is compared before and after that last
 * step, and a difference is refused. A std::runtime_error from these steps leaves with the file's
 * name put to its message by ResumeRefusal.
 */
#include "app/commands/sweeps/ResumedSweep.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/sweeps/BerResume.h"
#include "app/files/BoundedTextFile.h"
#include "messages/MessageText.h"

namespace {

// A meta line is far shorter; an endless file (/dev/zero) is refused at once.
constexpr TTextBounds kMetaLineBounds{4096, SIZE_MAX, "a table of e2pr4sim ber"};

// The table's first two lines, which name its sweep.
std::pair<std::string, std::string> MetaLines(const std::string& file) {
  // A file with fewer than two lines leaves a string empty, which fails its tag test, so it gets
  // the same refusal as a file of another kind. The lines are copied into strings because they
  // must outlive the reader.
  BoundedTextFile text(file, kMetaLineBounds);
  std::string_view line;
  std::string first, second;
  if (text.NextLine(line)) first = line;
  if (text.NextLine(line)) second = line;
  if (!first.starts_with(kWholeSweepTag) || !second.starts_with(kSweepTag))
    throw std::runtime_error(std::string(kNoSweepLine));
  return {first, second};
}

// "key=value" words of a sweep line, in order.
std::vector<std::pair<std::string, std::string>> SweepWords(std::string_view identity) {
  std::vector<std::pair<std::string, std::string>> words;
  while (!identity.empty()) {
    const std::string_view word = identity.substr(0, identity.find(' '));
    // The last word has no space after it, so the step is capped at what is left: "snr=10 seed=1"
    // loses 7 characters, then min(6, 7) = 6. Removing more than the view holds would be
    // undefined.
    identity.remove_prefix(std::min(identity.size(), word.size() + 1));
    words.emplace_back(std::string(word.substr(0, word.find('='))), std::string(word));
  }
  return words;
}

// A missing key gives a text of its own, so that a word only one line has also counts as a
// difference. Of a repeated key, the first word is used.
std::string WordOf(const std::vector<std::pair<std::string, std::string>>& words, const std::string& key) {
  for (const auto& [name, word] : words)
    if (name == key) return QuotedForMessage(word);
  return "no " + key;
}

// The first word where the table's sweep line and the one of the options given differ.
std::string FirstDifference(const std::string& table, const std::string& given) {
  // Keys of both lines are tried, the table's first, so that a key found only among the given
  // options is not missed.
  const auto tableWords = SweepWords(table), givenWords = SweepWords(given);
  std::vector<std::string> keys;
  for (const auto& words : {tableWords, givenWords})
    for (const auto& [key, word] : words) keys.push_back(key);
  for (const std::string& key : keys)
    if (WordOf(tableWords, key) != WordOf(givenWords, key))
      return "its sweep line says " + WordOf(tableWords, key) + ", the options given " + WordOf(givenWords, key);
  // Reached when the words agree key by key though the lines differ, as with another word order or
  // a repeated key; both lines are then shown whole.
  return "its sweep line says " + QuotedForMessage(table) + ", the options given " + QuotedForMessage(given);
}

// The table's sweep with the options given set over it; refused where they contradict it.
void SetGivenOptionsOver(TTableSweep& sweep, const BerRequest& asked, std::string_view firstLine) {
  // The copy must be taken before the options are set, since they change the sweep in place and
  // the copy is what it is compared with.
  const TTableSweep named = sweep;
  for (const TGivenSweepOption& option : asked.sweepOptionsGiven)
    if (const std::string wrong = option.set(sweep.ber, sweep.density, option.value); !wrong.empty())
      throw std::runtime_error(wrong);
  // Both sides are built here with an empty identity, so only the shard can make them differ. The
  // version in the file's own first line plays no part in the test and is left out of the message.
  const std::string givenFirst = SweepMetaLines(sweep.ber.shard, "");
  if (givenFirst != SweepMetaLines(named.ber.shard, ""))
    throw std::runtime_error("another sweep made it (its first line says " +
                             QuotedForMessage(WithoutVersion(firstLine)) + ", the options given " +
                             QuotedForMessage(WithoutVersion(givenFirst)) + ")");
  const std::string tableSweep = SweepIdentityOf(named.ber, named.density);
  const std::string givenSweep = SweepIdentityOf(sweep.ber, sweep.density);
  if (givenSweep != tableSweep)
    throw std::runtime_error("another sweep made it (" + FirstDifference(tableSweep, givenSweep) + ")");
}

}  // namespace

TTableSweep SweepToResume(const BerRequest& asked) {
  const std::string& file = asked.resumeFile;
  try {
    const auto [first, second] = MetaLines(file);
    TTableSweep sweep = ReadTableSweep(first, second);
    // These say how and where to run, not which sweep it is, so the command line's values replace
    // whatever the parsed sweep holds.
    sweep.ber.threads = asked.threads;
    sweep.ber.outFile = asked.outFile;
    sweep.ber.plotFile = asked.plotFile;
    sweep.ber.meta = asked.meta;
    sweep.ber.resumeFile = asked.resumeFile;
    SetGivenOptionsOver(sweep, asked, first);
    return sweep;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(ResumeRefusal(file, e.what()));
  }
}
