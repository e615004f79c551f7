/*
 * Wires the print menu items to these actions: printing the reviewed frame or a ranked photo
 * series, saving a sheet as PDF, entering a dog name and opening the printer dialog. Each print
 * builds a SheetContent from the open recording and the review panel's pictures. It then sends the
 * sheet to the current printer, a PDF archive beside the recording, or both, while a progress box
 * steps through its percents. Series pictures are fetched by moving the review slider, which is
 * put back afterwards. Each entry point catches std::exception and reports it under kForm_Runora.
 */
#include "print/photo_finish_print.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QSignalBlocker>
#include <QWidget>

#include <ctime>

#include "capture/dib_picture_box.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "main_window/review/frame_review.h"
#include "main_window/review/review_picture_box.h"
#include "main_window/review/review_slider.h"
#include "platform/prompter.h"
#include "print/current_printer.h"
#include "print/photo_series.h"
#include "print/print_box_time.h"
#include "print/print_job.h"
#include "print/print_texts.h"
#include "print/select_printer.h"
#include "print/sheet_document.h"
#include "recording/corrupted_frame_picture.h"
#include "recording/video_file_handler.h"
#include "timing/ranked_result.h"

namespace runora {
namespace {

// A menu item the menu lacks is skipped. A found item is enabled, and its trigger runs slot with
// receiver as context, so the connection ends when receiver is destroyed.
void enable(const MainMenu& menu, const char* name, QObject* receiver, std::function<void()> slot) {
  QAction* action = menu.action(QString::fromUtf8(name));
  if (action == nullptr) return;
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, receiver, [slot = std::move(slot)] { slot(); });
}

}  // namespace

PhotoFinishPrint::PhotoFinishPrint(cls_VideoFile_handler& recording, FrameReview& review, const MainMenu& menu,
                                   PhotoFinishPrintHost host, QWidget* main_window)
    : QObject(main_window), recording_(recording), review_(review), host_(std::move(host)), main_window_(main_window) {
  connect_menu(menu);
}

void PhotoFinishPrint::connect_menu(const MainMenu& menu) {
  enable(menu, "item_print_frame", this, [this] { Print_Frame(false, false); });
  enable(menu, "item_print_series", this, [this] { Print_Frame(true, false); });
  enable(menu, "item_dog_name", this, [this] { Enter_Print_Dog_name(); });
  enable(menu, "item_save_sheet_pdf", this, [this] { Save_Sheet_As_Pdf(); });
  enable(menu, "item_printer_dialog", this, [this] { Show_Printer_Dialog(); });
}

// The page size comes from the current printer whatever the target, and the page is always
// portrait.
QPageLayout PhotoFinishPrint::pdf_page_layout() {
  // A quarter of an inch all round, as most printers leave.
  return QPageLayout(current_printer().pageLayout().pageSize(), QPageLayout::Portrait,
                     QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

QImage PhotoFinishPrint::shown_picture() const { return upright_copy(review_.picture_box()->surface()); }

QImage PhotoFinishPrint::picture_at(int position) {
  ReviewSlider* slider = review_.slider();
  // A position of 0 or below, or outside the slider's range, gets a painted replacement picture of
  // at least 1×1. A failed Create gives an empty image.
  if (position < slider->minimum() || position > slider->maximum() || position < 1) {
    // A frame the recording does not have: the replacement picture, at the display's size.
    cDIBSection replacement;
    const cDIBSection& shown = review_.picture_box()->surface();
    if (!replacement.Create(std::max(1, shown.Width()), std::max(1, shown.Height()))) return {};
    paint_corrupted_frame_picture(replacement);
    return upright_copy(replacement);
  }
  {
    // Blocking signals keeps setValue from triggering the slider's connected handlers.
    // Slider_play_Scroll is then called once directly, and shown_picture copies what it leaves on
    // the surface.
    const QSignalBlocker block(slider);
    slider->setValue(position);
  }
  review_.Slider_play_Scroll();
  return shown_picture();
}

SheetContent PhotoFinishPrint::sheet_content(bool series, bool split, const std::string& printer_name,
                                             bool black_and_white) {
  SheetContent content;
  PrintFrameInput& in = content.input;
  // Without a compensations callback, a default-constructed Compensations is used.
  const Compensations compensations = host_.compensations ? host_.compensations() : Compensations{};
  in.series = series;
  in.split = split;
  in.event_name = recording_.Runo_event();
  in.heat_number = recording_.Runo_Heat_ID();
  in.heat_name = recording_.Runo_Heat_Name();
  in.heat_started = recording_.Runo_start_DateTime();
  in.rows = ranked_result_rows(recording_.Header(), compensations);
  in.box_delay = compensations.box_delay;
  // The elapsed time is whatever Label_heat_time on the review panel shows; without that label it
  // keeps its default.
  if (const QLabel* label = review_.panel()->findChild<QLabel*>(QStringLiteral("Label_heat_time")))
    in.elapsed_label = label->text().toStdString();
  in.file_path = recording_.File_name();
  in.printed_by = printed_by_text(globals().program_title, globals().version_text, default_date_time_text(std::time(nullptr)));
  in.printer_name = printer_name;
  const cDIBSection& shown = review_.picture_box()->surface();
  in.picture_width = shown.Width();
  in.picture_height = shown.Height();

  // A single frame carries the dog name only when one was entered, drawn with rank 0 and box 0.
  if (!series) {
    QImage frame = shown_picture();
    const std::string dog = host_.print_dog_name ? host_.print_dog_name() : std::string();
    if (!dog.empty()) print_BOX_Time(frame, 0, 0, dog, {}, black_and_white);
    content.pictures.push_back(std::move(frame));
    return content;
  }
  // Each dog's frame in rank order, then back to where the operator was.
  const int was_at = review_.slider()->value();
  // For split, each box's split frame is used, otherwise its heat frame. A frame number out of
  // range prints the replacement picture.
  for (const SeriesEntry& entry : photo_series_entries(in.rows, split)) {
    const int position = split ? recording_.Runo_split_frame(entry.box) : recording_.Runo_heat_frame(entry.box);
    QImage picture = picture_at(position);
    print_BOX_Time(picture, entry.rank, entry.box, {}, recording_.Runo_Dog_name(entry.box), black_and_white);
    content.pictures.push_back(std::move(picture));
  }
  // Going back to was_at also runs through picture_at, so the display is redrawn at the operator's
  // frame.
  picture_at(was_at);
  return content;
}

void PhotoFinishPrint::Print_Frame(bool series, bool split) {
  try {
    // With no open recording, it only beeps.
    if (!recording_.File_open()) {
      prompter().beep();
      return;
    }
    const bool archive = pdf_beside_recording_switch();
    // The target comes from Print_Rule, given the archive switch. Nothing ends here, before any
    // progress box appears.
    const PrintTarget target = Print_Rule(main_window_, archive);
    if (target == PrintTarget::Nothing) return;
    QPrinter& printer = current_printer();
    // Whenever the target is not the printer, the device name traced and printed on the sheet is
    // the PDF name.
    const std::string device = target == PrintTarget::Printer ? printer_device_name(printer) : kPdfDeviceName;
    PrintJob job(main_window_);
    job.show_progress(kPrintingFrameOn);
    job.wait(300);
    job.percent(10);
    const QPageLayout page = target == PrintTarget::Printer ? printer.pageLayout() : pdf_page_layout();
    const SheetPage sheet = sheet_page(page);
    Trace_Items("Devicename = ", device, " Width = ", sheet.width, " Height = ", sheet.height,
                " ScaleHeight = ", sheet.printable_height, " ScaleWidth = ", sheet.printable_width,
                " ScaleTop = ", page.paintRect(QPageLayout::Point).top() * kTwipsPerPoint);

    // Grey-scale mode counts only on a real printer; a PDF target always gets the colour caption.
    const bool black_and_white = target == PrintTarget::Printer && printer_black_and_white(printer);
    SheetContent content = sheet_content(series, split, device, black_and_white);
    if (!series) {
      // The name has been printed with this frame; the next frame gets its own.
      if (host_.set_print_dog_name) host_.set_print_dog_name({});
      job.percent(30);
      job.wait(300);
    }
    if (target == PrintTarget::Printer) {
      std::string error;
      // A printer failure hides the progress box and warns, but the steps below still run.
      if (!print_sheet(printer, content.input, content.pictures, error)) {
        job.hide_progress();
        Trace_Items("*Print_Frame, printer error on ", device, ": ", error);
        prompter().message("Printer error\n" + error + "\nThe sheet was not printed on " + device + ".",
                           "Runora print", MessageKind::Exclamation);
      }
    }
    job.percent(70);
    job.wait(300);
    if (archive) {
      // The archive copy is made even when the printer failed: it is then the only copy.
      content.input.printer_name = kPdfDeviceName;
      write_archive(content);
    }
    job.percent(100);
    job.wait(500);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Print_Frame", e);
  }
}

void PhotoFinishPrint::write_archive(const SheetContent& content) {
  // The archive path is derived from the recording's file name. A failed write only warns.
  const std::string path = sheet_pdf_path(recording_.File_name());
  std::string error;
  if (write_sheet_pdf(path, pdf_page_layout(), content.input, content.pictures, error)) {
    Trace_Items("*Print_Frame, sheet saved as ", path);
    return;
  }
  prompter().message("The sheet could not be saved as\n" + path + "\n" + error, "Runora print",
                     MessageKind::Exclamation);
}

void PhotoFinishPrint::Save_Sheet_As_Pdf() {
  try {
    if (!recording_.File_open()) {
      prompter().beep();
      return;
    }
    const std::string suggested = sheet_pdf_path(recording_.File_name());
    std::optional<std::string> chosen;
    // A host chooser, when set, is used instead of the file dialog.
    if (host_.choose_pdf_file) {
      chosen = host_.choose_pdf_file(suggested);
    } else {
      const QString path = QFileDialog::getSaveFileName(main_window_, QStringLiteral("Save sheet as PDF"),
                                                        QString::fromStdString(suggested),
                                                        QStringLiteral("PDF files (*.pdf)"));
      if (!path.isEmpty()) chosen = path.toStdString();
    }
    // A cancelled or empty choice saves nothing.
    if (!chosen || chosen->empty()) return;
    std::string path = *chosen;
    // ".pdf" is appended unless the name already ends in it in any case, so "sheet.PDF" stays as
    // it is and "sheet" becomes "sheet.pdf".
    if (!QString::fromStdString(path).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += ".pdf";
    // Only the shown single frame is saved, in colour, without using the printer. Unlike
    // Print_Frame, this keeps the entered dog name.
    const SheetContent content = sheet_content(false, false, kPdfDeviceName, false);
    std::string error;
    if (!write_sheet_pdf(path, pdf_page_layout(), content.input, content.pictures, error)) {
      prompter().message("The sheet could not be saved as\n" + path + "\n" + error, "Runora print",
                         MessageKind::Exclamation);
      return;
    }
    Trace_Items("*Save_Sheet_As_Pdf, ", path);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Save_Sheet_As_Pdf", e);
  }
}

void PhotoFinishPrint::Enter_Print_Dog_name() {
  try {
    const std::string current = host_.print_dog_name ? host_.print_dog_name() : std::string();
    const auto answer = prompter().input("Enter dog name for printing", globals().program_title, current);
    // Cancelling keeps the old name; an accepted empty answer clears it.
    if (answer && host_.set_print_dog_name) host_.set_print_dog_name(*answer);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Enter_Print_Dog_name", e);
  }
}

void PhotoFinishPrint::Show_Printer_Dialog() {
  try {
    // The qualified name calls the free function rather than this member.
    runora::Show_Printer_Dialog(main_window_);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Show_Printer_Dialog", e);
  }
}

}  // namespace runora
