#include "engine/platform/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace engine {
namespace {

std::string SystemError(const std::string& path, int err) {
  return path + ": cannot read: " + std::strerror(err);
}

// Judges an open file; true when it may be read.
bool Judge(int fd, const std::string& path, size_t maxBytes, std::string& error) {
  struct stat st {};
  // Asks about the descriptor rather than the path, so the file judged is the one that will be
  // read, even if the name is replaced in between.
  if (::fstat(fd, &st) != 0) {
    error = SystemError(path, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return false;
  }
  // The limit is inclusive: a file of exactly maxBytes passes. The sign is tested first because
  // the cast would turn a negative size into a huge one.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = path + ": " + std::to_string(st.st_size) + " bytes, more than the " + ByteSizeText(maxBytes) +
            " a file may have";
    return false;
  }
  return true;
}

// Opens for reading without blocking on a pipe or device; -1 with `error` set on failure.
int OpenForReading(const std::string& path, std::string& error, InputFileStatus& status) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR: a folder on the way is a file, so there is no such file either.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    status = missing ? InputFileStatus::Missing : InputFileStatus::Refused;
    error = missing ? path + ": no such file" : SystemError(path, errno);
  }
  return fd;
}

}  // namespace

std::string ByteSizeText(size_t bytes) {
  // A unit is used only when it divides evenly: 65536 gives "64 KiB", but 1536 stays "1536 bytes".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

InputFileStatus ReadInputFile(const std::string& path, std::string& out, std::string& error,
                              size_t maxBytes) {
  out.clear();
  InputFileStatus status = InputFileStatus::Ok;
  int fd = OpenForReading(path, error, status);
  if (fd < 0) return status;
  if (!Judge(fd, path, maxBytes, error)) {
    ::close(fd);
    return InputFileStatus::Refused;
  }
  // Read to the end, but never past the limit: the file may grow while it is read.
  char chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = SystemError(path, errno);
      ::close(fd);
      out.clear();
      return InputFileStatus::Refused;
    }
    if (n == 0) break;
    // Tested before appending, so `out` does not exceed the limit even when the size seen by Judge
    // is out of date.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      error = path + ": grew past the " + ByteSizeText(maxBytes) + " a file may have while it was read";
      ::close(fd);
      out.clear();
      return InputFileStatus::Refused;
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return InputFileStatus::Ok;
}

// Missing and refused files both give false; only the message in `error` tells them apart.
bool CheckInputFile(const std::string& path, std::string& error, size_t maxBytes) {
  InputFileStatus status = InputFileStatus::Ok;
  int fd = OpenForReading(path, error, status);
  if (fd < 0) return false;
  const bool ok = Judge(fd, path, maxBytes, error);
  ::close(fd);
  return ok;
}

}  // namespace engine
