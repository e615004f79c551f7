/*
 * Writes the heat name and the six dog names of a heat into the recording held by
 * cls_VideoFile_handler, taking the registered names from the event editor. load_Dog_Names first
 * shows the recording's own names with m_Filling set, so the textChanged handlers write nothing
 * back. It then moves the selector to the recording's heat, and UpDown_heat_Change copies that
 * heat's registered names into the fields, whose handlers write each one into the recording's
 * header in memory. Every such write calls mark_changed, which notes the recording's file name and
 * restarts a one-second single-shot timer. write_changes then writes the header to the file only
 * if that same recording is still open and writable; "Update current file" and closing the window
 * write at once.
 */
#include "event/form_heat_competitors.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "event/event_document.h"
#include "event/form_event_registration.h"
#include "event/name_field_rules.h"
#include "event/paint_box.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/trace.h"
#include "recording/video_file_handler.h"

namespace runora {
namespace {

// Names typed or copied reach the recording's file this long after the last change.
constexpr int kWrite_delay_ms = 1000;

// The widgets take QString, so the std::string texts of the recording and the editor are converted
// here, read as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// recording and editor are held by reference, so both must outlive this window; Qt::Window makes
// it a top-level window although it has an owner.
Form_heat_competitors::Form_heat_competitors(cls_VideoFile_handler& recording, const Form_event_registration& editor,
                                             CompetitorsHost host, QWidget* owner)
    : QWidget(owner, Qt::Window), recording_(recording), editor_(editor), host_(std::move(host)) {
  setObjectName(QStringLiteral("Form_heat_competitors"));
  setWindowTitle(QStringLiteral("Runora HDMI heat competitors"));

  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  layout->setMenuBar(menu_bar);
  QMenu* form = menu_bar->addMenu(QStringLiteral("Form"));
  form->setObjectName(QStringLiteral("menu_form"));
  QAction* hide_item = form->addAction(QStringLiteral("Hide"));
  hide_item->setObjectName(QStringLiteral("item_hide"));
  // Hide closes rather than hides, so closeEvent runs and any names still waiting for the timer
  // are written.
  connect(hide_item, &QAction::triggered, this, [this] { close(); });

  auto* heat_row = new QHBoxLayout();
  UpDown_heat = new QSpinBox(this);
  UpDown_heat->setObjectName(QStringLiteral("UpDown_heat"));
  UpDown_heat->setAccessibleName(QStringLiteral("Heat"));
  // The selector offers the same heat numbers as the race card, so every value can be looked up in
  // the editor.
  UpDown_heat->setRange(1, kEvent_heats);
  heat_row->addWidget(new QLabel(QStringLiteral("Heat"), this));
  heat_row->addWidget(UpDown_heat);
  Label_heatno = new QLabel(QStringLiteral("1"), this);
  Label_heatno->setObjectName(QStringLiteral("Label_heatno"));
  QFont big = Label_heatno->font();
  big.setPointSize(16);
  big.setBold(true);
  Label_heatno->setFont(big);
  heat_row->addWidget(Label_heatno);
  heat_row->addStretch(1);
  layout->addLayout(heat_row);

  auto* name_frame = new QGroupBox(QStringLiteral("Heat name"), this);
  name_frame->setObjectName(QStringLiteral("Frame_heat_name"));
  auto* name_layout = new QVBoxLayout(name_frame);
  Text_Heat_name = new QLineEdit(name_frame);
  make_name_field(Text_Heat_name, QStringLiteral("Text_Heat_name"), QStringLiteral("Heat name"));
  name_layout->addWidget(Text_Heat_name);
  layout->addWidget(name_frame);

  auto* dogs_label = new QLabel(QStringLiteral("Dogs in this heat"), this);
  dogs_label->setObjectName(QStringLiteral("Label_dogs_in_heat"));
  layout->addWidget(dogs_label);
  auto* grid = new QGridLayout();
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Picture_box[k] = new QLabel(this);
    Picture_box[k]->setObjectName(QStringLiteral("Picture_box_%1").arg(i + 1));
    Picture_box[k]->setAccessibleName(QStringLiteral("Box %1").arg(i + 1));
    Picture_box[k]->setFixedSize(34, 26);
    grid->addWidget(Picture_box[k], i, 0);
    Text_dog_name[k] = new QLineEdit(this);
    make_name_field(Text_dog_name[k], QStringLiteral("Text_dog_name_%1").arg(i + 1),
                    QStringLiteral("Dog in box %1").arg(i + 1));
    Text_dog_name[k]->setMinimumWidth(260);
    grid->addWidget(Text_dog_name[k], i, 1);
    // The lambda captures i, so each field reports its own box number i + 1 and every edit writes
    // that one box.
    connect(Text_dog_name[k], &QLineEdit::textChanged, this, [this, i](const QString& text) { name_changed(i + 1, text); });
  }
  layout->addLayout(grid);
  Command_update = new QPushButton(QStringLiteral("Update current file"), this);
  Command_update->setObjectName(QStringLiteral("Command_update"));
  layout->addWidget(Command_update);

  // Each mark_changed restarts this timer: a key typed at 0 ms and another at 300 ms put the write
  // at 1300 ms, one second after the last key.
  write_timer_ = new QTimer(this);
  write_timer_->setSingleShot(true);
  write_timer_->setInterval(kWrite_delay_ms);
  connect(write_timer_, &QTimer::timeout, this, [this] { write_changes(); });
  connect(Text_Heat_name, &QLineEdit::textChanged, this, [this](const QString& text) { heat_name_changed(text); });
  // Any change of heat number overwrites all six dog fields and the heat name with that heat's
  // registered names.
  connect(UpDown_heat, qOverload<int>(&QSpinBox::valueChanged), this, [this](int) { UpDown_heat_Change(); });
  connect(Command_update, &QPushButton::clicked, this, [this] { Command_update_Click(); });
  for (int i = 0; i < 6; ++i) Paint_box(Picture_box[static_cast<std::size_t>(i)], i + 1);
}

Form_heat_competitors::~Form_heat_competitors() = default;

// With no recording_writable callback supplied, nothing is ever written into the recording.
bool Form_heat_competitors::writable() const { return host_.recording_writable && host_.recording_writable(); }

// Clearing m_Changed and stopping the timer drops a write still pending from earlier rather than
// flushing it into the file.
void Form_heat_competitors::load_Dog_Names() {
  try {
    m_Changed = false;
    write_timer_->stop();
    int heat = UpDown_heat->value();
    if (recording_.File_open()) {
      // The recording's own names are shown as they are: nothing is written back for them.
      m_Filling = true;
      for (int box = 1; box <= 6; ++box)
        Text_dog_name[static_cast<std::size_t>(box - 1)]->setText(q(recording_.Runo_Dog_name(static_cast<std::int16_t>(box))));
      Text_Heat_name->setText(q(recording_.Runo_Heat_Name()));
      m_Filling = false;
      // The selector starts at the recording's own heat, so that opening the window copies in
      // the dogs registered for that heat, not those of another.
      bool ok = false;
      // The recording's heat ID is trimmed and parsed, so " 3 " gives heat 3; text that is not a
      // number, 0, or a number above kEvent_heats leaves the selector where it was.
      const int recorded = QString::fromStdString(recording_.Runo_Heat_ID()).trimmed().toInt(&ok);
      if (ok && recorded >= 1 && recorded <= kEvent_heats) heat = recorded;
    }
    {
      // Signals are blocked so setValue does not call UpDown_heat_Change on its own, and the
      // explicit call below then runs exactly once, also when the value did not change.
      const QSignalBlocker quiet(UpDown_heat);
      UpDown_heat->setValue(heat);
    }
    UpDown_heat_Change();
  } catch (const std::exception& e) {
    // m_Filling is reset here so that an exception in the middle of filling does not leave every
    // later edit unwritten.
    m_Filling = false;
    report_failure(kForm_heat_competitors, "Form_Load", e);
  }
}

void Form_heat_competitors::UpDown_heat_Change() {
  try {
    const int n = UpDown_heat->value();
    Label_heatno->setText(QString::number(n));
    // Without a race card there are no registered dogs to copy: the fields keep the recording's
    // names rather than blanking them.
    if (!editor_.event_file_valid()) return;
    // m_Filling is false here, so each setText runs name_changed and, when writable, stores the
    // registered name in the recording: this is how the race card's dogs reach the recording.
    for (int box = 1; box <= 6; ++box)
      Text_dog_name[static_cast<std::size_t>(box - 1)]->setText(q(editor_.Reg_Dog_Name(n, box)));
    Text_Heat_name->setText(q(editor_.Heat_Name(n)));
  } catch (const std::exception& e) {
    report_failure(kForm_heat_competitors, "UpDown_heat_Change", e);
  }
}

void Form_heat_competitors::name_changed(int box, const QString& text) {
  // While filling from the recording, or when it may not be written, an edit changes only the
  // screen.
  if (m_Filling || !writable()) return;
  try {
    recording_.Runo_Dog_name(static_cast<std::int16_t>(box), text.toStdString());
    mark_changed();
    if (host_.Handle_results) host_.Handle_results();
  } catch (const std::exception& e) {
    report_failure(kForm_heat_competitors, "Text_dog_name_Change", e);
  }
}

void Form_heat_competitors::heat_name_changed(const QString& text) {
  // The label follows the selector on every heat name change as well, not only on a change of
  // heat.
  Label_heatno->setText(QString::number(UpDown_heat->value()));
  if (m_Filling || !writable()) return;
  try {
    recording_.Runo_Heat_Name(text.toStdString());
    if (host_.Handle_results) host_.Handle_results();
    mark_changed();
  } catch (const std::exception& e) {
    report_failure(kForm_heat_competitors, "Text_Heat_name_Change", e);
  }
}

void Form_heat_competitors::mark_changed() {
  m_Changed = true;
  // The file name marks which recording the unwritten names belong to; write_changes compares
  // against it.
  m_Changed_file = recording_.File_name();
  write_timer_->start();
}

// All six fields are written whether they changed or not, and the file is written at once instead
// of after the delay.
void Form_heat_competitors::Command_update_Click() {
  try {
    if (!writable()) return;
    for (int box = 1; box <= 6; ++box)
      recording_.Runo_Dog_name(static_cast<std::int16_t>(box), Text_dog_name[static_cast<std::size_t>(box - 1)]->text().toStdString());
    mark_changed();
    write_changes();
    if (host_.Handle_results) host_.Handle_results();
  } catch (const std::exception& e) {
    report_failure(kForm_heat_competitors, "Command_update_Click", e);
  }
}

void Form_heat_competitors::write_changes() {
  write_timer_->stop();
  if (!m_Changed) return;
  // Names belong to the recording they were written into; another one opened since has its own.
  if (!writable() || recording_.File_name() != m_Changed_file) {
    Trace_Text("*Form_heat_competitors: the recording changed, names not written");
    m_Changed = false;
    return;
  }
  // When Write_XML_Header returns false, m_Changed stays set, so the next edit, update or close
  // tries again.
  if (recording_.Write_XML_Header()) m_Changed = false;
}

void Form_heat_competitors::closeEvent(QCloseEvent* event) {
  try {
    write_changes();
    // Cleared even when the write failed, so names that could not be written are not tried again
    // after the window has closed.
    m_Changed = false;
    if (host_.Display_Result_Array) host_.Display_Result_Array();
  } catch (const std::exception& e) {
    report_failure(kForm_heat_competitors, "Form_Unload", e);
  }
  // The close is accepted in every case, including after an exception.
  event->accept();
}

}  // namespace runora
