#pragma once
// AutoReadingRunner: runs the automatic provisional reading of a recording on a worker thread, so
// the review goes on meanwhile, and keeps the last reading for the recording it was made from. A
// heat just recorded is read when it is first shown; any recording is read on demand. Closing or
// switching the recording stops a reading still running.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "autoread/auto_reading.h"

namespace runora {

class cls_VideoFile_handler;

class AutoReadingRunner : public QObject {
  Q_OBJECT
 public:
  explicit AutoReadingRunner(QObject* parent = nullptr);
  ~AutoReadingRunner() override;  // stops a running reading and waits for its thread
  AutoReadingRunner(const AutoReadingRunner&) = delete;
  AutoReadingRunner& operator=(const AutoReadingRunner&) = delete;

  // The heat recorded into `path` has been appended: it is read when it is next shown.
  void heat_recorded(const std::string& path);
  // The recording now shown (open, or closed): a reading of another recording still running is
  // stopped; a heat just recorded starts its reading.
  void recording_shown(cls_VideoFile_handler& recording);
  // Reads the open recording now, again if it was read before.
  void read(cls_VideoFile_handler& recording);

  struct View {
    bool running = false;
    int percent = 0;
    const AutoReading* reading = nullptr;  // the shown recording's reading, when there is one
    std::string status;                    // one line for the operator; empty when nothing to tell
  };
  View view() const;
  // Waits for a running reading to end (tests).
  bool wait_until_done(int timeout_ms);

 signals:
  // The view changed: progress, a reading done, another recording shown.
  void changed();

 private:
  void stop();
  void finished(std::uint64_t generation, AutoReading reading);

  std::set<std::string> fresh_;  // heats recorded and not yet read
  std::string shown_path_;
  std::int32_t shown_frames_ = 0;
  struct Done {
    std::string path;
    std::int32_t frames = 0;
    AutoReading reading;
  };
  std::optional<Done> done_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<int> percent_{0};
  bool running_ = false;
  std::string running_path_;
  std::int32_t running_frames_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace runora
