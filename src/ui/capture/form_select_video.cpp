/*
 * Builds the video source picker and drives its flow. Do_Enum asks a freshly made capture
 * component for its rows and keeps them in m_items. It then mirrors them row for row into the
 * tree, and Do_Select marks the rows of the saved choice. A click copies the matching m_items row
 * into m_choice and the value labels. Select Done writes that choice to the settings store and
 * hides the window, while Cancel only hides it. A tree row's index is its index in m_items, so the
 * two are always cleared and filled together.
 */
#include "capture/form_select_video.h"

#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ctime>
#include <exception>

#include "capture/device_capture_component.h"
#include "capture/window_picture_clipboard.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Column widths below are given in twips and turned into pixels by integer division, for example
// 3500 / 15 = 233 pixels.
constexpr int kTwipsPerPixel = 15;

// Column indices used by setText, so each field lands under its own header.
enum Column { kSrcnum = 0, kSource = 1, kPropnum = 2, kProp = 3 };

// An empty label that later receives a chosen value; the minimum width keeps it from collapsing
// while it is still empty.
QLabel* value_label(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setMinimumWidth(120);
  return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

}  // namespace

Form_select_Video::Form_select_Video(ComponentFactory make_component, QWidget* parent)
    : QWidget(parent, Qt::Window), m_make_component(std::move(make_component)) {
  setObjectName(QStringLiteral("Form_select_Video"));
  setWindowTitle(QStringLiteral("Select HDMI Video Source"));
  // An empty factory is replaced by one making a device component, so Do_Enum can always call
  // m_make_component.
  if (!m_make_component) {
    m_make_component = [] { return std::make_unique<DeviceCaptureComponent>(); };
  }
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* form_menu = bar->addMenu(QStringLiteral("Form"));
  form_menu->setObjectName(QStringLiteral("menu_Form"));
  QAction* capture_item = form_menu->addAction(QStringLiteral("Form capture to ClipBoard"));
  capture_item->setObjectName(QStringLiteral("item_Form_capture"));
  QAction* list_item = form_menu->addAction(QStringLiteral("List contents to ClipBoard"));
  list_item->setObjectName(QStringLiteral("item_List_contents"));
  connect(capture_item, &QAction::triggered, this, [this] { Form_capture_to_ClipBoard(); });
  connect(list_item, &QAction::triggered, this, [this] { Iter2(); });

  ListView_prop = new QTreeWidget(this);
  ListView_prop->setObjectName(QStringLiteral("ListView_prop"));
  ListView_prop->setRootIsDecorated(false);
  ListView_prop->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_prop->setColumnCount(4);
  ListView_prop->setHeaderLabels({QStringLiteral("Sn"), QStringLiteral("Video Source"), QStringLiteral("Pn"),
                                  QStringLiteral("Properties")});
  // In pixels these are 400 / 15 = 26, 233, 26 and 2000 / 15 = 133, since integer division drops
  // the remainder.
  const int widths_twips[] = {400, 3500, 400, 2000};
  for (int c = 0; c < 4; ++c) ListView_prop->setColumnWidth(c, widths_twips[c] / kTwipsPerPixel);
  ListView_prop->setMinimumSize(440, 200);
  layout->addWidget(ListView_prop);
  connect(ListView_prop, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Choose(item); });

  auto* rate_frame = new QGroupBox(QStringLiteral("Capture frame rate"), this);
  rate_frame->setObjectName(QStringLiteral("Frame_capture_rate"));
  auto* rate_layout = new QVBoxLayout(rate_frame);
  Check_limit_fps = new QCheckBox(QStringLiteral("Limit capture to 25 fps"), rate_frame);
  Check_limit_fps->setObjectName(QStringLiteral("Check_limit_fps"));
  // Ticked anew at each construction; nothing here reads or stores it.
  Check_limit_fps->setChecked(true);
  rate_layout->addWidget(Check_limit_fps);
  layout->addWidget(rate_frame);

  auto* selection = new QGroupBox(QStringLiteral("Selection"), this);
  selection->setObjectName(QStringLiteral("Frame_selection"));
  auto* grid = new QGridLayout(selection);
  const char* captions[] = {"Source num", "Source name", "Property num", "Property"};
  Label_video_source = value_label(selection, "Label_video_source");
  Label_selected_friendly = value_label(selection, "Label_selected_friendly");
  Label_property_num = value_label(selection, "Label_property_num");
  Label_property_string = value_label(selection, "Label_property_string");
  // Parallel to captions: row r shows captions[r] beside values[r].
  QLabel* values[] = {Label_video_source, Label_selected_friendly, Label_property_num, Label_property_string};
  for (int r = 0; r < 4; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(captions[r]), selection), r, 0);
    grid->addWidget(values[r], r, 1);
  }
  layout->addWidget(selection);

  auto* buttons = new QHBoxLayout;
  auto* enumerate = button(this, "Command_enum2", "Enumerate Video sources");
  auto* done = button(this, "Command_select_done", "Select Done");
  auto* cancel = button(this, "Command_Cancel", "Cancel");
  buttons->addWidget(enumerate);
  buttons->addWidget(done);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(enumerate, &QPushButton::clicked, this, [this] { Do_Enum(); });
  connect(done, &QPushButton::clicked, this, [this] { Command_select_done_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command_Cancel_Click(); });
}

bool Form_select_Video::limit_fps_checked() const { return Check_limit_fps->isChecked(); }

void Form_select_Video::showEvent(QShowEvent* event) {
  // Each showing starts as not cancelled, so cancelled() only turns true once Cancel is pressed
  // during this showing.
  m_cancelled = false;
  QWidget::showEvent(event);
}

void Form_select_Video::Do_Enum() {
  try {
    // The tree and m_items are cleared together first, so a throw during enumeration leaves both
    // empty rather than out of step.
    ListView_prop->clear();
    m_items.clear();
    {
      // The window's own instance, released as soon as the list is filled.
      const std::unique_ptr<CaptureComponent> component = m_make_component();
      // The qualified name calls the free enumeration function, not this member. A null component
      // leaves the list empty.
      if (component) m_items = runora::Do_Enum(*component);
    }
    // One tree row per item, in the same order; Choose and Do_Select rely on a row index being an
    // m_items index.
    for (const VideoSourceListItem& row : m_items) {
      auto* item = new QTreeWidgetItem(ListView_prop);
      item->setText(kSrcnum, QString::number(row.source_number));
      item->setText(kSource, QString::fromStdString(row.friendly_name));
      item->setText(kPropnum, QString::number(row.format_index));
      item->setText(kProp, QString::fromStdString(row.format_text));
    }
  } catch (const std::exception& e) {
    report_failure(kForm_select_Video, "Do_Enum", e);
  }
  // Runs outside the try, so the saved choice is marked even after an enumeration failure.
  Do_Select();
}

void Form_select_Video::Do_Select() {
  try {
    // When nothing has been stored, these defaults are what saved_choice_rows matches against.
    const std::string saved_name = read_setting("capturesettings", "friendlyname", "noname");
    const std::string saved_prop = read_setting("capturesettings", "videoproperty", "-1");
    for (const std::size_t row : saved_choice_rows(m_items, saved_name, saved_prop)) {
      // The returned indices refer to m_items; an index with no tree row is skipped by the null
      // check.
      QTreeWidgetItem* item = ListView_prop->topLevelItem(static_cast<int>(row));
      if (item == nullptr) continue;
      // When several rows match, each turns blue and the last one stays current.
      ListView_prop->setCurrentItem(item);
      item->setForeground(kSource, QBrush(Qt::blue));
    }
    run_pending_events();
  } catch (const std::exception& e) {
    report_failure(kForm_select_Video, "Do_Select", e);
  }
}

void Form_select_Video::Choose(QTreeWidgetItem* item) {
  try {
    const int row = ListView_prop->indexOfTopLevelItem(item);
    // indexOfTopLevelItem gives -1 for an item not in the list; both that and an index past
    // m_items are ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= m_items.size()) return;
    m_choice = m_items[static_cast<std::size_t>(row)];
    Label_video_source->setText(QString::number(m_choice.source_number));
    Label_selected_friendly->setText(QString::fromStdString(m_choice.friendly_name));
    Label_property_num->setText(QString::number(m_choice.format_index));
    Label_property_string->setText(QString::fromStdString(m_choice.format_text));
    // m_chosen is only ever set here and is not cleared by Do_Enum, so m_choice keeps the last
    // clicked row across enumerations.
    m_chosen = true;
    Trace_Items("*Chosen ", m_choice.source_number, " ", m_choice.friendly_name, " ", m_choice.format_index);
  } catch (const std::exception& e) {
    report_failure(kForm_select_Video, "ListView_prop_ItemClick", e);
  }
}

void Form_select_Video::Command_select_done_Click() {
  try {
    // Without a clicked row nothing is written and the window stays open.
    if (!m_chosen) {
      prompter().message("No video source selected!");
      return;
    }
    // Stored only here, so that Cancel leaves the saved choice as it was.
    write_setting("capturesettings", "friendlyname", m_choice.friendly_name);
    write_setting("capturesettings", "videoproperty", std::to_string(m_choice.format_index));
    // Stores the label's text, which is m_choice.source_number as formatted by QString::number.
    write_setting("capture", "videoformat", Label_video_source->text().toStdString());
    m_cancelled = false;
    // Hidden rather than closed, so the same window and its list are reused at the next showing.
    hide();
  } catch (const std::exception& e) {
    report_failure(kForm_select_Video, "Command_select_done_Click", e);
  }
}

void Form_select_Video::Command_Cancel_Click() {
  // Nothing is written, so the stored choice stays as it was.
  m_cancelled = true;
  hide();
}

void Form_select_Video::Iter2() {
  try {
    const ProgramGlobals& g = globals();
    // The report is built from m_items as last enumerated, stamped with the current time and the
    // program's globals.
    const std::string text = source_list_report(m_items, default_date_time_text(std::time(nullptr)), g.program_title,
                                                g.version_text, g.computer_name);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is emptied before the text is set, so no earlier format stays alongside the
    // text.
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
  } catch (const std::exception& e) {
    report_failure(kForm_select_Video, "Iter2", e);
  }
}

void Form_select_Video::Form_capture_to_ClipBoard() {
  try {
    copy_window_picture_to_clipboard(this);
  } catch (const std::exception& e) {
    // The routine name given to report_failure names the menu command, not this method.
    report_failure(kForm_select_Video, "mnu_form_capture_Click", e);
  }
}

}  // namespace runora
