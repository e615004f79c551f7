/*
 * Runs the shared steps of a window print: the print rule, a progress window, and a screenshot of
 * the window drawn on the current printer. A registered progress window takes precedence over one
 * found or made under the job's owner. The destructor hides whichever was used, so every return
 * path leaves it hidden.
 */
#include "print/print_job.h"

#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include "infra/trace.h"
#include "main_window/heat/frm_progress.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"
#include "print/current_printer.h"
#include "print/print_texts.h"
#include "print/select_printer.h"

namespace runora {
namespace {

// 1440 twips per inch over 96 screen pixels per inch.
constexpr double kScreenTwipsPerPixel = 15.0;

QPointer<Frm_progress>& registered_progress() {
  // A QPointer turns null when the registered window is destroyed, so show_progress then falls
  // back to the owner's window.
  static QPointer<Frm_progress> window;
  return window;
}

// The window without its menu bar: what the window shows of its own.
QRect client_area(QWidget* window) {
  QRect area = window->rect();
  for (const QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
    if (bar->isVisible() && bar->geometry().top() <= 0) area.setTop(std::max(area.top(), bar->geometry().bottom() + 1));
  return area;
}

}  // namespace

void set_print_progress_window(Frm_progress* window) { registered_progress() = window; }

PrintJob::PrintJob(QWidget* owner) : owner_(owner) {}

PrintJob::~PrintJob() { hide_progress(); }

bool PrintJob::rule() { return Print_Rule(owner_) == PrintTarget::Printer; }

void PrintJob::show_progress(const char* action) {
  progress_ = registered_progress();
  if (progress_ == nullptr) {
    // The owner's own progress window, made once and kept with it.
    progress_ = owner_ ? owner_->findChild<Frm_progress*>(QStringLiteral("Frm_progress"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (progress_ == nullptr) progress_ = new Frm_progress(owner_);
  }
  progress_->setWindowTitle(QStringLiteral("Runora printing"));
  progress_->Set_Caption(QString::fromStdString(progress_caption(action, device_name())));
  progress_->Set_Percent(0);
  progress_->show();
  progress_->raise();
}

bool PrintJob::start(const char* action) {
  if (!rule()) return false;
  show_progress(action);
  return true;
}

QPrinter& PrintJob::printer() const { return current_printer(); }

std::string PrintJob::device_name() const { return printer_device_name(current_printer()); }

void PrintJob::percent(std::int16_t value) {
  if (progress_) progress_->Set_Percent(value);
}

void PrintJob::wait(std::int32_t mill) { Do_Sleep(mill, true); }

void PrintJob::hide_progress() {
  if (progress_) progress_->hide();
}

bool PrintJob::print_window_image(QWidget* window, double left_twips, double top_twips) {
  const QPixmap picture = window->grab(client_area(window));
  QPrinter& p = printer();
  QPainter painter;
  bool printed = painter.begin(&p);
  if (printed) {
    // Example: at 1200 dpi a twip is 1200 / 1440 ≈ 0.833 dots, so an 800-pixel-wide window prints
    // 800 × 15 × 0.833 = 10 000 dots wide, and a left of 800 twips starts 667 dots in.
    const double dots_per_twip = p.resolution() / 1440.0;
    const QSizeF size = picture.deviceIndependentSize() * kScreenTwipsPerPixel * dots_per_twip;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(left_twips * dots_per_twip, top_twips * dots_per_twip), size), picture,
                       QRectF(picture.rect()));
    // Either a failed end or the printer's error state counts as a failed print.
    printed = painter.end() && p.printerState() != QPrinter::Error;
  }
  if (!printed) {
    hide_progress();
    Trace_Items("*print_window_image, printer error on ", device_name());
    prompter().message("Printer error\nThe window was not printed on " + device_name() + ".", "Runora print",
                       MessageKind::Exclamation);
  }
  return printed;
}

}  // namespace runora
