// The print commands on a PDF printer, offscreen: "Print this frame", "Print Goal photo series",
// "Dog Name", "Save sheet as PDF...", the Debug menu's "Printer dialog", the print rule, a missing or
// failing printer, the archive PDF beside the recording, and the window prints: the results window's
// "Print", the event editor's "Print form" and the speaker card's "Print".
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPrinter>

#include <filesystem>

#include "event/form_event_registration.h"
#include "event/form_runo_results.h"
#include "event/form_runora_speaker_card.h"
#include "infra/settings_store.h"
#include "main_window/heat/frm_progress.h"
#include "main_window/review/review_picture_box.h"
#include "pdf_reader.h"
#include "platform/do_sleep.h"
#include "platform/qt_event_pump.h"
#include "print/current_printer.h"
#include "print/photo_finish_print.h"
#include "print/print_box_time.h"
#include "print/print_job.h"
#include "print/select_printer.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora {
namespace {

// A high-resolution printer writing a PDF to path with Qt's default page size and margins; SetUp
// makes it the current printer, so a print lands in a file the test reads back.
std::unique_ptr<QPrinter> pdf_printer(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  return printer;
}

// Compares each pixel's QRgb with colour.rgb(), so only an exact, opaque match counts; used to
// find the yellow caption.
bool has_colour(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour.rgb()) return true;
  return false;
}

// Fixture opening a recording under races/ in a review window with two box times set, a
// PhotoFinishPrint whose host callbacks read and write fixture fields, a progress window, a PDF
// current printer, a print-dialog runner that counts, and an Alt key the test controls.
class PrintCommands : public test::ReviewFixture {
 protected:
  void SetUp() override {
    test::ReviewFixture::SetUp();
    std::filesystem::create_directories(dir.file("races"));
    test::make_recording(recording_path, test::RecordingShape{160, 120, 12});
    ASSERT_TRUE(open(recording_path)) << prompts->last_text();
    // Box 3 is set at slider 4 and box 1 at slider 6, leaving the review at 6; the sheets list Dog
    // 3 before Dog 1, and print_this_frame checks the slider is still at 6.
    set_slider(4);
    click(QStringLiteral("Command_BOX_set_time_2"));  // box 3 first
    set_slider(6);
    click(QStringLiteral("Command_BOX_set_time_0"));  // then box 1
    PhotoFinishPrintHost host;
    // A box delay of 250 ms, printed as "Box delay = 250 ms".
    host.compensations = [] {
      Compensations c;
      c.box_delay = 250;
      return c;
    };
    // dog_name holds the one name the next print uses; the dog-name test shows it cleared after
    // use.
    host.print_dog_name = [this] { return dog_name; };
    host.set_print_dog_name = [this](const std::string& name) { dog_name = name; };
    // Records the suggested path and returns chosen_pdf; std::nullopt stands for the operator
    // cancelling the file choice.
    host.choose_pdf_file = [this](const std::string& suggested) {
      suggested_pdf = suggested;
      return chosen_pdf;
    };
    print = new PhotoFinishPrint(recording, *review, menu, host, window.get());
    progress = new Frm_progress(window.get());
    set_print_progress_window(progress);
    replace_current_printer(pdf_printer(printer_pdf));
    // Every dialog is counted; without dialog_answer it returns false, which the print commands
    // treat as a cancelled dialog.
    install_print_dialog_runner([this](QPrinter& settings, QWidget*) {
      ++dialogs;
      return dialog_answer ? dialog_answer(settings) : false;
    });
    install_alt_key_reader([this] { return alt_held; });
  }
  void TearDown() override {
    // The hooks are removed before the base TearDown, so no global keeps calling lambdas that hold
    // this fixture.
    install_alt_key_reader({});
    install_print_dialog_runner({});
    replace_current_printer(nullptr);
    set_print_progress_window(nullptr);
    test::ReviewFixture::TearDown();
  }

  // An ASSERT in a helper leaves only the helper, so after a missing or disabled action the
  // calling test runs on with the failure recorded.
  void trigger(const char* name) {
    QAction* action = menu.action(QString::fromUtf8(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  bool printed() const { return std::filesystem::exists(printer_pdf); }
  std::string printed_text() const { return test::pdf_text(printer_pdf, dir); }

  std::string recording_path = dir.file("races/Cup_Final.xw3");
  std::string archive_pdf = dir.file("races/Cup_Final.pdf");
  std::string printer_pdf = dir.file("printer.pdf");
  PhotoFinishPrint* print = nullptr;
  Frm_progress* progress = nullptr;
  std::string dog_name;
  std::string suggested_pdf;
  std::optional<std::string> chosen_pdf;
  int dialogs = 0;
  std::function<bool(QPrinter&)> dialog_answer;
  bool alt_held = false;
};

// With no setting and no Alt the frame prints without a dialog; the progress window ends hidden at
// 100 percent and, with the archive switch off, no archive PDF is written.
TEST_F(PrintCommands, print_this_frame_prints_the_sheet_of_the_shown_frame) {
  trigger("item_print_frame");
  ASSERT_TRUE(printed()) << prompts->last_text();
  std::string missing;
  EXPECT_TRUE(test::in_order(printed_text(),
                             {"Spring cup", "Heat: 7 Final at: 2024-05-01 14:00:00", "Dog Name", "Dog 3", "Dog 1",
                              "Box delay = 250 ms", "File name: Cup_Final.xw3",
                              "printer: Print to File (PDF)"},
                             &missing))
      << missing << "\n" << printed_text();
  EXPECT_NE(printed_text().find("Elapsed time"), std::string::npos);
  EXPECT_EQ(test::pdf_image_count(printer_pdf, dir), 1);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->percent(), 100);
  EXPECT_EQ(review->slider_position(), 6) << "the review stays where it was";
  EXPECT_EQ(dialogs, 0) << "no dialog unless asked for";
  EXPECT_FALSE(std::filesystem::exists(archive_pdf)) << "the archive switch is off";
}

// Two dogs have a time, so the series holds two pictures; the review goes back to slider 9
// afterwards.
TEST_F(PrintCommands, goal_photo_series_visits_each_ranked_dog_and_returns) {
  set_slider(9);
  trigger("item_print_series");
  ASSERT_TRUE(printed()) << prompts->last_text();
  EXPECT_NE(printed_text().find("Goal photos"), std::string::npos);
  EXPECT_EQ(test::pdf_image_count(printer_pdf, dir), 2) << "two dogs have a time";
  EXPECT_EQ(review->slider_position(), 9);
}

// After Do_Close each of the three commands beeps once, and nothing is printed or shown.
TEST_F(PrintCommands, without_a_recording_the_print_commands_only_beep) {
  browser->Do_Close();
  const int beeps = prompts->beeps;
  trigger("item_print_frame");
  trigger("item_print_series");
  trigger("item_save_sheet_pdf");
  EXPECT_EQ(prompts->beeps, beeps + 3);
  EXPECT_FALSE(printed());
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(PrintCommands, dog_name_for_printing_is_drawn_on_a_copy_and_used_once) {
  // The scripted input answers the name prompt.
  prompts->inputs.push_back(std::string("Swift Lad"));
  trigger("item_dog_name");
  EXPECT_EQ(dog_name, "Swift Lad");
  EXPECT_EQ(prompts->shown.back().text, "Enter dog name for printing");

  // The last argument asks for a colour printer, so the name is expected in yellow on the sheet's
  // copy of the frame but not on the display surface.
  const SheetContent content = print->sheet_content(false, false, "test", false);
  ASSERT_EQ(content.pictures.size(), 1u);
  EXPECT_TRUE(has_colour(content.pictures[0], QColor(255, 255, 0))) << "the name is drawn into the printed frame";
  EXPECT_FALSE(has_colour(upright_copy(review->picture_box()->surface()), QColor(255, 255, 0)))
      << "the frame display itself is not drawn on";

  // Printing uses the name and clears it.
  trigger("item_print_frame");
  EXPECT_TRUE(printed());
  EXPECT_EQ(dog_name, "") << "the name went with that print";

  // std::nullopt answers the prompt as cancelled, which must leave the name as it was.
  prompts->inputs.push_back(std::nullopt);
  dog_name = "Bolt";
  trigger("item_dog_name");
  EXPECT_EQ(dog_name, "Bolt") << "cancel keeps the name";
}

// show_printer_dialog set to "1" shows the dialog; with no answer it is cancelled, nothing prints
// and the progress window stays hidden; with the setting at "0", holding Alt shows it again and an
// accepting answer prints.
TEST_F(PrintCommands, print_rule_shows_the_dialog_when_switched_on_or_alt_is_held) {
  write_setting("Settings", "show_printer_dialog", "1");
  trigger("item_print_frame");
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(printed()) << "a cancelled dialog cancels the print";
  EXPECT_FALSE(progress->isVisible());

  write_setting("Settings", "show_printer_dialog", "0");
  alt_held = true;
  dialog_answer = [](QPrinter&) { return true; };
  trigger("item_print_frame");
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(printed());
}

// The copy count, colour mode and orientation set in the dialog are taken over while the output
// file stays printer_pdf; a cancelled dialog leaves the copy count at 2 although it set 5, so the
// dialog works on settings that are kept only when accepted.
TEST_F(PrintCommands, chosen_printer_settings_are_taken_over_and_cancel_changes_nothing) {
  dialog_answer = [](QPrinter& chosen) {
    chosen.setCopyCount(2);
    chosen.setColorMode(QPrinter::GrayScale);
    chosen.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  trigger("item_printer_dialog");
  EXPECT_EQ(dialogs, 1);
  QPrinter& current = current_printer();
  EXPECT_EQ(current.copyCount(), 2);
  EXPECT_TRUE(printer_black_and_white(current));
  EXPECT_EQ(current.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(current.outputFileName().toStdString(), printer_pdf);

  // A black-and-white printer gets a black caption.
  const SheetContent series = print->sheet_content(true, false, "test", printer_black_and_white(current));
  // With a series asked for and the printer now black-and-white, both pictures exist and the first
  // has no yellow.
  ASSERT_EQ(series.pictures.size(), 2u);
  EXPECT_FALSE(has_colour(series.pictures[0], QColor(255, 255, 0)));

  dialog_answer = [](QPrinter& chosen) {
    chosen.setCopyCount(5);
    return false;
  };
  trigger("item_printer_dialog");
  EXPECT_EQ(current_printer().copyCount(), 2);
}

// A PDF printer with no file name counts as no printer: the dialog is offered, and cancelling it
// leads to the "No printer availible" message; once the dialog names a file, that file is written.
TEST_F(PrintCommands, without_a_printer_the_dialog_offers_a_file_else_no_printer_availible) {
  auto no_printer = std::make_unique<QPrinter>();
  no_printer->setOutputFormat(QPrinter::PdfFormat);  // no system printer and no file chosen yet
  replace_current_printer(std::move(no_printer));
  trigger("item_print_frame");
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(prompts->saw("No printer availible"));
  EXPECT_FALSE(progress->isVisible());

  const std::string chosen_file = dir.file("chosen.pdf");
  dialog_answer = [&](QPrinter& chosen) {
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(QString::fromStdString(chosen_file));
    return true;
  };
  trigger("item_print_frame");
  EXPECT_TRUE(std::filesystem::exists(chosen_file));
}

TEST_F(PrintCommands, archive_switch_writes_the_sheet_beside_its_recording) {
  // pdf_beside_recording writes races/Cup_Final.pdf next to races/Cup_Final.xw3 along with the
  // print.
  write_setting("Settings", "pdf_beside_recording", "1");
  trigger("item_print_frame");
  EXPECT_TRUE(printed());
  ASSERT_TRUE(std::filesystem::exists(archive_pdf));
  EXPECT_NE(test::pdf_text(archive_pdf, dir).find("Dog 3"), std::string::npos);

  // No printer at all: the archive still gets its sheet, and nobody is asked anything.
  std::filesystem::remove(archive_pdf);
  auto no_printer = std::make_unique<QPrinter>();
  no_printer->setOutputFormat(QPrinter::PdfFormat);
  // Even with no usable printer the series reaches the archive with its two pictures, with no
  // dialog and no new message.
  replace_current_printer(std::move(no_printer));
  const std::size_t messages = prompts->shown.size();
  trigger("item_print_series");
  EXPECT_TRUE(std::filesystem::exists(archive_pdf));
  EXPECT_EQ(test::pdf_image_count(archive_pdf, dir), 2);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(prompts->shown.size(), messages);
}

TEST_F(PrintCommands, a_printer_that_fails_is_reported_and_the_progress_window_hidden) {
  // A file in a folder that does not exist makes the print fail; the message must start with
  // "Printer error" (rfind at 0 tests the start) and the progress window must end hidden.
  replace_current_printer(pdf_printer(dir.file("no such folder/out.pdf")));
  trigger("item_print_frame");
  ASSERT_FALSE(prompts->shown.empty());
  EXPECT_EQ(prompts->last_text().rfind("Printer error", 0), 0u) << prompts->last_text();
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(PrintCommands, save_sheet_as_pdf_writes_where_the_operator_chose) {
  // The suggestion is the archive path; a chosen name without extension gets ".pdf" added, and
  // nothing goes to the printer file.
  chosen_pdf = dir.file("office copy");
  trigger("item_save_sheet_pdf");
  EXPECT_EQ(suggested_pdf, archive_pdf);
  const std::string written = dir.file("office copy.pdf");
  ASSERT_TRUE(std::filesystem::exists(written)) << prompts->last_text();
  EXPECT_NE(test::pdf_text(written, dir).find("Heat: 7 Final"), std::string::npos);
  EXPECT_FALSE(printed()) << "not sent to the printer";

  std::filesystem::remove(written);
  // No choice, std::nullopt, must write nothing.
  chosen_pdf.reset();
  trigger("item_save_sheet_pdf");
  EXPECT_FALSE(std::filesystem::exists(written));
}

TEST_F(PrintCommands, results_window_prints_its_picture_with_the_printed_by_line) {
  Form_Runo_Results& results = board->results_window();
  results.show();
  std::string seen_while_printing;
  // The pump runs while the print is under way; it overwrites the capture while it is still empty,
  // so the first non-empty printed_text seen during the print is kept.
  set_event_pump([&] {
    QCoreApplication::processEvents();
    if (seen_while_printing.empty()) seen_while_printing = results.printed_text().toStdString();
  });
  QAction* item_print = results.findChild<QAction*>(QStringLiteral("item_print"));
  ASSERT_NE(item_print, nullptr);
  ASSERT_TRUE(item_print->isEnabled());
  item_print->trigger();
  // The normal Qt event pump comes back for the rest of the test.
  install_qt_event_pump();
  EXPECT_EQ(seen_while_printing.rfind("Printed by ", 0), 0u) << seen_while_printing;
  EXPECT_NE(seen_while_printing.find(" version "), std::string::npos);
  // The "Printed by" line exists only while printing and is gone afterwards.
  EXPECT_TRUE(results.printed_text().isEmpty());
  ASSERT_TRUE(printed()) << prompts->last_text();
  EXPECT_EQ(test::pdf_image_count(printer_pdf, dir), 1);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->percent(), 100);
  // Renamed so keep_for_eyes stores it under a name of its own.
  std::filesystem::rename(printer_pdf, dir.file("results_window.pdf"));
  test::keep_for_eyes(dir.file("results_window.pdf"));
}

// The editor and the speaker card put their own picture on the printer through the same steps.
TEST_F(PrintCommands, event_editor_and_speaker_card_print_their_pictures) {
  Form_event_registration editor;
  Form_Runora_SpeakerCard card;
  struct Case {
    QWidget* window;
    const char* action;
    std::int16_t final_percent;
  };
  // Each case removes printer_pdf first so printed() reflects this window's print; a final_percent
  // of 0 skips the percent check, as for the editor.
  for (const Case& c : {Case{&editor, "intem_print_form", 0}, Case{&card, "item_print", 100}}) {
    std::filesystem::remove(printer_pdf);
    c.window->show();
    QAction* print_action = c.window->findChild<QAction*>(QString::fromUtf8(c.action));
    ASSERT_NE(print_action, nullptr) << c.action;
    ASSERT_TRUE(print_action->isEnabled()) << c.action;
    print_action->trigger();
    ASSERT_TRUE(printed()) << c.action << ": " << prompts->last_text();
    EXPECT_EQ(test::pdf_image_count(printer_pdf, dir), 1) << c.action;
    EXPECT_FALSE(progress->isVisible()) << c.action;
    if (c.final_percent) {
      EXPECT_EQ(progress->percent(), c.final_percent);
    }
    c.window->hide();
  }
}

}  // namespace
}  // namespace runora
