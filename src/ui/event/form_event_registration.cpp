/*
 * An editor window for a race card (m_Doc) and its event file. Form_Load and open_event_file load
 * a path through Parse_XML_file, which opens the card for typing only when the file checks Valid.
 * Typing goes through write_field into m_Doc and sets m_Dirty. save writes m_Doc to
 * m_Event_File_Path only while it is dirty. It runs when a heat field is left, when stepping to a
 * lower heat, on deactivation, on close and before another card takes the place of this one.
 * m_Generation counts document replacements, so the paced import can notice when its card is gone.
 */
#include "event/form_event_registration.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <ctime>
#include <filesystem>

#include "event/dog_name_import.h"
#include "event/event_file.h"
#include "event/event_file_name.h"
#include "event/form_runora_speaker_card.h"
#include "event/name_field_rules.h"
#include "event/paint_box.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "platform/menu_actions.h"
#include "print/print_job.h"
#include "print/print_texts.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// The pause after each imported name, so the operator sees the names arrive one by one.
constexpr std::int32_t kImport_pace_ms = 500;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& text) { return text.toStdString(); }

std::string now_text() { return default_date_time_text(std::time(nullptr)); }

// The error_code overload makes an unreadable path count as missing instead of throwing; an empty
// path is always missing.
bool file_exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// The event folder, made when it is missing; the folder the open dialog starts in.
std::string event_folder() {
  const std::string folder = globals().event_files_folder;
  std::error_code ec;
  // A failure to create the folder is ignored through ec; an empty folder name is returned as it
  // is.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace

Form_event_registration::Form_event_registration(EventEditorHost host, QWidget* owner)
    : QWidget(owner, Qt::Window), host_(std::move(host)) {
  setObjectName(QStringLiteral("Form_event_registration"));
  setWindowTitle(QStringLiteral("Runora HDMI event registration"));
  build();
  // A blank card from the start gives the readers and Load_Heat_Data a document before any file is
  // loaded.
  m_Doc.Create_Runora_Race_File(now_text());
  set_file_open(false);
  Update_Event_file_name();
  Update_heat();
}

Form_event_registration::~Form_event_registration() = default;

void Form_event_registration::build() {
  auto* layout = new QVBoxLayout(this);
  menu_bar_ = new QMenuBar(this);
  layout->setMenuBar(menu_bar_);
  QMenu* form = menu_bar_->addMenu(QStringLiteral("Form"));
  form->setObjectName(QStringLiteral("menu_form"));
  // Adds an action to the Form menu with this window as receiver and returns it, so the print
  // action can be kept.
  auto add = [&](const char* name, const char* caption, auto&& slot) {
    return add_menu_action(form, this, name, caption, slot);
  };
  add("item_open_event_file", "Open event file", [this] { item_open_event_file_Click(); });
  add("item_create_file", "Create new Event file", [this] { item_create_file_Click(); });
  add("item_close_event_file", "Close event file", [this] { item_close_event_file_Click(); });
  add("item_import_dog_names", "Import dog names", [this] { Import_Dogs(); });
  item_print_form_ = add("intem_print_form", "Print form", [this] { intem_print_form_Click(); });
  add("item_print_speaker_card", "Make speaker card", [this] { item_print_speaker_card_Click(); });
  add("item_hide", "Hide", [this] {
    // Typing is saved before hiding, since a hidden window no longer gets the deactivation save.
    save();
    hide();
  });

  auto* file_frame = new QGroupBox(QStringLiteral("Event File name"), this);
  file_frame->setObjectName(QStringLiteral("Frame_event_file"));
  auto* file_layout = new QVBoxLayout(file_frame);
  Label_event_filename = new QLabel(file_frame);
  Label_event_filename->setObjectName(QStringLiteral("Label_event_filename"));
  Label_event_filename->setMinimumWidth(420);
  file_layout->addWidget(Label_event_filename);
  layout->addWidget(file_frame);

  auto* event_row = new QHBoxLayout();
  auto* name_frame = new QGroupBox(QStringLiteral("Event name"), this);
  name_frame->setObjectName(QStringLiteral("Frame_event_name"));
  auto* name_layout = new QVBoxLayout(name_frame);
  Text_event_name = new QLineEdit(name_frame);
  make_name_field(Text_event_name, QStringLiteral("Text_event_name"), QStringLiteral("Event name"));
  name_layout->addWidget(Text_event_name);
  event_row->addWidget(name_frame, 3);
  auto* day_frame = new QGroupBox(QStringLiteral("Day"), this);
  day_frame->setObjectName(QStringLiteral("Frame_day"));
  auto* day_layout = new QVBoxLayout(day_frame);
  Text_day = new QLineEdit(day_frame);
  make_name_field(Text_day, QStringLiteral("Text_day"), QStringLiteral("Event day"));
  day_layout->addWidget(Text_day);
  event_row->addWidget(day_frame, 2);
  layout->addLayout(event_row);

  auto* heat_row = new QGridLayout();
  UpDown_heat = new QSpinBox(this);
  UpDown_heat->setObjectName(QStringLiteral("UpDown_heat"));
  UpDown_heat->setAccessibleName(QStringLiteral("Heat"));
  // Heats run from 1 to kEvent_heats; m_Current_heat follows the spin box through
  // heat_selector_changed or set_heat.
  UpDown_heat->setRange(1, kEvent_heats);
  UpDown_heat->setSingleStep(1);
  heat_row->addWidget(new QLabel(QStringLiteral("Heat"), this), 0, 0);
  heat_row->addWidget(UpDown_heat, 1, 0);
  Text_heatName = new QLineEdit(this);
  make_name_field(Text_heatName, QStringLiteral("Text_heatName"), QStringLiteral("Heat name"));
  heat_row->addWidget(new QLabel(QStringLiteral("Heat name"), this), 0, 1);
  heat_row->addWidget(Text_heatName, 1, 1);
  Text_heat_start_time = new QLineEdit(this);
  make_name_field(Text_heat_start_time, QStringLiteral("Text_heat_start_time"), QStringLiteral("Start time"));
  heat_row->addWidget(new QLabel(QStringLiteral("Start time"), this), 0, 2);
  heat_row->addWidget(Text_heat_start_time, 1, 2);
  Text_heatLength = new QLineEdit(this);
  make_name_field(Text_heatLength, QStringLiteral("Text_heatLength"), QStringLiteral("Length"));
  heat_row->addWidget(new QLabel(QStringLiteral("Length"), this), 0, 3);
  heat_row->addWidget(Text_heatLength, 1, 3);
  heat_row->setColumnStretch(1, 3);
  heat_row->setColumnStretch(2, 1);
  heat_row->setColumnStretch(3, 1);
  layout->addLayout(heat_row);

  Frame_boxes = new QGroupBox(this);
  Frame_boxes->setObjectName(QStringLiteral("Frame_boxes"));
  auto* boxes = new QGridLayout(Frame_boxes);
  // Row i shows box i + 1, because boxes are numbered from 1 in m_Doc while the arrays start at 0.
  for (int i = 0; i < kEvent_shown_boxes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Picture_box[k] = new QLabel(Frame_boxes);
    Picture_box[k]->setObjectName(QStringLiteral("Picture_box_%1").arg(i + 1));
    Picture_box[k]->setAccessibleName(QStringLiteral("Box %1").arg(i + 1));
    Picture_box[k]->setFixedSize(40, 30);
    boxes->addWidget(Picture_box[k], i, 0);
    Text_Dog_Name[k] = new QLineEdit(Frame_boxes);
    make_name_field(Text_Dog_Name[k], QStringLiteral("Text_Dog_Name_%1").arg(i + 1),
                    QStringLiteral("Dog in box %1").arg(i + 1));
    boxes->addWidget(Text_Dog_Name[k], i, 1);
  }
  layout->addWidget(Frame_boxes);

  // Heat and dog fields refuse every key while no file is open; leaving one writes and saves.
  auto* locked = new LockedKeysFilter([this] { return !m_File_open; }, this);
  for (QLineEdit* field : {Text_heatName, Text_heat_start_time, Text_heatLength}) {
    field->installEventFilter(locked);
    // Qt calls the most recently installed filter first, so this window sees FocusOut for
    // field_left before the lock filter runs.
    field->installEventFilter(this);
  }
  for (int i = 0; i < kEvent_shown_boxes; ++i) {
    QLineEdit* field = Text_Dog_Name[static_cast<std::size_t>(i)];
    field->installEventFilter(locked);
    field->installEventFilter(this);
    // textEdited fires only on user edits, not on setText, so filling fields in Load_Heat_Data
    // never marks the card dirty.
    connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      write_field("Text_Dog_Name_Change", [&] { m_Doc.Reg_Dog_Name(m_Current_heat, i + 1, s(text)); });
    });
  }
  // The event name and day get no lock; leaving them writes nothing in field_left but still
  // triggers save.
  Text_event_name->installEventFilter(this);
  Text_day->installEventFilter(this);
  connect(Text_event_name, &QLineEdit::textEdited, this, [this](const QString& text) {
    write_field("Text_event_name_Change", [&] { m_Doc.Event_name(s(text)); });
  });
  // Get_day with an argument stores the day into the card.
  connect(Text_day, &QLineEdit::textEdited, this,
          [this](const QString& text) { write_field("Text_day_Change", [&] { m_Doc.Get_day(s(text)); }); });
  // valueChanged also fires on setValue, which is why set_heat and the closed-file reset block the
  // spin box signals.
  connect(UpDown_heat, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { heat_selector_changed(v); });
}

// ---- what other windows ask ---------------------------------------------------------------------

std::string Form_event_registration::Event_name() const { return m_File_open ? m_Doc.Event_name() : std::string(); }
std::string Form_event_registration::Heat_Name(int heat) const {
  return m_File_open ? m_Doc.Heat_Name(heat) : std::string();
}
std::string Form_event_registration::Heat_Length(int heat) const {
  return m_File_open ? m_Doc.Heat_Length(heat) : std::string();
}
// These two read m_Doc even while no file is open; the card is then a blank one.
std::string Form_event_registration::Reg_Dog_Name(int heat, int box) const { return m_Doc.Reg_Dog_Name(heat, box); }
std::string Form_event_registration::Get_day() const { return m_Doc.Get_day(); }
// Text as typed, which may differ from the card until it is written.
std::string Form_event_registration::event_name_field() const { return s(Text_event_name->text()); }
std::string Form_event_registration::day_field() const { return s(Text_day->text()); }

// ---- loading ------------------------------------------------------------------------------------

void Form_event_registration::Form_Load() {
  try {
    const std::string stored = read_setting("Settings", "current_event_file", "");
    // Loading starts closed; only Parse_XML_file can open the card again.
    set_file_open(false);
    m_Event_File_Valid = false;
    // An empty or "N/A" setting means no event file; the card in memory is left untouched.
    if (stored == "N/A" || stored.empty()) {
      m_Event_File_Path.clear();
      Update_Event_file_name();
      event_changed();
      return;
    }
    if (!file_exists(stored)) {
      prompter().message("Stored Event File name not found!\r\n" + stored);
      // The stored name stays: the file may be back (a mounted stick) at the next start.
      m_Event_File_Path.clear();
      Update_Event_file_name();
      event_changed();
      return;
    }
    // The path is set before validation, so a warning still lets the file load; validation failure
    // only shows a message.
    m_Event_File_Path = stored;
    if (!Validate_XML_file(stored)) prompter().message(invalid_event_file_text(stored));
    // Heat 1 is set with the spin box signal blocked, so heat_selector_changed does not save or
    // reload before parsing.
    set_heat(1);
    // A refused file is not opened for typing: whatever is typed could never be saved into it.
    Parse_XML_file();
    Load_Heat_Data();
    event_changed();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "Form_Load", e);
  }
}

void Form_event_registration::Parse_XML_file() {
  const EventFileCheck check = load_event_file(m_Event_File_Path, m_Doc);
  // The card is replaced, so the generation moves on and the card now matches its file, hence not
  // dirty.
  ++m_Generation;
  m_Dirty = false;
  m_Event_File_Valid = check == EventFileCheck::Valid;
  set_file_open(m_Event_File_Valid);
  Trace_Items("*Parse_XML_file ", m_Event_File_Path, " valid = ", m_Event_File_Valid);
  Text_event_name->setText(q(m_Doc.Event_name()));
  Text_day->setText(q(m_Doc.Get_day()));
  // The full path is shown here; the next activation's Update_Event_file_name shortens it to the
  // file name.
  Label_event_filename->setText(q(m_Event_File_Path));
  Label_event_filename->setToolTip(q(m_Event_File_Path));
}

void Form_event_registration::Update_Event_file_name() {
  if (m_Event_File_Path.empty() || m_Event_File_Path == "N/A") {
    Label_event_filename->setText(QStringLiteral("No event file"));
    Label_event_filename->setToolTip({});
    return;
  }
  // For example "/data/events/Cup.xml" shows "Cup.xml", with the full path as tooltip.
  Label_event_filename->setText(q(std::filesystem::path(m_Event_File_Path).filename().string()));
  Label_event_filename->setToolTip(q(m_Event_File_Path));
}

void Form_event_registration::Update_heat() {
  Frame_boxes->setTitle(QStringLiteral("Heat ") + QString::number(m_Current_heat));
}

void Form_event_registration::Load_Heat_Data() {
  try {
    const int n = m_Current_heat;
    // A race card from another tool may lack a heat: its fields are cleared, not left showing
    // the heat before.
    if (m_File_open && !m_Doc.Has_heat(n)) {
      Text_heatName->clear();
      Text_heatLength->clear();
      Text_heat_start_time->clear();
    } else {
      Text_heatName->setText(q(m_Doc.Heat_Name(n)));
      // An empty length leaves the field as it was: most heats of a meeting share their length.
      const std::string length = m_Doc.Heat_Length(n);
      if (!length.empty()) Text_heatLength->setText(q(length));
      Text_heat_start_time->setText(q(m_Doc.Heat_time(n)));
    }
    // Box numbers 1 to kEvent_shown_boxes map onto array indices 0 upward.
    for (int box = 1; box <= kEvent_shown_boxes; ++box)
      Text_Dog_Name[static_cast<std::size_t>(box - 1)]->setText(q(m_Doc.Reg_Dog_Name(n, box)));
  } catch (const std::exception& e) {
    // On failure only the heat fields are cleared; dog names already set stay shown.
    Text_heatName->clear();
    Text_heatLength->clear();
    Text_heat_start_time->clear();
    report_failure(kForm_event_registration, "Load_Heat_Data", e);
  }
}

void Form_event_registration::fill_Boxes() {
  for (int i = 0; i < kEvent_shown_boxes; ++i) Paint_box(Picture_box[static_cast<std::size_t>(i)], i + 1);
}

// ---- file commands ------------------------------------------------------------------------------

std::optional<std::string> Form_event_registration::choose(const std::string& title, const std::string& folder,
                                                           const std::string& filter) {
  // A host-supplied chooser replaces the dialog; a cancelled dialog gives an empty path, which
  // becomes nullopt.
  if (host_.choose_file) return host_.choose_file(title, folder, filter);
  const QString path = QFileDialog::getOpenFileName(this, q(title), q(folder), q(filter));
  if (path.isEmpty()) return std::nullopt;
  return s(path);
}

void Form_event_registration::item_open_event_file_Click() {
  try {
    const std::optional<std::string> chosen = choose("Chose event file", event_folder(), "xml Files (*.xml)");
    // An empty path counts as cancel.
    if (!chosen || chosen->empty()) return;
    open_event_file(*chosen);
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "item_open_event_file_Click", e);
  }
}

void Form_event_registration::open_event_file(const std::string& path) {
  try {
    // The card in use keeps what was typed into it before another takes its place.
    save();
    m_Event_File_Path = path;
    if (!Validate_XML_file(path)) prompter().message(invalid_event_file_text(path));
    // The setting is written even for a file that failed validation, so Form_Load tries it again
    // at the next start.
    write_setting("Settings", "current_event_file", path);
    Parse_XML_file();
    // Unlike Form_Load, the heat number is kept from the card before.
    Update_heat();
    Load_Heat_Data();
    event_changed();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "item_open_event_file_Click", e);
  }
}

void Form_event_registration::item_create_file_Click() {
  try {
    const std::string name = s(Text_event_name->text());
    // The file name is derived from the event name, so an empty one is refused.
    if (name.empty()) {
      prompter().message("Please enter Event Name before creating the event file!");
      return;
    }
    const std::string path = new_event_file_path(event_folder(), name, s(Text_day->text()));
    // Only an explicit Yes overwrites; any other answer returns with nothing saved or changed.
    if (file_exists(path) &&
        prompter().ask_yes_no(path + "\r\nThis event file already exists. Overwrite?") != Answer::Yes)
      return;
    save();
    // The new card is written whole, named, in one replace: the file is never without a card.
    EventDocument card;
    card.Create_Runora_Race_File(now_text());
    card.Event_name(name);
    card.Get_day(s(Text_day->text()));
    // A failed write returns with the old card still loaded and the setting unchanged.
    if (XML_to_File(card, path) != EventSaveOutcome::Saved) return;
    write_setting("Settings", "current_event_file", path);
    // Form_Load reads the new file back from disk through the setting, starting again at heat 1.
    Form_Load();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "item_create_file_Click", e);
  }
}

void Form_event_registration::item_close_event_file_Click() {
  try {
    // Saved before the path is cleared; afterwards the save would have no file to write to.
    save();
    set_file_open(false);
    m_Event_File_Valid = false;
    m_Event_File_Path.clear();
    // An empty setting makes the next Form_Load start without a file.
    write_setting("Settings", "current_event_file", "");
    // The generation moves on here, which stops an import still running.
    replace_document();
    Update_Event_file_name();
    Text_event_name->clear();
    Text_day->clear();
    Load_Heat_Data();
    event_changed();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "item_close_event_file_Click", e);
  }
}

void Form_event_registration::No_Event_File() { item_close_event_file_Click(); }

void Form_event_registration::set_file_open(bool open) {
  m_File_open = open;
  // Pasting is refused too: a heat or dog field takes text only into an open race card.
  for (QLineEdit* field : {Text_heatName, Text_heat_start_time, Text_heatLength}) field->setReadOnly(!open);
  for (QLineEdit* field : Text_Dog_Name) field->setReadOnly(!open);
}

void Form_event_registration::replace_document() {
  m_Doc.Create_Runora_Race_File(now_text());
  ++m_Generation;
  m_Dirty = false;
}

bool Form_event_registration::save() {
  // A call made while a save is under way returns false at once instead of writing again.
  if (m_Saving) return false;
  // Nothing to write counts as saved.
  if (!m_Dirty) return true;
  m_Saving = true;
  bool saved = false;
  try {
    saved = XML_to_File(m_Doc, m_Event_File_Path) == EventSaveOutcome::Saved;
    // m_Dirty stays set after a failed write, so the next save tries again.
    if (saved) m_Dirty = false;
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "XML_to_File", e);
  }
  m_Saving = false;
  return saved;
}

// ---- heat selector and typing -------------------------------------------------------------------

void Form_event_registration::heat_selector_changed(int value) {
  try {
    if (!m_File_open) {
      prompter().beep();
      // The blocker keeps the reset value from calling back into this method.
      const QSignalBlocker quiet(UpDown_heat);
      UpDown_heat->setValue(m_Current_heat);
      return;
    }
    // A save happens only when stepping to a lower heat; stepping up leaves m_Dirty for a later
    // save.
    if (value < m_Current_heat) save();
    m_Current_heat = value;
    Update_heat();
    Load_Heat_Data();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "UpDown_heat_Change", e);
  }
}

void Form_event_registration::set_heat(int heat) {
  m_Current_heat = heat;
  // Blocked, so the programmatic change does not run heat_selector_changed and its save.
  const QSignalBlocker quiet(UpDown_heat);
  UpDown_heat->setValue(heat);
  Update_heat();
}

void Form_event_registration::write_field(const char* routine, const std::function<void()>& write) {
  // A closed card takes no writes and is not marked dirty.
  if (!m_File_open) return;
  try {
    write();
    // Dirty only after the write succeeds; a throw leaves m_Dirty as it was.
    m_Dirty = true;
    event_changed();
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, routine, e);
  }
}

void Form_event_registration::field_left(QObject* field) {
  if (!m_File_open) return;
  // Heat fields are written only when left, unlike dog names, which are written on each edit.
  if (field == Text_heatName) {
    write_field("Text_heatName_Validate", [&] { m_Doc.Heat_Name(m_Current_heat, s(Text_heatName->text())); });
  } else if (field == Text_heat_start_time) {
    write_field("Text_heat_start_time_Validate",
                [&] { m_Doc.Heat_time(m_Current_heat, s(Text_heat_start_time->text())); });
  } else if (field == Text_heatLength) {
    write_field("Text_heatLength_Validate", [&] { m_Doc.Heat_Length(m_Current_heat, s(Text_heatLength->text())); });
  }
  // Saves for every filtered field, including the event name and the day.
  save();
}

bool Form_event_registration::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) field_left(watched);
  // Returns the base result, so the event still reaches the field.
  return QWidget::eventFilter(watched, event);
}

// ---- import -------------------------------------------------------------------------------------

void Form_event_registration::Import_Dogs() {
  Trace_Text("Import_Dogs start");
  // Names can only be written into an open card that checked Valid.
  if (!m_Event_File_Valid || !m_File_open) {
    prompter().message("No valid Event File open!\r\nImport not possible");
    return;
  }
  // A call while an import is running only beeps.
  if (m_Importing) {
    prompter().beep();
    return;
  }
  // Sets the flag and disables the menu for the loop, and undoes both on every exit, whether by
  // return or throw.
  struct ImportingFlag {
    Form_event_registration& w;
    explicit ImportingFlag(Form_event_registration& form) : w(form) {
      w.m_Importing = true;
      w.menu_bar_->setEnabled(false);
    }
    ~ImportingFlag() {
      w.m_Importing = false;
      w.menu_bar_->setEnabled(true);
    }
  };
  try {
    std::string folder = read_setting("Settings", "importdir", "c:");
    std::error_code ec;
    // A stored folder that is no longer a directory falls back to the home folder.
    if (!std::filesystem::is_directory(folder, ec)) folder = s(QDir::homePath());
    const std::optional<std::string> chosen = choose("Import dog names", folder, "Text (*.txt)");
    if (!chosen || chosen->empty()) return;
    // The chosen file's folder is stored with a trailing slash for the next import.
    write_setting("Settings", "importdir", std::filesystem::path(*chosen).parent_path().string() + "/");

    const BoundedRead file = read_bounded_file(*chosen, kImport_file_max_bytes);
    if (file.check == EventFileCheck::Missing || file.check == EventFileCheck::Unreadable ||
        file.check == EventFileCheck::NotRegular)
      throw Failure(failure_number::path_access, "Path/File access error: " + *chosen);
    // A file that is too large gives no steps and a Format fault, so the loop does nothing and the
    // format message is shown.
    const ImportPlan plan = file.check == EventFileCheck::TooLarge
                                ? ImportPlan{{}, ImportFault{ImportFault::Kind::Format, 0, "too large"}}
                                : plan_dog_name_import(file.bytes);

    // The flag is set only after the dialog, so the menu stays enabled while choosing.
    const ImportingFlag importing(*this);
    const std::uint64_t generation = m_Generation;
    int count = 0;
    for (const ImportStep& step : plan.steps) {
      if (step.kind == ImportStep::Kind::Heat) {
        // Moves to the listed heat with the signal blocked, so no save runs between heats.
        set_heat(step.heat);
        Load_Heat_Data();
        continue;
      }
      // Written straight into the card, bypassing write_field, so the host is only told once,
      // after the import.
      m_Doc.Reg_Dog_Name(step.heat, step.box, step.name);
      m_Dirty = true;
      ++count;
      // Reloaded and repainted so the name shows in its field before the pause.
      Load_Heat_Data();
      repaint();
      Do_Sleep(kImport_pace_ms, true);
      // The operator may have closed or replaced the race card while the names arrived.
      if (m_Generation != generation || !m_File_open) {
        Trace_Text("*Import_Dogs stopped: the event file was closed");
        return;
      }
    }
    // Any fault is handled after the steps before it have been applied, so the names already
    // written stay in the card.
    if (plan.fault) {
      Trace_Items("*Import_Dogs fault: ", plan.fault->description);
      switch (plan.fault->kind) {
        case ImportFault::Kind::Format:
          prompter().message("Ivalid import file format!");
          break;
        case ImportFault::Kind::NotANumber:
          // Both kinds become Failures that the catch below passes to report_failure.
          throw Failure(failure_number::type_mismatch, plan.fault->description);
        case ImportFault::Kind::NinthName:
          throw Failure(failure_number::out_of_range, plan.fault->description);
      }
    } else {
      prompter().message(std::to_string(count) + " Dogs imported!");
    }
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "Import_Dogs", e);
  }
  // What arrived is kept on disk at once, whatever ended the import.
  save();
  // The host hears of the imported names once, here.
  event_changed();
}

// ---- speaker card and print ---------------------------------------------------------------------

Form_Runora_SpeakerCard& Form_event_registration::speaker_card() {
  // Created on first use and parented to this window, so Qt deletes it with the window.
  if (!speaker_card_) speaker_card_ = new Form_Runora_SpeakerCard(this);
  return *speaker_card_;
}

void Form_event_registration::item_print_speaker_card_Click() {
  try {
    SpeakerCardText card;
    // The card is built from the texts as shown, including typing not yet written or saved.
    card.event = s(Text_event_name->text());
    card.heat_number = std::to_string(UpDown_heat->value());
    card.heat_name = s(Text_heatName->text());
    card.start = s(Text_heat_start_time->text());
    card.length = s(Text_heatLength->text());
    for (std::size_t i = 0; i < card.dogs.size(); ++i) card.dogs[i] = s(Text_Dog_Name[i]->text());
    speaker_card().fill_from_editor(card);
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "item_print_speaker_card_Click", e);
  }
}

void Form_event_registration::intem_print_form_Click() {
  try {
    PrintJob job(this);
    // If the job does not start, nothing is printed.
    if (!job.start(kPrintingFormOn)) return;
    job.wait(600);
    // The editor's picture goes at the printable area's top left corner.
    job.print_window_image(this, 0, 0);
    job.wait(1000);
  } catch (const std::exception& e) {
    report_failure(kForm_event_registration, "intem_print_form_Click", e);
  }
}

// ---- window events ------------------------------------------------------------------------------

void Form_event_registration::event_changed() {
  // Without a host callback nothing is told.
  if (host_.event_changed) host_.event_changed();
}

void Form_event_registration::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    // On activation the label falls back to the short file name, and the boxes are repainted.
    Update_Event_file_name();
    fill_Boxes();
  } else {
    // Losing activation saves the card.
    save();
  }
}

void Form_event_registration::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fill_Boxes();
}

void Form_event_registration::closeEvent(QCloseEvent* event) {
  // The close is accepted whether or not the save succeeds.
  save();
  event->accept();
}

}  // namespace runora
