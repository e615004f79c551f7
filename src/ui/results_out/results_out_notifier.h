#pragma once
// The one channel between the settings window's "Results for other systems" frame and the
// results output of the main window: the frame says the settings changed, the output says how
// the board is doing. Program-wide, like the settings file it stands for.
#include <QObject>
#include <QString>

namespace runora {

class ResultsOutNotifier : public QObject {
  Q_OBJECT
 public:
  static ResultsOutNotifier& instance();

  const QString& board_status() const { return board_status_; }
  void set_board_status(const QString& text);

 signals:
  void settings_changed();
  void board_status_changed(const QString& text);

 private:
  ResultsOutNotifier() = default;
  QString board_status_ = QStringLiteral("Board: off");
};

}  // namespace runora
