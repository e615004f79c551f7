#pragma once
// FinishStripWindow, "Runora finish strip": the finish strip of the open recording (the pixels along
// the goal line of every frame or field, time running left to right over a scale in seconds and
// hundredths). Built on a worker thread with its progress shown, so a long recording never freezes
// the program; a click on the strip moves the frame review to that frame or field, and the picture
// the review shows is marked on the strip. The strip can be saved as a PNG picture.
//
// Integration: the frame review owns one such window, calls build() with the recording's source,
// show_position() whenever its slider moves, and stop() when the recording closes.
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "strip/finish_strip.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace runora {

class StripView;

class FinishStripWindow : public QWidget {
  Q_OBJECT
 public:
  // go_to_position moves the review to a slider position (frame or field number).
  FinishStripWindow(std::function<void(int position)> go_to_position, QWidget* owner);
  ~FinishStripWindow() override;

  // Starts building the strip of `source` in the background (a build in progress is stopped first)
  // and shows the window.
  void build(const StripSource& source);
  // Stops a build in progress and empties the window.
  void stop();
  bool building() const { return worker_.joinable() && !finished_; }
  // The review shows this slider position: marked on the strip.
  void show_position(int position);
  // The strip shown, once built; nothing while building or after a failure.
  const FinishStrip* strip() const { return strip_.get(); }
  // Saves the strip with its time scale at the present column width; false when there is none or
  // the file cannot be written (the reason is shown).
  bool save_png(const QString& path);
  // Clicks on the strip picture at pixel x (as the view does).
  void strip_clicked(int x);
  // Where "Save picture..." saves; a file dialog when empty (tests set it).
  std::function<QString()> choose_save_path;

 signals:
  void strip_ready();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void join_worker();
  void finished(std::shared_ptr<FinishStrip> strip, const QString& problem);
  void redraw();
  int room_for_strip() const;

  std::function<void(int)> go_to_position_;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QSpinBox* column_width_ = nullptr;
  QPushButton* save_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  StripView* view_ = nullptr;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> stop_flag_;
  bool finished_ = true;
  bool by_fields_ = false;
  std::shared_ptr<FinishStrip> strip_;
  int shown_position_ = 0;
};

}  // namespace runora
