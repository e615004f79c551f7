/*
 * Runs the "Export event results" command. It asks for a folder of recordings, gathers their
 * headers into one event table, and suggests a CSV name from the first event group's name (or the
 * folder's name). It then asks for the file and writes it atomically in a style chosen by the
 * decimal separator. Each chooser and the separator come from the host when set, otherwise from a
 * Qt dialog or the system locale. The command ends in one message (nothing found, a write error,
 * or counts plus unreadable recordings), and any exception goes to report_failure.
 */
#include "results_out/event_results_export.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QWidget>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "infra/atomic_file.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "platform/prompter.h"
#include "results_out/event_table.h"
#include "results_out/results_csv.h"

namespace runora {
namespace {

const std::string kTitle = "Export event results";

// A file name from an event name: letters, digits and a few marks, the rest "_".
std::string file_stem(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Each byte is kept or replaced on its own; bytes at or above 0x80 are kept, so the multibyte
    // characters of a UTF-8 name pass through whole, while "Heat 3/A" becomes "Heat_3_A".
    out.push_back(std::isalnum(u) != 0 || c == '-' || c == '.' || u >= 0x80 ? c : '_');
  }
  while (!out.empty() && (out.front() == '.' || out.front() == '_')) out.erase(0, 1);
  // Leading dots and underscores are stripped, so "..x" gives "x"; a name made only of such
  // characters, or an empty one, gives "event".
  return out.empty() ? std::string("event") : out;
}

}  // namespace

EventResultsExport::EventResultsExport(QAction* command, EventResultsExportHost host, QWidget* window)
    : QObject(window), host_(std::move(host)), window_(window) {
  setObjectName(QStringLiteral("EventResultsExport"));
  // With a null command nothing is connected, and the export runs only when
  // item_export_event_results_Click is called directly.
  if (command != nullptr) {
    command->setEnabled(true);
    connect(command, &QAction::triggered, this, [this] { item_export_event_results_Click(); });
  }
}

void EventResultsExport::item_export_event_results_Click() {
  try {
    const std::string start = host_.start_folder ? host_.start_folder() : std::string();
    std::optional<std::string> folder;
    if (host_.choose_folder) {
      folder = host_.choose_folder(start);
    } else {
      const QString chosen = QFileDialog::getExistingDirectory(
          window_, QStringLiteral("Export event results: folder of the recordings"), QString::fromStdString(start));
      if (!chosen.isEmpty()) folder = chosen.toStdString();
    }
    // A cancelled chooser (no value) and an empty path both end the command without a message.
    if (!folder || folder->empty()) return;

    EventTable table;
    {
      // Only headers are read, but a day on a slow stick may still take a moment.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The guard's destructor restores the cursor even when collect_event_table throws, so the
      // wait cursor never outlives the collection.
      struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
      } restore;
      table = collect_event_table(*folder);
    }
    // A table holding only unreadable recordings still goes on to the export, so those failures
    // reach the closing message.
    if (table.heats.empty() && table.unreadable.empty()) {
      prompter().message("There are no recordings (.xw3) in " + *folder + ".", kTitle, MessageKind::Exclamation);
      return;
    }

    // The event of the first group from event_groups names the file; with no readable heat the
    // folder's own name is used, e.g. folder "/data/day2" suggests "/data/day2/day2_results.csv".
    const std::string event = table.heats.empty() ? std::string() : event_groups(table).front().event;
    const std::string suggested =
        (std::filesystem::path(*folder) / (file_stem(event.empty() ? std::filesystem::path(*folder).filename().string()
                                                                     : event) + "_results.csv"))
            .string();
    std::optional<std::string> file;
    if (host_.choose_file) {
      file = host_.choose_file(suggested);
    } else {
      const QString chosen = QFileDialog::getSaveFileName(window_, QString::fromStdString(kTitle),
                                                          QString::fromStdString(suggested),
                                                          QStringLiteral("CSV files (*.csv)"));
      if (!chosen.isEmpty()) file = chosen.toStdString();
    }
    if (!file || file->empty()) return;

    char decimal = '.';
    if (host_.decimal_separator) {
      decimal = host_.decimal_separator();
    } else {
      const QString point = QLocale::system().decimalPoint();
      // Any system decimal point other than "," gives '.'.
      decimal = point == QLatin1String(",") ? ',' : '.';
    }
    const CsvStyle style = spreadsheet_csv_style(decimal);
    // A nonzero result is an error number turned into text by strerror; zero means the file was
    // written.
    if (const int err = write_file_atomically(*file, event_results_csv(table, style), 0644); err != 0) {
      prompter().message("The event results could not be written to " + *file + ": " + std::strerror(err), kTitle,
                         MessageKind::Critical);
      return;
    }

    std::size_t rows = 0;
    for (const HeatResult& heat : table.heats) rows += heat.rows.size();
    // For example, one heat of 12 rows gives "Exported 1 heat (12 rows) to ..." followed by the
    // separator line.
    std::string text = "Exported " + std::to_string(table.heats.size()) + (table.heats.size() == 1 ? " heat" : " heats") +
                       " (" + std::to_string(rows) + " rows) to " + *file + "\n" +
                       (style.decimal_separator == ',' ? "Decimal comma, fields separated by \";\"."
                                                       : "Decimal point, fields separated by \",\".");
    if (!table.unreadable.empty()) {
      text += "\n\nThese recordings could not be read and are not in the table:";
      for (const UnreadableRecording& u : table.unreadable) text += "\n" + u.recording + ": " + u.reason;
    }
    // The closing message becomes a warning whenever any recording was left out.
    prompter().message(text, kTitle, table.unreadable.empty() ? MessageKind::Information : MessageKind::Exclamation);
  } catch (const std::exception& e) {
    report_failure(kEventResultsExport, "item_export_event_results_Click", e);
  }
}

}  // namespace runora
