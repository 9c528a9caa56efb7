// Test helper: write steps that fail one chosen step of an atomic write, as the system
// call would (errno EIO). A failing write call first writes half of its bytes.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <string>

#include "engine/platform/data_folder.h"

namespace gbtest {

class FailingSteps : public engine::FileWriteSteps {
 public:
  enum class Step { CreateFolder, CreateTemp, Write, SyncFile, Close, Rename, SyncFolder };
  explicit FailingSteps(Step s) : fail(s) {}
  bool CreateFolder(const std::string& f) override {
    return fail == Step::CreateFolder ? Fail() : FileWriteSteps::CreateFolder(f);
  }
  int CreateTemp(const std::string& p) override {
    return fail == Step::CreateTemp ? (Fail(), -1) : FileWriteSteps::CreateTemp(p);
  }
  long Write(int fd, const uint8_t* d, size_t n) override {
    if (fail != Step::Write) return FileWriteSteps::Write(fd, d, n);
    if (n > 1 && !wroteHalf) {
      wroteHalf = true;
      return FileWriteSteps::Write(fd, d, n / 2);
    }
    Fail();
    return -1;
  }
  bool SyncFile(int fd) override { return fail == Step::SyncFile ? Fail() : FileWriteSteps::SyncFile(fd); }
  bool Close(int fd) override {
    if (fail != Step::Close) return FileWriteSteps::Close(fd);
    ::close(fd);  // the descriptor is gone either way, as with a real failing close
    return Fail();
  }
  bool Rename(const std::string& a, const std::string& b) override {
    return fail == Step::Rename ? Fail() : FileWriteSteps::Rename(a, b);
  }
  bool SyncFolder(const std::string& f) override {
    return fail == Step::SyncFolder ? Fail() : FileWriteSteps::SyncFolder(f);
  }

 private:
  bool Fail() {
    errno = EIO;
    return false;
  }
  Step fail;
  bool wroteHalf = false;
};

}  // namespace gbtest
