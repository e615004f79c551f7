/*
 * Binds the heat frame's existing widgets by object name, builds the heat-data panel, and creates
 * the event editor and the competitors window with callbacks into the host. The heat selector
 * drives UpDown_heat_Change. That method stores the heat number and refreshes the labels through
 * Display_Heat_Data, except while a recording is open. The race card commands act on the editor
 * and then run that same path again. Display_Heat_Data reads the event, heat and dog names from
 * the editor and writes them to both the heat frame's labels and the panel's. heat_names answers
 * the same questions for a new recording without touching any label.
 */
#include "main_window/event/event_side.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>

#include "event/event_document.h"
#include "event/form_event_registration.h"
#include "event/form_heat_competitors.h"
#include "event/paint_box.h"
#include "event/sample_race_card.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "recording/video_file_handler.h"

namespace runora {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

template <class T>
T* child(QWidget* parent, const char* name) {
  // Searches every descendant of parent for a widget of type T with that object name, and returns
  // nullptr when none matches.
  return parent->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

EventSide::EventSide(cls_VideoFile_handler& recording, QWidget* heat_frame, const MainMenu& menu, EventSideHost host,
                     QMainWindow* main_window)
    : QObject(main_window), recording_(recording), host_(std::move(host)) {
  setObjectName(QStringLiteral("EventSide"));
  // These lookups are made once. A widget added to heat_frame later, or renamed, is not picked up.
  UpDown_heat = child<QSpinBox>(heat_frame, "UpDown_heat");
  Label_heat_num = child<QLabel>(heat_frame, "Label_heat_num");
  Label_Heat_name = child<QLabel>(heat_frame, "Label_Heat_name");
  Label_event = child<QLabel>(heat_frame, "Label_event");
  Label_heat_length = child<QLabel>(heat_frame, "Label_heat_length");
  Label_day = child<QLabel>(heat_frame, "Label_day");
  build_panel(main_window);

  // The first callback refreshes the labels after the race card changes, but not while a recording
  // is open. choose_file is passed on unchanged.
  editor_ = new Form_event_registration(
      EventEditorHost{[this] {
                        // The labels describe an open recording until it is closed.
                        if (!recording_open()) Display_Heat_Data();
                      },
                      host_.choose_file},
      main_window);
  competitors_ = new Form_heat_competitors(
      recording_, *editor_,
      CompetitorsHost{host_.recording_writable, host_.Handle_results,
                      [this] {
                        // The result is recomputed only when a recording is open and the host gave
                        // a Handle_results. Otherwise no shown result depends on the competitor
                        // change.
                        if (recording_open() && host_.Handle_results) host_.Handle_results();
                      }},
      main_window);

  // The lambda captures by reference, so it is only called inside this constructor. An action the
  // menu does not have is skipped silently.
  auto hook = [&](const char* name, auto&& slot) {
    if (QAction* a = menu.action(QString::fromLatin1(name))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, slot);
    }
  };
  hook("item_event_registration", [this] { item_event_registration_Click(); });
  hook("item_open_event_file", [this] { item_open_event_file_Click(); });
  hook("item_No_event_file", [this] { item_No_event_file_Click(); });
  hook("item_dog_names", [this] { item_dog_names_Click(); });
  // qOverload selects the int overload of valueChanged. The value itself is ignored, because
  // UpDown_heat_Change reads the spin box again.
  connect(UpDown_heat, qOverload<int>(&QSpinBox::valueChanged), this, [this](int) { UpDown_heat_Change(); });
}

EventSide::~EventSide() = default;

void EventSide::build_panel(QWidget* parent) {
  Frame_dogs_Heat = new QGroupBox(QStringLiteral("Heat data"), parent);
  Frame_dogs_Heat->setObjectName(QStringLiteral("Frame_dogs_Heat"));
  auto* layout = new QVBoxLayout(Frame_dogs_Heat);
  auto label = [&](const char* name, const char* accessible) {
    auto* l = new QLabel(Frame_dogs_Heat);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(QString::fromLatin1(accessible));
    return l;
  };
  Label_event_name = label("Label_event_name", "Event name");
  QFont bold = Label_event_name->font();
  bold.setBold(true);
  Label_event_name->setFont(bold);
  layout->addWidget(Label_event_name);
  Label_event_file = label("Label_event_file", "Event file");
  layout->addWidget(Label_event_file);
  auto* heat_row = new QHBoxLayout();
  Label_heat_number2 = label("Label_heat_number2", "Heat number");
  Label_heat_number2->setFont(bold);
  heat_row->addWidget(Label_heat_number2);
  Label_heat_name2 = label("Label_heat_name2", "Heat name");
  heat_row->addWidget(Label_heat_name2, 1);
  layout->addLayout(heat_row);
  auto* dogs = new QGridLayout();
  // There are six boxes. Row i holds the badge and the dog label for box i + 1, matching the
  // 1-based box numbers that Reg_Dog_Name and Paint_box take.
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The label is created without a name and then named with its index, so each of the six gets
    // its own object name.
    Picture_dognum[k] = label("", "");
    Picture_dognum[k]->setObjectName(QStringLiteral("Picture_dognum_%1").arg(i));
    Picture_dognum[k]->setAccessibleName(QStringLiteral("Box %1").arg(i + 1));
    Picture_dognum[k]->setFixedSize(26, 20);
    dogs->addWidget(Picture_dognum[k], i, 0);
    Label_dog[k] = label("", "");
    Label_dog[k]->setObjectName(QStringLiteral("Label_dog_%1").arg(i));
    Label_dog[k]->setAccessibleName(QStringLiteral("Dog in box %1").arg(i + 1));
    dogs->addWidget(Label_dog[k], i, 1);
  }
  dogs->setColumnStretch(1, 1);
  layout->addLayout(dogs);
  auto* hide = new QPushButton(QStringLiteral("Hide"), Frame_dogs_Heat);
  hide->setObjectName(QStringLiteral("Command_hide"));
  connect(hide, &QPushButton::clicked, Frame_dogs_Heat, &QWidget::hide);
  layout->addWidget(hide);
  // The panel starts hidden. UpDown_heat_Change shows it only when the race card is valid.
  Frame_dogs_Heat->hide();
  paint_badges();
}

void EventSide::paint_badges() {
  // The array index runs from 0 to 5 while the box number runs from 1 to 6; for example, index 2
  // is painted as box 3.
  for (int i = 0; i < 6; ++i) Paint_box(Picture_dognum[static_cast<std::size_t>(i)], i + 1);
}

// An empty recording_open callback counts as no recording open.
bool EventSide::recording_open() const { return host_.recording_open && host_.recording_open(); }

void EventSide::load_editor() {
  Trace_Text("*EventSide load_editor");
  editor_->Form_Load();
}

bool EventSide::event_file_valid() const { return editor_->event_file_valid(); }

HeatNames EventSide::heat_names(int heat) const {
  HeatNames names;
  names.event = editor_->event_name_field();
  names.heat_name = editor_->Heat_Name(heat);
  // box runs from 1 to 6 and fills dogs[0] to dogs[5]; box 3, for example, goes to dogs[2].
  for (int box = 1; box <= 6; ++box) names.dogs[static_cast<std::size_t>(box - 1)] = editor_->Reg_Dog_Name(heat, box);
  return names;
}

void EventSide::Display_Heat_Data() {
  try {
    const int h = UpDown_heat->value();
    const QString number = QString::number(h);
    // With no valid race card, the panel's labels and the event, day and length labels keep their
    // old text. The test labels are shown only if the host supplied that callback.
    if (!event_file_valid()) {
      if (host_.show_test_labels) host_.show_test_labels();
      // The selector's number still names the next recording, as it does from start-up on.
      Label_heat_num->setText(number);
      return;
    }
    // The label shows just the file name, while the tooltip keeps the full path.
    Label_event_file->setText(q(std::filesystem::path(editor_->event_file_path()).filename().string()));
    Label_event_file->setToolTip(q(editor_->event_file_path()));
    const QString event = q(editor_->Event_name());
    const QString heat_name = q(editor_->Heat_Name(h));
    Label_event_name->setText(event);
    Label_heat_number2->setText(number);
    Label_heat_name2->setText(heat_name);
    for (int box = 1; box <= 6; ++box)
      Label_dog[static_cast<std::size_t>(box - 1)]->setText(q(editor_->Reg_Dog_Name(h, box)));
    Label_day->setText(q(editor_->day_field()));
    Label_heat_num->setText(number);
    Label_Heat_name->setText(heat_name);
    Label_Heat_name->setToolTip(heat_name);
    Label_event->setText(event);
    Label_event->setToolTip(event);
    const std::string length = editor_->Heat_Length(h);
    // An empty length clears the label instead of showing a bare " m"; a length of "400" shows as
    // "400 m".
    Label_heat_length->setText(length.empty() ? QString() : q(length + " m"));
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Display_Heat_Data", e);
  }
}

void EventSide::UpDown_heat_Change() {
  try {
    // While a recording is open its labels stay; the selector names the next heat afterwards.
    if (recording_open()) return;
    // The number is stored as text on every change outside a recording. Form_Load reads it back at
    // start-up.
    write_setting("Settings", "Heat_ID", std::to_string(UpDown_heat->value()));
    if (event_file_valid()) Frame_dogs_Heat->show();
    Display_Heat_Data();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "UpDown_heat_Change", e);
  }
}

void EventSide::item_event_registration_Click() {
  editor_->show();
  editor_->raise();
  editor_->activateWindow();
}

void EventSide::item_open_event_file_Click() {
  editor_->item_open_event_file_Click();
  // After the editor's open command, the heat path runs again, so the panel and labels follow the
  // new card. While a recording is open, they stay as they are.
  UpDown_heat_Change();
}

void EventSide::item_No_event_file_Click() {
  try {
    // The stored race card path is cleared before the editor drops its card, so the next start-up
    // loads no card.
    write_setting("Settings", "current_event_file", "");
    editor_->No_Event_File();
    Frame_dogs_Heat->hide();
    if (!recording_open()) Display_Heat_Data();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_No_event_file_Click", e);
  }
}

void EventSide::item_dog_names_Click() {
  competitors_->load_Dog_Names();
  competitors_->show();
  competitors_->raise();
  competitors_->activateWindow();
}

void EventSide::use_race_card(const std::string& path) {
  editor_->open_event_file(path);
  // Outside a recording, a heat number above kSample_heats is reset to 1. setValue emits
  // valueChanged, which already runs UpDown_heat_Change, so the early return keeps it from running
  // twice.
  if (!recording_open() && UpDown_heat->value() > kSample_heats) {
    UpDown_heat->setValue(1);  // runs UpDown_heat_Change through the selector
    return;
  }
  // When the number stays the same, no valueChanged fires, so the refresh is run directly.
  UpDown_heat_Change();
}

}  // namespace runora
