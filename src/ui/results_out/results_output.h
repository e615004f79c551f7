#pragma once
// ResultsOutput: where a heat's result leaves the program. Every time the result of the open
// recording is shown (a click, a clear, a rename, opening it) the results file beside the
// recording is brought up to date and the live board hears of it; the board also hears of every
// heat start and finish. Built from the same ranked rows as the results window.
//
// Integration (main window): call result_shown() after the results window has been filled,
// heat_started() and heat_finished() from the heat road. The settings are read at construction
// and again whenever the settings window changes them.
#include <QObject>
#include <QString>

#include <memory>
#include <set>
#include <string>

#include "results_out/heat_result.h"
#include "results_out/results_out_settings.h"
#include "timing/compensations.h"

namespace runora {

class cls_VideoFile_handler;
class ResultsBoardServer;

class ResultsOutput : public QObject {
  Q_OBJECT
 public:
  explicit ResultsOutput(QObject* parent = nullptr);
  ~ResultsOutput() override;

  // The open recording's result as the results window shows it, with the program's box delay.
  void result_shown(cls_VideoFile_handler& recording, const Compensations& compensations);
  void heat_started(const std::string& recording_path, const Compensations& compensations);
  void heat_finished(const std::string& recording_path, const Compensations& compensations);

  // Reads the settings; starts, moves or stops the board to match them.
  void apply_settings();
  const ResultsOutSettings& settings() const { return settings_; }
  ResultsBoardServer* board() const { return board_.get(); }

 private:
  void publish(const HeatResult& result);
  void write_file(const std::string& recording_path, const HeatResult& result);

  ResultsOutSettings settings_;
  std::unique_ptr<ResultsBoardServer> board_;
  QByteArray current_;  // the compact JSON the board serves now
  // Recordings whose results file could not be written: reported once, until a write succeeds.
  std::set<std::string> failing_;
};

}  // namespace runora
