#pragma once
// Frame_results_out, "Results for other systems", in the settings window: the results file switch,
// the live board switch with its address and port, and how the board is doing. Every change goes
// to the settings file at once and the main window's results output follows it.
#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace runora {

class ResultsOutSettingsFrame : public QGroupBox {
  Q_OBJECT
 public:
  explicit ResultsOutSettingsFrame(QWidget* parent = nullptr);

 private:
  void store(const char* key, const QString& value);

  QCheckBox* results_file_ = nullptr;
  QCheckBox* board_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace runora
