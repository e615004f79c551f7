/*
 * Runs the automatic reading of a recording on a worker thread and tracks which result belongs to
 * the recording on screen. heat_recorded marks a path as fresh; recording_shown, told whenever the
 * window shows a recording, starts a reading for a fresh path once and stops a run that belongs to
 * another file. Progress and the result come back to the window's thread through queued calls, and
 * a generation counter lets finished drop the results of stopped runs. view turns this state into
 * status text for the shown recording only, and changed tells listeners to ask for it again.
 */
#include "main_window/results/auto_reading_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <exception>

#include "autoread/recording_reading.h"
#include "recording/video_file_handler.h"
#include "review/goal_line_rules.h"
#include "strip/finish_strip.h"
#include "timing/slider_positions.h"

namespace runora {

AutoReadingRunner::AutoReadingRunner(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("AutoReadingRunner"));
}

// The worker's lambda holds this, so the destructor joins it before the object goes.
AutoReadingRunner::~AutoReadingRunner() { stop(); }

void AutoReadingRunner::heat_recorded(const std::string& path) {
  if (!path.empty()) fresh_.insert(path);
}

void AutoReadingRunner::recording_shown(cls_VideoFile_handler& recording) {
  const std::string path = recording.File_open() ? recording.File_name() : std::string();
  const std::int32_t frames = recording.File_open() ? recording.Num_Frames() : 0;
  // A recording is identified by path and frame count, so the same file with a different frame
  // count counts as a new one.
  if (path != shown_path_ || frames != shown_frames_) {
    if (running_ && (running_path_ != path || running_frames_ != frames)) stop();
    shown_path_ = path;
    shown_frames_ = frames;
    emit changed();
  }
  // The path is erased before reading, so each fresh recording starts one reading; showing it
  // again does not restart it.
  if (!path.empty() && fresh_.count(path) > 0) {
    fresh_.erase(path);
    read(recording);
  }
}

void AutoReadingRunner::read(cls_VideoFile_handler& recording) {
  if (!recording.File_open()) return;
  stop();
  const bool by_fields = slider_counts_fields(recording.Measured_fps(), recording.RGB_interlaced());
  std::optional<GoalLine> line;
  try {
    line = parse_goal_line(recording.Runo_Goal_Finish());
  } catch (const std::exception&) {
    line.reset();
  }
  // The source is taken here, on the window's thread; the worker only reads the file.
  const StripSource source = strip_source_of(recording, by_fields, line.value_or(GoalLine{}));
  bool row_times = false;
  const RowTime row_time = recording_row_time(recording, row_times);
  shown_path_ = running_path_ = source.path;
  shown_frames_ = running_frames_ = recording.Num_Frames();
  running_ = true;
  stop_ = false;
  percent_ = 0;
  // Each run gets a new generation; finished ignores any result whose generation no longer
  // matches.
  const std::uint64_t generation = ++generation_;
  emit changed();
  worker_ = std::thread([this, source, generation, row_time, row_times] {
    AutoReading reading;
    int told = -1;
    try {
      reading = read_recording(source, row_time, [&](std::int32_t done, std::int32_t total) {
        // Multiplied in 64 bits so large counts cannot overflow; e.g. 37 of 200 done gives 18.
        const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 0;
        percent_ = percent;
        // Progress is told in steps of five per cent: the window is not flooded.
        if (percent / 5 != told / 5) {
          told = percent;
          QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
        }
        // The reading goes on only while stop_ is unset.
        return !stop_.load();
      });
    } catch (const std::exception& e) {
      if (stop_) return;  // stopped: nobody waits for this reading
      reading = declined_reading(std::string("not read: ") + e.what());
    }
    reading.row_times = row_times;
    // The result is moved into a call queued to the window's thread, where finished handles it.
    QMetaObject::invokeMethod(
        this, [this, generation, r = std::move(reading)]() mutable { finished(generation, std::move(r)); },
        Qt::QueuedConnection);
  });
}

void AutoReadingRunner::finished(std::uint64_t generation, AutoReading reading) {
  if (generation != generation_) return;  // a reading that was stopped and replaced
  // The worker has posted its last call when this runs, so joining only waits for its thread to
  // end.
  if (worker_.joinable()) worker_.join();
  running_ = false;
  done_ = Done{running_path_, running_frames_, std::move(reading)};
  emit changed();
}

// The flag is set first so the worker's next progress call returns false; join then blocks until
// the worker returns.
void AutoReadingRunner::stop() {
  if (!worker_.joinable()) return;
  stop_ = true;
  worker_.join();
  running_ = false;
  ++generation_;  // whatever it still posted is for nobody
}

// The event loop must run here: finished only arrives as a queued call, and without it running_
// would never clear. True when the reading ended within the timeout.
bool AutoReadingRunner::wait_until_done(int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (running_ && timer.elapsed() < timeout_ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return !running_;
}

AutoReadingRunner::View AutoReadingRunner::view() const {
  View v;
  if (shown_path_.empty()) return v;
  // Progress is shown only for a run of the file on screen.
  if (running_ && running_path_ == shown_path_) {
    v.running = true;
    v.percent = percent_;
    v.status = "Reading the pictures automatically... " + std::to_string(v.percent) + " %";
    return v;
  }
  // A result is shown only when both path and frame count match the recording on screen.
  if (done_ && done_->path == shown_path_ && done_->frames == shown_frames_) {
    v.reading = &done_->reading;
    v.status = "Automatic reading (provisional): " + std::to_string(done_->reading.boxes_read()) + " of 6 boxes read";
    if (!done_->reading.problem.empty()) v.status += " - " + done_->reading.problem;
  }
  return v;
}

}  // namespace runora
