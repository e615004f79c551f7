/*
 * Opens and closes recorded heats for review and keeps the Heat and File frames' labels in step
 * with what is open. The menu commands ask the host whether a recording may open and pass the
 * chosen path to Handle_Open, which opens it in the shared recording handler, shows it in
 * FrameReview, fills the labels and hands over to ResultBoard. Do_Close undoes those steps, and
 * Handle_Open calls it itself when the file cannot be opened or has no video. Host callbacks are
 * optional, and each entry point reports a std::exception instead of letting it leave the slot.
 */
#include "main_window/recordings/recording_browser.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "main_window/recordings/file_properties_report.h"
#include "main_window/results/result_board.h"
#include "main_window/review/debug_text_window.h"
#include "main_window/review/frame_review.h"
#include "main_window/heat_texts.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"
#include "recording/video_file_handler.h"

namespace runora {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Host callbacks may be left empty; an empty one is skipped.
void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

// The frames must be built before Display_Heat_Data and the label updates below write into them.
RecordingBrowser::RecordingBrowser(cls_VideoFile_handler& recording, FrameReview& review, ResultBoard& results,
                                   const MainMenu& menu, RecordingBrowserHost host, QMainWindow* main_window)
    : QObject(main_window), recording_(recording), review_(review), results_(results), host_(std::move(host)),
      main_window_(main_window) {
  setObjectName(QStringLiteral("RecordingBrowser"));
  build_frames(main_window);
  connect_menu(menu);
  Display_Heat_Data();
  // When ResultBoard changes the recording's texts the labels are read again from the header, but
  // only while a file is open; otherwise they keep "Test" or the selector's number.
  connect(&results_, &ResultBoard::recording_texts_changed, this, [this] {
    if (recording_.File_open()) show_recording_heat_labels();
  });
}

void RecordingBrowser::show_recording_heat_labels() {
  label_heat_num_->setText(q(recording_.Runo_Heat_ID()));
  label_heat_name_->setText(q(recording_.Runo_Heat_Name()));
  label_heat_name_->setToolTip(q(recording_.Runo_Heat_Name()));
  label_event_->setText(q(recording_.Runo_event()));
  label_event_->setToolTip(q(recording_.Runo_event()));
  label_heat_length_->setText(q(heat_length_text(recording_.Runo_Heat_Length())));
}

RecordingBrowser::~RecordingBrowser() = default;

void RecordingBrowser::build_frames(QWidget* parent) {
  auto* heat = new QGroupBox(QStringLiteral("Heat"), parent);
  heat->setObjectName(QStringLiteral("Frame_heat"));
  auto* hl = new QGridLayout(heat);
  heat_selector_ = new QSpinBox(heat);
  heat_selector_->setObjectName(QStringLiteral("UpDown_heat"));
  // Heats 1 to 999; Do_Close copies this value into the heat number label.
  heat_selector_->setRange(1, 999);
  // Each label carries its object name, so it can be found by name.
  auto label = [&](QWidget* owner, const char* name) {
    auto* l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  label_heat_num_ = label(heat, "Label_heat_num");
  label_heat_name_ = label(heat, "Label_Heat_name");
  label_event_ = label(heat, "Label_event");
  label_heat_length_ = label(heat, "Label_heat_length");
  label_day_ = label(heat, "Label_day");
  hl->addWidget(heat_selector_, 0, 0);
  hl->addWidget(label_heat_num_, 0, 1);
  hl->addWidget(label_heat_name_, 0, 2);
  hl->addWidget(label_event_, 1, 0, 1, 2);
  hl->addWidget(label_heat_length_, 1, 2);
  hl->addWidget(label_day_, 2, 0, 1, 3);
  heat_frame_ = heat;

  auto* file = new QGroupBox(QStringLiteral("File"), parent);
  file->setObjectName(QStringLiteral("Frame_File"));
  auto* fl = new QGridLayout(file);
  text_filename_ = new QLineEdit(file);
  text_filename_->setObjectName(QStringLiteral("Text_filename"));
  text_filename_->setReadOnly(true);
  label_read_framesize_ = label(file, "Label_read_framesize");
  label_filesize_ = label(file, "Label_filesize");
  fl->addWidget(text_filename_, 0, 0, 1, 2);
  fl->addWidget(label_read_framesize_, 1, 0);
  fl->addWidget(label_filesize_, 1, 1);
  file_frame_ = file;
}

// A command is enabled only when the menu holds an action of that name; a missing name is skipped
// without error. The connection has this as context, so it ends when the browser is destroyed.
void RecordingBrowser::connect_menu(const MainMenu& menu) {
  auto hook = [&](const char* name, auto&& slot) {
    if (QAction* a = menu.action(QString::fromLatin1(name))) {
      a->setEnabled(true);
      connect(a, &QAction::triggered, this, slot);
    }
  };
  hook("item_open_file", [this] { item_open_file_Click(); });
  hook("item_last_heat", [this] { item_last_heat_Click(); });
  hook("item_close_file", [this] { Do_Close(); });
  hook("item_xw3_properties", [this] { item_xw3_properties_Click(); });
  hook("item_file_properties", [this] { item_file_properties_Click(); });
}

void RecordingBrowser::item_open_file_Click() {
  try {
    // Without may_open_recording every open is allowed.
    if (host_.may_open_recording && !host_.may_open_recording("Open Runora file")) return;
    call(host_.hide_control_status);
    m_Last_folder = read_setting("Settings", "last_folder", "");
    // A stored "N/A" means no folder, so the dialog starts in its default place.
    if (m_Last_folder == "N/A") m_Last_folder.clear();
    std::optional<std::string> chosen;
    if (host_.choose_file) {
      // When set, the host's chooser replaces the file dialog; no result or an empty path cancels.
      chosen = host_.choose_file(m_Last_folder);
    } else {
      const QString path = QFileDialog::getOpenFileName(main_window_, QStringLiteral("Open"), q(m_Last_folder),
                                                        QStringLiteral("Runora Files (*.xw3)"));
      if (!path.isEmpty()) chosen = path.toStdString();
    }
    if (!chosen || chosen->empty()) return;
    // The old recording is closed only after a path is chosen, so cancelling keeps it open.
    recording_.Close_File();
    Handle_Open(*chosen);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_open_file_Click", e);
  }
}

bool RecordingBrowser::Handle_Open(const std::string& path) {
  try {
    Trace_Items("Handle_Open ", path);
    call(host_.clear_running_arm);
    call(host_.stop_cameras);
    call(host_.hide_control_status);
    m_Open_path = path;
    // The folder keeps its trailing slash: "/data/heats/h12.xw3" stores "/data/heats/"; a path
    // without '/' stores an empty folder.
    const auto slash = path.find_last_of('/');
    m_Last_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    write_setting("Settings", "last_folder", m_Last_folder);
    if (!recording_.Open_File(path)) {
      prompter().message("File open failed");
      // The recording shown before is closed already: the window says so instead of showing a
      // picture and box buttons that no longer lead to any file.
      Do_Close();
      return false;
    }
    if (!review_.show_recording()) {
      prompter().message("No video in this file!");
      Do_Close();
      return false;
    }
    // A file cut short (a full disk, a copy broken off) still opens with the frames it holds, but
    // the operator must know that the end of the heat may be missing before timing it.
    if (recording_.Stored_Num_Frames() > recording_.Num_Frames())
      prompter().message("This recording is incomplete: " + std::to_string(recording_.Stored_Num_Frames()) +
                             " frames counted, " + std::to_string(recording_.Num_Frames()) +
                             " in the file.\nThe frames in the file can be reviewed; the rest of the heat is missing.",
                         "Runora", MessageKind::Exclamation);
    // The labels are filled only after both the open and the video display have succeeded.
    label_read_framesize_->setText(QStringLiteral("%1*%2").arg(recording_.Width()).arg(recording_.Height()));
    Update_File_Size(path);
    text_filename_->setText(q(path));
    show_recording_heat_labels();
    QString caption = q(globals().program_title) + QLatin1Char(' ') + q(path);
    // The read-only marker follows the path with no blank, e.g. "...h12.xw3(read-only)".
    if (recording_.Read_only()) caption += QStringLiteral("(read-only)");
    main_window_->setWindowTitle(caption);
    results_.show_results_window();
    results_.Handle_results();
    results_.panel()->show();
    Do_Sleep(500, true);
    // The command is looked up by object name among the window's children and unchecked, so a
    // newly opened recording starts with it off before goal mode is entered.
    if (QAction* displace = main_window_->findChild<QAction*>(QStringLiteral("item_displace_goalline")))
      displace->setChecked(false);
    results_.enter_goal_mode();
    review_.focus_slider();
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Handle_Open", e);
    return false;
  }
}

// Opens the path stored as "last_file"; "N/A", an empty path or one that is not a regular file
// gives the message instead.
void RecordingBrowser::item_last_heat_Click() {
  try {
    Trace_Text("item_last_heat_Click");
    if (host_.may_open_recording && !host_.may_open_recording("Open last heat")) return;
    const std::string path = read_setting("Settings", "last_file", "");
    std::error_code ec;
    // The error_code form makes a failing check count as false instead of throwing.
    if (path != "N/A" && !path.empty() && std::filesystem::is_regular_file(path, ec)) Handle_Open(path);
    else prompter().message("No last file found! Try using normal file open.");
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_last_heat_Click", e);
  }
}

// The file is closed first, then the review view, results panel and title are reset; the result
// board ends in goal mode with its display cleared.
void RecordingBrowser::Do_Close() {
  try {
    recording_.Close_File();
    label_read_framesize_->clear();
    text_filename_->clear();
    review_.close_view();
    results_.panel()->hide();
    results_.enter_goal_mode();
    main_window_->setWindowTitle(q(globals().program_title));
    label_filesize_->clear();
    results_.clear_display();
    results_.Set_Buttons();
    // The heat labels showed the recording; from here they name the next heat again, the one the
    // heat selector shows, which the next recording is named after.
    label_heat_num_->setText(QString::number(heat_selector_->value()));
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Do_Close", e);
  }
}

// Shows the labels for the next recording when no event file names it.
void RecordingBrowser::Display_Heat_Data() {
  try {
    // Without a race card the labels name the next recording "Test".
    label_heat_length_->clear();
    label_day_->clear();
    label_heat_num_->clear();
    label_heat_name_->setText(QStringLiteral("Test"));
    label_heat_name_->setToolTip(QStringLiteral("Test"));
    label_event_->setText(QStringLiteral("Test"));
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Display_Heat_Data", e);
  }
}

void RecordingBrowser::item_xw3_properties_Click() {
  try {
    prompter().message(recording_.XW3_Properties());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_xw3_properties_Click", e);
  }
}

// The qualified name reaches the free function, which this member of the same name hides.
std::string RecordingBrowser::file_properties_report() { return runora::file_properties_report(recording_); }

void RecordingBrowser::item_file_properties_Click() {
  try {
    show_debug_text(main_window_, file_properties_report());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_file_properties_Click", e);
  }
}

// Size in mebibytes, e.g. 52428800 bytes shows "50.0 MB"; the label is emptied when the file does
// not exist.
void RecordingBrowser::Update_File_Size(const std::string& path) {
  const QFileInfo info(q(path));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(info.size()) / 1048576.0);
  label_filesize_->setText(info.exists() ? QString::fromLatin1(text) : QString());
}

// These return what the labels show: the open recording's header, "Test", or after Do_Close the
// selector's number.
QString RecordingBrowser::event_caption() const { return label_event_->text(); }
QString RecordingBrowser::heat_number_caption() const { return label_heat_num_->text(); }

}  // namespace runora
