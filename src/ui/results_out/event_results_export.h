#pragma once
// "Export event results...": every recording of a folder as one table of the day, written to a
// CSV file a spreadsheet opens as it is (UTF-8 with a byte order mark, the locale's decimal
// separator, one header row). Unreadable recordings are named in the closing message.
//
// Integration (main window): construct with the menu command and a host; the host's choosers
// stand for the two file dialogs (tests answer them).
#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QWidget;

namespace runora {

struct EventResultsExportHost {
  std::function<std::string()> start_folder;  // where the folder dialog opens (the capture folder)
  // The folder of recordings; nothing when cancelled. Empty: a folder dialog.
  std::function<std::optional<std::string>(const std::string& start)> choose_folder;
  // The CSV file to write; nothing when cancelled. Empty: a save dialog.
  std::function<std::optional<std::string>(const std::string& suggested)> choose_file;
  // The decimal separator of the operator's locale. Empty: the system locale's.
  std::function<char()> decimal_separator;
};

class EventResultsExport : public QObject {
  Q_OBJECT
 public:
  EventResultsExport(QAction* command, EventResultsExportHost host, QWidget* window);

  // The whole command: folder, collection, file, write, message.
  void item_export_event_results_Click();

 private:
  EventResultsExportHost host_;
  QWidget* window_;
};

}  // namespace runora
