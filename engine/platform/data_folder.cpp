/*
 * Stores named files in one per-user data folder so that a reader finds either the old content or
 * the new, never a half-written file. A name is checked and joined to the folder by Resolve, then
 * the bytes go to a temporary file that is flushed and renamed over the target. With background
 * writes on, the same steps run on a single writer thread, while reads are answered from the bytes
 * still queued. Calls that change, list or probe the folder wait for that queue first. Settings,
 * the queue and the temporary-name counter live in one FolderState, and failures of queued writes
 * are held until the caller's thread collects them.
 */
#include "engine/platform/data_folder.h"

#include "engine/platform/input_file.h"
#include "engine/platform/log.h"

#include <SDL.h>
#include <errno.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace {

// The atomic write of `bytes` to `path` in `folder`, with a fresh temporary name.
FileResult WriteAtomically(const std::string& folder, const std::string& path,
                           std::span<const uint8_t> bytes);

// One writer thread and its queue. Jobs carry their resolved paths, so the thread reads
// nothing of the folder's settings; the write steps are only swapped while it is idle.
class BackgroundWriter {
 public:
  // The bytes are shared between the queue and `pending_`, so a read can be served while the
  // thread is writing them, without a second copy.
  struct Job {
    std::string name, folder, path;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
  };
  ~BackgroundWriter() { Stop(); }

  // Starts the thread on first use, and again after a Stop, which is why `stopping_` is cleared
  // here: left set, the new thread would end as soon as its queue ran empty.
  void Push(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    // Must come before the move below, which empties `job`. A second write of the same name
    // replaces the entry, so readers see the newest bytes while both jobs stay queued in order.
    pending_[job.name] = job.bytes;
    queue_.push_back(std::move(job));
    wake_.notify_one();
  }
  // The bytes of the newest queued write of `name`, or null.
  std::shared_ptr<const std::vector<uint8_t>> Pending(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(name);
    return it == pending_.end() ? nullptr : it->second;
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last job has already been popped while it is being
    // written, and `busy_` covers that gap. With no thread started, both conditions hold and this
    // returns at once.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  // Hands the failures over and leaves the list empty, so each one is reported once.
  std::vector<std::pair<std::string, std::string>> TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    // Joined outside the lock, because Run needs the mutex to finish the remaining jobs and
    // return.
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and every write is made
      Job job = std::move(queue_.front());
      queue_.pop_front();
      // Set before the lock is released, so that Wait cannot see an empty queue and take the
      // popped job for finished.
      busy_ = true;
      // The disk work runs unlocked; otherwise Push and Pending would block the caller for as long
      // as a flush takes.
      lock.unlock();
      FileResult r = WriteAtomically(job.folder, job.path, *job.bytes);
      lock.lock();
      busy_ = false;
      if (!r) failures_.emplace_back(job.name, r.error);
      auto it = pending_.find(job.name);
      // Compares the pointer, not the content. If "a" is queued again while its first write runs,
      // the entry already belongs to the second job and must stay until that one is done.
      if (it != pending_.end() && it->second == job.bytes) pending_.erase(it);
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> pending_;
  std::vector<std::pair<std::string, std::string>> failures_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

struct FolderState {
  std::string overridePath;
  bool sdlQueried = false;
  std::string sdlPath;
  FileWriteSteps defaultSteps;
  // Null means `defaultSteps`; see Steps().
  FileWriteSteps* steps = nullptr;
  std::atomic<unsigned> tempCounter{0};  // the writer thread and the main thread both name files
  bool background = false;
  DataFolder::WriteFailureHandler onFailure;
  // Last, so that it stops (making every queued write) before the rest goes.
  BackgroundWriter writer;
};

// Built on first use, so it is ready whichever caller comes first, including the writer thread.
FolderState& State() {
  static FolderState s;
  return s;
}

FileWriteSteps& Steps() {
  FolderState& s = State();
  return s.steps ? *s.steps : s.defaultSteps;
}

// Makes "/data//" into "/data", so that joining with "/" gives a single separator. The size check
// keeps a lone "/" from becoming an empty path, which would read as no folder at all.
std::string TrimSeparators(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

std::string SystemError(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// The full path of `name`, or an error in `error`.
bool Resolve(std::string_view name, std::string& folder, std::string& path, std::string& error) {
  if (!DataFolder::IsPlainName(name)) {
    error = "refused file name \"" + std::string(name) + "\": not a plain name";
    return false;
  }
  folder = DataFolder::Path();
  if (folder.empty()) {
    error = "no data folder is available for " + std::string(name);
    return false;
  }
  path = folder + "/" + std::string(name);
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Uses lstat, so a link whose target is gone still counts as taken. An error other than "no such
// entry" also counts as taken, since the name cannot be shown to be free.
bool PathTaken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

bool FileWriteSteps::CreateFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Callers build their messages from errno, so the error code is carried over to it. A folder
  // that already exists is not an error.
  if (ec) {
    errno = ec.value();
    return false;
  }
  return true;
}

int FileWriteSteps::CreateTemp(const std::string& path) {
  // O_EXCL makes the call fail with EEXIST when the name exists, so another writer's temporary
  // file is never opened or truncated.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// May write fewer bytes than asked and returns that count; WriteAll loops over the rest. A call
// interrupted by a signal is simply repeated.
long FileWriteSteps::Write(int fd, const uint8_t* data, size_t size) {
  for (;;) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

bool FileWriteSteps::SyncFile(int fd) {
  return ::fsync(fd) == 0;
}

bool FileWriteSteps::Close(int fd) {
  return ::close(fd) == 0;
}

bool FileWriteSteps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileWriteSteps::SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  // Kept across the close, which may change errno, so that the caller reports the reason the flush
  // failed.
  int err = errno;
  ::close(fd);
  errno = err;
#if defined(__EMSCRIPTEN__)
  // In a web page the folder lives in memory, and the page copies it into the browser's
  // own storage when asked (and every few seconds, and when the page is left): ask now.
  if (ok)
    EM_ASM({
      if (Module['persistFiles']) Module['persistFiles']();
    });
#endif
  return ok;
}

// The override wins, then the environment variable, then the folder SDL names. SDL is asked once
// and its answer kept, even a failed one, in which case the result stays empty and callers treat
// that as no folder.
std::string DataFolder::Path() {
  FolderState& s = State();
  if (!s.overridePath.empty()) return s.overridePath;
  if (const char* env = std::getenv("GRAVBALL_DATA_DIR"); env && *env) return TrimSeparators(env);
  if (!s.sdlQueried) {
    s.sdlQueried = true;
    if (char* p = SDL_GetPrefPath("gravball", "gravball")) {
      s.sdlPath = TrimSeparators(p);
      SDL_free(p);
    }
  }
  return s.sdlPath;
}

void DataFolder::Override(std::string path) {
  // Queued bytes are looked up by name alone, so a write still pending for the old folder would
  // otherwise be returned as the content of the new one.
  WaitForWrites();
  State().overridePath = TrimSeparators(std::move(path));
}

// Keeps a name inside the data folder: no separators, and no ".." anywhere, so "a..b" is refused
// too while ".hidden" passes. A NUL is refused because the system calls would cut the path there.
bool DataFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

DataFolder::ReadStatus DataFolder::ReadFile(std::string_view name, std::vector<uint8_t>& bytes,
                                            std::string* error) {
  bytes.clear();
  std::string folder, path, err;
  if (!Resolve(name, folder, path, err)) {
    if (error) *error = err;
    return ReadStatus::Failed;
  }
  // A queued write is newer than what the disk holds, so its bytes answer the read. Without this,
  // a read straight after a background write could return the old content.
  if (auto queued = State().writer.Pending(std::string(name))) {
    bytes = *queued;
    return ReadStatus::Ok;
  }
  // Only a regular file of a sane size: a folder, device or pipe under the name, or a file
  // grown without limit, is a failure rather than something to read for ever.
  std::string text;
  switch (ReadInputFile(path, text, err)) {
    case InputFileStatus::Missing:
      return ReadStatus::Missing;
    case InputFileStatus::Refused:
      if (error) *error = err;
      return ReadStatus::Failed;
    case InputFileStatus::Ok:
      break;
  }
  bytes.assign(text.begin(), text.end());
  return ReadStatus::Ok;
}

// In background mode success means only that the name was accepted and the write queued; a later
// failure comes through ReportFinishedWrites. The bytes are copied because the span may not
// outlive this call.
FileResult DataFolder::WriteFile(std::string_view name, std::span<const uint8_t> bytes) {
  std::string folder, path, err;
  if (!Resolve(name, folder, path, err)) return FileResult::Failure(err);
  FolderState& s = State();
  if (s.background) {
    s.writer.Push({std::string(name), folder, path,
                   std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end())});
    return {};
  }
  return WriteAtomically(folder, path, bytes);
}

namespace {

FileResult WriteAtomically(const std::string& folder, const std::string& path,
                           std::span<const uint8_t> bytes) {
  if (!Steps().CreateFolder(folder))
    return FileResult::Failure(SystemError("cannot create folder", folder, errno));
  return WriteFileAtomically(path, bytes);
}

// Writes all of `bytes` to `fd`; false with errno set (EIO for a write of nothing).
bool WriteAll(FileWriteSteps& steps, int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A short write just moves `done` on: of 10 bytes, a first call taking 6 leaves 4 for the
    // next.
    long n = steps.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A device or a pipe: written where it is, without a temporary file.
FileResult WriteInPlace(const std::string& path, std::span<const uint8_t> bytes) {
  // No O_CREAT: the caller has just found something at this path, and a plain file must not appear
  // in its place if it has gone since.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return FileResult::Failure(SystemError("cannot open", path, errno));
  FileWriteSteps& steps = Steps();
  if (!WriteAll(steps, fd, bytes)) {
    const int e = errno;
    ::close(fd);
    return FileResult::Failure(SystemError("cannot write", path, e));
  }
  // A terminal or a pipe cannot be flushed to storage; that is no failure.
  if (!steps.SyncFile(fd) && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
    const int e = errno;
    ::close(fd);
    return FileResult::Failure(SystemError("cannot flush", path, e));
  }
  if (!steps.Close(fd)) return FileResult::Failure(SystemError("cannot close", path, errno));
  return {};
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) return FileResult::Failure("no file name given");
  struct stat st;
  // A path that cannot be examined, such as a file not yet there, goes on to the normal route,
  // where creating the temporary file reports any real problem.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return FileResult::Failure("cannot write " + path + ": it is a folder");
    return WriteInPlace(path, bytes);
  }
  const size_t slash = path.find_last_of('/');
  // "a.txt" gives ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  FileWriteSteps& steps = Steps();

  // A fresh temporary name in the same folder, so that the rename stays on one file system.
  FolderState& s = State();
  std::string temp;
  int fd = -1;
  // Only a name already in use is worth another try, with the next counter value. Other errors,
  // such as a full disk or a missing permission, would repeat, so they end the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++s.tempCounter);
    fd = steps.CreateTemp(temp);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return FileResult::Failure(SystemError("cannot create temporary file", temp, errno));

  // Removes the temporary file and leaves the target untouched. The error number is passed by
  // value, so the close and unlink in here cannot overwrite it before the message is made.
  auto abandon = [&](const std::string& what, int e, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return FileResult::Failure(SystemError(what, path, e));
  };
  if (!WriteAll(steps, fd, bytes)) return abandon("cannot write", errno, true);
  // Flushed before the rename; in the other order a power cut could leave the new name pointing at
  // content that never reached storage.
  if (!steps.SyncFile(fd)) return abandon("cannot flush", errno, true);
  // Passes false because the descriptor is given up even when close fails. Closing it again could
  // hit a file another thread has just opened under the same number.
  if (!steps.Close(fd)) return abandon("cannot close", errno, false);
  if (!steps.Rename(temp, path)) return abandon("cannot replace", errno, false);
  // The new file is complete and in place; without the folder flush the rename itself may
  // not survive a power cut, so the caller hears of it.
  if (!steps.SyncFolder(folder))
    return FileResult::Failure(SystemError("cannot flush folder after writing", path, errno));
  return {};
}

// Switching off blocks until the queue is written and its failures are reported, then ends the
// thread. Switching on starts nothing yet; the first Push does.
void DataFolder::SetBackgroundWrites(bool on) {
  FolderState& s = State();
  s.background = on;
  if (!on) {
    WaitForWrites();
    s.writer.Stop();  // no thread left behind (a forked child would inherit a dead one)
  }
}

bool DataFolder::backgroundWrites() {
  return State().background;
}

void DataFolder::WaitForWrites() {
  State().writer.Wait();
  ReportFinishedWrites();
}

// Runs the handler on the calling thread and with the writer's lock released, so the handler may
// itself read or write files here. Without a handler, failures go to the log.
void DataFolder::ReportFinishedWrites() {
  FolderState& s = State();
  for (const auto& [name, error] : s.writer.TakeFailures()) {
    if (s.onFailure)
      s.onFailure(name, error);
    else
      Log::Warning("Could not write " + name + ": " + error);
  }
}

void DataFolder::SetWriteFailureHandler(WriteFailureHandler handler) {
  State().onFailure = std::move(handler);
}

// Tries the real thing, creating and deleting a small probe file, rather than reading permission
// bits. The probe follows the temporary-name pattern, so one left by a crash is picked up by
// RemoveStaleTempFiles.
FileResult DataFolder::CheckWritable() {
  WaitForWrites();
  const std::string folder = Path();
  if (folder.empty()) return FileResult::Failure("no data folder is available");
  FileWriteSteps& steps = Steps();
  if (!steps.CreateFolder(folder))
    return FileResult::Failure(std::string("cannot create it: ") + std::strerror(errno));
  FolderState& s = State();
  const std::string probe =
      folder + "/.write-check.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++s.tempCounter);
  int fd = steps.CreateTemp(probe);
  if (fd < 0) return FileResult::Failure(std::string("cannot write in it: ") + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

namespace {

// "<plain name>.tmp-<pid>-<counter>", as WriteFile names its temporary files; the pid of the
// writer, or 0 for any other name.
long TempFileOwner(std::string_view file) {
  // For "save.json.tmp-812-3" the mark is at 9, `rest` is "812-3" and the dash is at 3, so the
  // owner is 812. The last mark is taken, since the plain name may contain one itself.
  const size_t mark = file.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return 0;
  if (!DataFolder::IsPlainName(file.substr(0, mark))) return 0;
  std::string_view rest = file.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view s) {
    // The limit of 18 digits keeps the number within a 64-bit long.
    return !s.empty() && s.size() <= 18 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return std::stol(std::string(rest.substr(0, dash)));
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to another user, so it counts as running.
bool ProcessRunning(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// Deletes temporary files whose writer has ended without renaming them, and returns how many. A
// file is kept if its pid is this process or any running one, so a reused pid merely delays the
// removal. A missing folder sets `ec` and gives 0.
int DataFolder::RemoveStaleTempFiles() {
  WaitForWrites();
  const std::string folder = Path();
  if (folder.empty()) return 0;
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const long pid = TempFileOwner(file);
    if (pid <= 0 || pid == ::getpid() || ProcessRunning(pid)) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    if (::unlink((folder + "/" + file).c_str()) == 0) ++removed;
  }
  return removed;
}

bool DataFolder::Exists(std::string_view name) {
  std::string folder, path, err;
  if (!Resolve(name, folder, path, err)) return false;
  // A queued write counts as existing, which matches what ReadFile would return for the name.
  return State().writer.Pending(std::string(name)) || IsRegularFile(path);
}

FileResult DataFolder::RemoveFile(std::string_view name) {
  // A write still in the queue would otherwise bring the file back after it was deleted.
  WaitForWrites();
  std::string folder, path, err;
  if (!Resolve(name, folder, path, err)) return FileResult::Failure(err);
  // A file that is already gone counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return FileResult::Failure(SystemError("cannot delete", path, errno));
  return {};
}

// Renames the file to its name, the label and a UTC time stamp, as in "save.json.bad-<stamp>", so
// its content is kept while the original name becomes free. If that is taken, "-2", "-3" and so on
// up to "-1000" are tried.
FileResult DataFolder::MoveAside(std::string_view name, std::string_view label, std::string* newName) {
  WaitForWrites();
  std::string folder, path, err;
  if (!Resolve(name, folder, path, err)) return FileResult::Failure(err);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = std::string(name) + "." + std::string(label) + "-" + stamp;
  std::string target = base;
  // The check is needed because rename silently replaces an existing file, so two moves within one
  // second would lose the first copy.
  for (int n = 2; PathTaken(folder + "/" + target); ++n) {
    if (n > 1000) return FileResult::Failure("no free name to move " + path + " aside");
    target = base + "-" + std::to_string(n);
  }
  if (!Steps().Rename(path, folder + "/" + target))
    return FileResult::Failure(SystemError("cannot move aside", path, errno));
  Steps().SyncFolder(folder);
  if (newName) *newName = target;
  return {};
}

void DataFolder::SetWriteStepsForTesting(FileWriteSteps* steps) {
  // The writer thread reads this pointer while it works, so it must be idle before the steps are
  // swapped. The object stays the caller's and must outlive its use here; null restores the
  // default steps.
  WaitForWrites();
  State().steps = steps;
}

}  // namespace engine
