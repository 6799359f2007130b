/*
 * Writes one output through either of two ways, chosen once in the constructor: atomic_ for a
 * regular or new file, stream_ for a device or pipe. Exactly one of them is set afterwards, and
 * Write and Commit test atomic_ to find it.
 */
#include "app/commands/BerOutputFile.h"

#include <cerrno>
#include <cstring>

#include "app/text/MessageText.h"

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw FileWriteError("cannot write " + QuotedForMessage(path.string()) + ": " + why);
}

}  // namespace

BerOutputFile::BerOutputFile(const std::filesystem::path& path) : path_(path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) Fail(path, "it is a folder");
  // A status that could not be read counts as not existing, so such a path goes to AtomicFile as
  // well.
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    atomic_.emplace(path);
    return;
  }
  stream_.reset(std::fopen(path.c_str(), "wb"));
  if (!stream_) Fail(path, std::strerror(errno));
}

void BerOutputFile::Write(const void* data, std::size_t size) {
  if (atomic_) return atomic_->Write(data, size);
  if (std::fwrite(data, 1, size, stream_.get()) != size) Fail(path_, std::strerror(errno));
}

void BerOutputFile::Commit() {
  if (atomic_) return atomic_->Commit();
  if (std::fflush(stream_.get()) != 0) Fail(path_, std::strerror(errno));
}
