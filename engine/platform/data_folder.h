// The application's persistent data folder (saves, settings, preferences) and the file
// operations the game makes inside it.
//
// Where the folder is, first match wins:
//   1. DataFolder::Override(path), which the app calls for its --data-dir option;
//   2. the environment variable GRAVBALL_DATA_DIR, when set and not empty;
//   3. SDL's per-user preference path for the application (desktop).
// The folder is created when a file is first written into it.
//
// Files are named by plain names only (see IsPlainName): a name is never a path, so no
// name can reach outside the folder. Writes are atomic: the bytes go to a new temporary
// file in the same folder, which is flushed to storage and then renamed over the old
// file, and then the folder itself is flushed. A write that fails before the rename
// leaves the old file exactly as it was; the caller gets the failure either way.
//
// Background writes (SetBackgroundWrites): the program turns them on so that no write
// waits for the disk on the main thread. WriteFile then checks the name and the folder,
// hands a copy of the bytes to one writer thread and returns; the thread makes the same
// atomic steps, one write after the other in the order they were handed over. A read or
// an existence check of a file with a write still queued sees the queued bytes; the other
// operations (remove, move aside, the writability check, changing the folder or the write
// steps) first wait until the queue is empty. A background write that fails is reported
// on the main thread, by ReportFinishedWrites (the engine calls it every frame) or
// WaitForWrites, to the handler of SetWriteFailureHandler. Quitting waits for the queue.
//
// Main thread only (but for the writer thread itself). Not to be called from audio
// callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileResult {
  bool ok = true;
  std::string error;  // what failed, naming the file; empty when ok
  explicit operator bool() const { return ok; }
  static FileResult Failure(std::string error) { return FileResult{false, std::move(error)}; }
};

// The system calls an atomic write makes, in the order it makes them. The default makes
// the real calls; tests install a subclass that fails one step to show what is left
// behind. Each returns false (or -1) on failure with errno set.
class FileWriteSteps {
 public:
  virtual ~FileWriteSteps() = default;
  virtual bool CreateFolder(const std::string& folder);
  // Creates `path` exclusively for writing; returns the descriptor or -1.
  virtual int CreateTemp(const std::string& path);
  // One write call: the number of bytes written (possibly fewer than `size`) or -1.
  virtual long Write(int fd, const uint8_t* data, size_t size);
  virtual bool SyncFile(int fd);
  virtual bool Close(int fd);
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual bool SyncFolder(const std::string& folder);
};

// Replaces the file at `path` (any path: the command line's output files) the way
// DataFolder::WriteFile replaces one of its own: a temporary file beside it, written,
// flushed, closed and renamed over it, then the folder flushed. A path that names
// something other than a regular file (a device such as /dev/stdout or /dev/full, a pipe)
// is written in place instead, since a rename would replace the device itself; every
// write is checked, so a full device is a failure too. The failure names the path and
// the system's reason; a write that fails before the rename leaves the old file as it was.
FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

class DataFolder {
 public:
  // The folder's path without a trailing separator; empty when no folder can be had.
  static std::string Path();
  // Uses `path` from now on; an empty path returns to the environment or SDL default.
  static void Override(std::string path);

  // True for a name that is a file name inside the folder and nothing else: not empty,
  // not "." and without "..", folder separators ('/' or '\\') or NUL bytes.
  static bool IsPlainName(std::string_view name);

  enum class ReadStatus { Ok, Missing, Failed };
  // Reads the whole file `name`. Missing when there is no such file; Failed (with
  // `error` set) when it exists but cannot be read, is not a regular file or is larger
  // than kMaxInputFileBytes (engine/platform/input_file.h).
  static ReadStatus ReadFile(std::string_view name, std::vector<uint8_t>& bytes,
                             std::string* error = nullptr);
  // Replaces the contents of `name` atomically (see above), creating the folder if needed.
  static FileResult WriteFile(std::string_view name, std::span<const uint8_t> bytes);
  // Whether files can be written in the folder: creates it when needed, then makes and
  // removes a temporary file in it (through the write steps). On failure `error` says
  // what failed without naming the folder, for a caller that names it: "no data folder
  // is available", "cannot create it: Not a directory", "cannot write in it: Permission
  // denied".
  static FileResult CheckWritable();
  // True when `name` exists as a regular file.
  static bool Exists(std::string_view name);
  // Removes `name`; a missing file is no failure.
  static FileResult RemoveFile(std::string_view name);
  // Renames `name` to "<name>.<label>-<UTC time>" (with "-2", "-3"... appended if that
  // name is taken), never replacing another file; the new name goes to `newName`. Uses
  // the Rename and SyncFolder write steps.
  static FileResult MoveAside(std::string_view name, std::string_view label, std::string* newName);

  // Removes the temporary files that writes killed midway left behind: only names of the
  // write's own pattern ("<name>.tmp-<pid>-<number>") whose process is no longer running.
  // A file of this process or of another live one is left alone. Returns how many were
  // removed; the app calls it once at start.
  static int RemoveStaleTempFiles();

  // Replaces the write steps; nullptr returns to the real calls. The steps object is
  // not owned and must outlive its use. Waits for the queue first.
  static void SetWriteStepsForTesting(FileWriteSteps* steps);

  // Background writes on or off (off at start: every write is made before WriteFile
  // returns). Turning them off waits for the queue.
  static void SetBackgroundWrites(bool on);
  static bool backgroundWrites();
  // Waits until every write handed over so far is made or has failed, then reports the
  // failures (ReportFinishedWrites).
  static void WaitForWrites();
  // Calls the failure handler for each background write that failed since the last
  // call, in the order they were handed over. Main thread.
  static void ReportFinishedWrites();
  // Who hears of a failed background write: the file's name and what failed. Without
  // one (or with nullptr) the failure is logged as a warning.
  using WriteFailureHandler = std::function<void(const std::string& name, const std::string& error)>;
  static void SetWriteFailureHandler(WriteFailureHandler handler);
};

}  // namespace engine
