#pragma once
// One print command from the rule to the hidden progress window: the print rule, the progress
// window with "<action> on" and the printer's name, percentages and waits as each command shows
// them, and the picture of a window placed on the page. The progress window is hidden whenever the
// job ends, also after a failure.
//
// A window's print (results window, event editor, speaker card) is, in full:
//   PrintJob job(this);
//   if (!job.start(kPrintingFormOn)) return;
//   job.wait(600);
//   job.print_window_image(this, 800, 1200);
//   job.wait(1000);
#include <cstdint>
#include <string>

class QPrinter;
class QWidget;

namespace runora {

class Frm_progress;

// The progress window print jobs show: the main window registers the program's one progress
// window; without one, a job makes its own over its owner.
void set_print_progress_window(Frm_progress* window);

class PrintJob {
 public:
  explicit PrintJob(QWidget* owner);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The print rule; then, when printing goes on, the progress window with the caption.
  bool start(const char* action);
  // The two halves of start, for commands that do something in between.
  bool rule();
  void show_progress(const char* action);

  QPrinter& printer() const;
  std::string device_name() const;
  void percent(std::int16_t value);
  void wait(std::int32_t mill);  // letting window events run
  void hide_progress();

  // Draws the picture of the window's client area (without its menu bar) on the printer with its top left corner `left`
  // and `top` twips from the printable area's top left, a screen pixel as 15 twips, and ends the
  // job. A printer failure is shown as "Printer error" with the printer's name; false then.
  bool print_window_image(QWidget* window, double left_twips, double top_twips);

 private:
  QWidget* owner_;
  Frm_progress* progress_ = nullptr;
};

}  // namespace runora
