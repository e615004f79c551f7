/*
 * Builds the "Results for other systems" group box from the stored results-out settings. Each
 * change is then written straight to the settings store under kResultsOutSection, and the
 * notifier's settings_changed is emitted so the main window's output rereads the settings. The
 * status label starts from the notifier's current text and follows board_status_changed
 * afterwards.
 */
#include "results_out/results_out_settings_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "infra/settings_store.h"
#include "results_out/results_out_notifier.h"
#include "results_out/results_out_settings.h"

namespace runora {

ResultsOutSettingsFrame::ResultsOutSettingsFrame(QWidget* parent)
    : QGroupBox(QStringLiteral("Results for other systems"), parent) {
  setObjectName(QStringLiteral("Frame_results_out"));
  auto* form = new QFormLayout(this);
  const ResultsOutSettings s = read_results_out_settings();

  results_file_ = new QCheckBox(QStringLiteral("Write a results file (.results.json) beside each recording"), this);
  results_file_->setObjectName(QStringLiteral("Check_results_file"));
  results_file_->setChecked(s.write_results_files);
  form->addRow(results_file_);

  board_ = new QCheckBox(QStringLiteral("Serve the live results board"), this);
  board_->setObjectName(QStringLiteral("Check_results_board"));
  board_->setChecked(s.board);
  form->addRow(board_);

  address_ = new QLineEdit(QString::fromStdString(s.board_address), this);
  address_->setObjectName(QStringLiteral("Text_board_address"));
  address_->setAccessibleName(QStringLiteral("Board address"));
  form->addRow(QStringLiteral("Board address"), address_);
  port_ = new QLineEdit(QString::number(s.board_port), this);
  port_->setObjectName(QStringLiteral("Text_board_port"));
  port_->setAccessibleName(QStringLiteral("Board port"));
  // editingFinished fires only for input the validator accepts, so an empty or out-of-range port
  // is never stored from here.
  port_->setValidator(new QIntValidator(1, 65535, port_));
  form->addRow(QStringLiteral("Board port"), port_);

  status_ = new QLabel(ResultsOutNotifier::instance().board_status(), this);
  status_->setObjectName(QStringLiteral("Label_board_status"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(status_);
  // The connection's receiver is the label, so it ends when the label is destroyed even though the
  // notifier lives on.
  connect(&ResultsOutNotifier::instance(), &ResultsOutNotifier::board_status_changed, status_, &QLabel::setText);

  // clicked, not toggled: only the operator's clicks store, so the setChecked calls above never
  // write the settings back.
  connect(results_file_, &QCheckBox::clicked, this,
          [this](bool on) { store("results_file", on ? QStringLiteral("1") : QStringLiteral("0")); });
  connect(board_, &QCheckBox::clicked, this,
          [this](bool on) { store("board", on ? QStringLiteral("1") : QStringLiteral("0")); });
  // Address and port take effect when the field is left, not at every key.
  connect(address_, &QLineEdit::editingFinished, this, [this] { store("board_address", address_->text().trimmed()); });
  // The address is trimmed before storing; the port text is stored as typed, which the validator
  // holds to digits in 1–65535.
  connect(port_, &QLineEdit::editingFinished, this, [this] { store("board_port", port_->text()); });
}

// One key is written per change, yet the output rereads every setting on each signal, so any edit
// re-applies the whole board configuration.
void ResultsOutSettingsFrame::store(const char* key, const QString& value) {
  write_setting(kResultsOutSection, key, value.toStdString());
  emit ResultsOutNotifier::instance().settings_changed();
}

}  // namespace runora
