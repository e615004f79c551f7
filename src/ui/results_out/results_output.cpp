/*
 * Sends shown and finished heats to two outlets: a results JSON file beside each recording and the
 * live board server. apply_settings rereads the settings on each notifier signal, then starts,
 * restarts or drops the server and reports its state through the notifier. result_shown,
 * heat_started and heat_finished feed both outlets. current_ holds the last compact JSON
 * published, so a board started later begins with it and an unchanged result is not announced
 * twice.
 */
#include "results_out/results_output.h"

#include <QHostAddress>

#include <cstring>
#include <filesystem>

#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "recording/video_file_handler.h"
#include "results_board/results_board_server.h"
#include "results_out/event_table.h"
#include "results_out/recording_header_reader.h"
#include "results_out/results_file.h"
#include "results_out/results_json.h"
#include "results_out/results_out_notifier.h"

namespace runora {
namespace {


// The compact layout keeps the JSON on one line, which the board's single "data:" line of an event
// frame needs.
QByteArray compact_json(const HeatResult& result) {
  return QByteArray::fromStdString(heat_results_json(result, JsonLayout::Compact));
}

// The heading (and whatever result there is) of a recording on disk, for the board's start and
// finish messages. A recording that cannot be read still gives its file name.
HeatResult result_on_disk(const std::string& path, const Compensations& compensations) {
  const std::string name = std::filesystem::path(path).filename().string();
  Cls_XML_header header;
  // A true return from read_recording_header, or a header lacking result elements, gives a bare
  // result with only the file name and box delay, so its rows are empty.
  if (read_recording_header(path, header) || missing_result_elements(header)) {
    HeatResult bare;
    bare.recording = name;
    bare.box_delay = compensations.box_delay;
    return bare;
  }
  return heat_result(header, compensations, name);
}

}  // namespace

ResultsOutput::ResultsOutput(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ResultsOutput"));
  connect(&ResultsOutNotifier::instance(), &ResultsOutNotifier::settings_changed, this, [this] { apply_settings(); });
  // Called once here so the board reflects the stored settings before any change signal arrives.
  apply_settings();
}

ResultsOutput::~ResultsOutput() {
  // The server is closed before the status is reset, so the status never claims a board that still
  // listens.
  board_.reset();
  ResultsOutNotifier::instance().set_board_status(QStringLiteral("Board: off"));
}

void ResultsOutput::apply_settings() {
  settings_ = read_results_out_settings();
  auto& notifier = ResultsOutNotifier::instance();
  if (!settings_.board) {
    board_.reset();
    notifier.set_board_status(QStringLiteral("Board: off"));
    return;
  }
  const QHostAddress address(QString::fromStdString(settings_.board_address));
  const auto port = static_cast<quint16>(settings_.board_port);
  // QHostAddress parses only literal addresses; text it cannot parse, such as a host name, drops
  // the board and names the text in the status.
  if (address.isNull()) {
    board_.reset();
    notifier.set_board_status(QStringLiteral("Board: \"%1\" is no IP address").arg(QString::fromStdString(settings_.board_address)));
    return;
  }
  // Unchanged address and port on a listening server keep it running, so open streams survive
  // unrelated changes such as the results-file switch.
  if (board_ && board_->listening() && board_->address() == address && board_->port() == port) return;
  if (!board_) board_ = std::make_unique<ResultsBoardServer>();
  QString error;
  // start() stops any earlier listener first, so a failed restart leaves the board not listening;
  // board_ is kept and the next settings change tries again.
  if (!board_->start(address, port, &error)) {
    notifier.set_board_status(QStringLiteral("Board: cannot listen on %1:%2 (%3)")
                                  .arg(address.toString())
                                  .arg(port)
                                  .arg(error));
    Trace_Items("*Results board not started: ", error.toStdString());
    return;
  }
  // A new or restarted server gets the last published result, so its "/results.json" and new
  // streams see it at once.
  board_->set_current_results(current_);
  const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + address.toString() + "]"
                                                                           : address.toString();
  notifier.set_board_status(QStringLiteral("Board: http://%1:%2/").arg(host).arg(port));
}

void ResultsOutput::result_shown(cls_VideoFile_handler& recording, const Compensations& compensations) {
  try {
    // Without an open file there is no result, so nothing is written or published.
    if (!recording.File_open()) return;
    const std::string& path = recording.File_name();
    const HeatResult result =
        heat_result(recording.Header(), compensations, std::filesystem::path(path).filename().string());
    // A recording that cannot be changed has no new result to write; its folder may well be
    // read-only too (an archive, a stick).
    if (settings_.write_results_files && !recording.Read_only()) write_file(path, result);
    publish(result);
  } catch (const std::exception& e) {
    report_failure(kResultsOutput, "result_shown", e);
  }
}

void ResultsOutput::write_file(const std::string& recording_path, const HeatResult& result) {
  const ResultsFileOutcome outcome = write_results_file(recording_path, heat_results_json(result, JsonLayout::Indented));
  // Any outcome other than Failed clears this path's failure mark, so a later failure is reported
  // again.
  if (outcome.write != ResultsFileWrite::Failed) {
    failing_.erase(recording_path);
    return;
  }
  // The recording holds the result either way; the operator learns once that the file for the
  // other systems is not being kept, not at every click.
  if (!failing_.insert(recording_path).second) return;
  report_failure(kResultsOutput, "write_file",
                 Failure(failure_number::path_access, "The results file could not be written: " +
                                                          std::string(std::strerror(outcome.error))),
                 "File = " + results_file_path(recording_path));
}

void ResultsOutput::publish(const HeatResult& result) {
  const QByteArray json = compact_json(result);
  // An unchanged result is neither stored nor announced, so showing the same heat again sends
  // nothing to the streams.
  if (json == current_) return;
  current_ = json;
  // Without a board the result is still kept in current_ for a board started later.
  if (!board_) return;
  board_->set_current_results(current_);
  board_->announce("result", current_);
}

void ResultsOutput::heat_started(const std::string& recording_path, const Compensations& compensations) {
  // The header is read from disk at the moment of the call, and only when a board exists.
  if (!board_) return;
  board_->announce("heat", QByteArray::fromStdString(heat_state_json(result_on_disk(recording_path, compensations),
                                                                      "started")));
}

void ResultsOutput::heat_finished(const std::string& recording_path, const Compensations& compensations) {
  // An empty path means there is no recording to read, so nothing is announced or published.
  if (recording_path.empty()) return;
  const HeatResult finished = result_on_disk(recording_path, compensations);
  // Every finished heat is announced, but it becomes the current result only when its result has
  // rows.
  if (board_) board_->announce("heat", QByteArray::fromStdString(heat_state_json(finished, "finished")));
  // The finished heat is the board's heat until another one is reviewed.
  if (!finished.rows.empty()) publish(finished);
}

}  // namespace runora
