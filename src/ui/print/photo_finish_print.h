#pragma once
// The main window's print commands: "Print this frame" and "Print Goal photo series" (Print_Frame),
// "Save sheet as PDF...", "Dog Name" (Enter_Print_Dog_name) and the Debug menu's "Printer dialog"
// (Show_Printer_Dialog). The sheet goes to the current printer and, with the settings switch on,
// also to "<recording name>.pdf" beside its recording.
//
// Integration (main window): construct after FrameReview with the recording, the review, the menu
// and a host; the commands item_print_frame, item_print_series, item_dog_name,
// item_save_sheet_pdf and item_printer_dialog are enabled and connected here.
#include <QImage>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main_window/main_menu.h"
#include "print/print_frame_layout.h"
#include "timing/compensations.h"

class QPageLayout;
class QWidget;

namespace runora {

class cls_VideoFile_handler;
class FrameReview;

struct PhotoFinishPrintHost {
  std::function<Compensations()> compensations;  // g_Box_delay
  std::function<std::string()> print_dog_name;   // m_Print_Dog_Name
  std::function<void(const std::string&)> set_print_dog_name;
  // "Save sheet as PDF...": the file to write, suggested beside the recording; nothing when the
  // operator cancels. Empty: a file dialog.
  std::function<std::optional<std::string>(const std::string& suggested)> choose_pdf_file;
};

// The sheet's data and its pictures, captions drawn in.
struct SheetContent {
  PrintFrameInput input;
  std::vector<QImage> pictures;
};

class PhotoFinishPrint : public QObject {
  Q_OBJECT
 public:
  PhotoFinishPrint(cls_VideoFile_handler& recording, FrameReview& review, const MainMenu& menu,
                   PhotoFinishPrintHost host, QWidget* main_window);

  // Prints the sheet of the shown frame (series false) or the goal or split photo series. Only a
  // beep without an open recording.
  void Print_Frame(bool series, bool split);
  void Save_Sheet_As_Pdf();
  void Enter_Print_Dog_name();
  void Show_Printer_Dialog();

  // What a print would put on the sheet now. A series moves the frame review to each dog's frame
  // and back to the frame shown before. The dog name for printing is used, not cleared.
  SheetContent sheet_content(bool series, bool split, const std::string& printer_name, bool black_and_white);
  // The page of PDF sheets: the current printer's paper, portrait.
  static QPageLayout pdf_page_layout();

 private:
  void connect_menu(const MainMenu& menu);
  QImage shown_picture() const;
  QImage picture_at(int position);
  void write_archive(const SheetContent& content);

  cls_VideoFile_handler& recording_;
  FrameReview& review_;
  PhotoFinishPrintHost host_;
  QWidget* main_window_;
};

}  // namespace runora
