// What one platform context (engine/platform/platform.h) keeps of its data folder: where
// it is, the write steps, the background writer and who hears of its failures. Only
// data_folder.cpp and platform.cpp include this; everything else goes through DataFolder.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/data_folder.h"

namespace engine::detail {

// One writer thread and its queue. Jobs carry their resolved paths and the steps and
// counter to write with, so the thread reads nothing of the folder's settings; the write
// steps are only swapped while it is idle.
class BackgroundWriter {
 public:
  struct Job {
    std::string name, folder, path;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    FileWriteSteps* steps = nullptr;
    std::atomic<unsigned>* tempCounter = nullptr;
    DataFolder::WriteFailureHandler onFailure;  // empty: the folder's handler
  };
  struct Failure {
    std::string name, error;
    DataFolder::WriteFailureHandler onFailure;
  };
  BackgroundWriter() = default;
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  ~BackgroundWriter() { Stop(); }

  void Push(Job job);
  // The bytes of the newest queued write of `name`, or null.
  std::shared_ptr<const std::vector<uint8_t>> Pending(const std::string& name);
  void Wait();
  std::vector<Failure> TakeFailures();
  // Makes every queued write, then ends the thread.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> pending_;
  std::vector<Failure> failures_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

struct DataFolderState {
  std::string overridePath;
  bool sdlQueried = false;
  std::string sdlPath;
  FileWriteSteps defaultSteps;
  FileWriteSteps* steps = nullptr;
  std::atomic<unsigned> tempCounter{0};  // the writer thread and the main thread both name files
  bool background = false;
  DataFolder::WriteFailureHandler onFailure;
  // Last, so that it stops (making every queued write) before the rest goes.
  BackgroundWriter writer;

  FileWriteSteps& Steps() { return steps ? *steps : defaultSteps; }
};

}  // namespace engine::detail
