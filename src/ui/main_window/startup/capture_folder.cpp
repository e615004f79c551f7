/*
 * Keeps the capture folder in the "Settings"/"save_folder" setting and shows it as the button's
 * text and tooltip. A click picks a new folder, starting from the current one. Validate_Folder
 * checks that the folder exists, then that it can be written by writing and removing a probe file.
 */
#include "main_window/startup/capture_folder.h"

#include <QFileDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/prompter.h"

namespace runora {

CaptureFolder::CaptureFolder(QPushButton* Label_capture_folder, QObject* parent)
    : QObject(parent), label_(Label_capture_folder) {
  connect(label_, &QPushButton::clicked, this, [this] { Label_capture_folder_Click(); });
}

void CaptureFolder::load_Capture_Folder() {
  // Before any folder has been chosen, the kUnset prompt text becomes the folder value.
  m_Capture_folder = read_setting("Settings", "save_folder", kUnset);
  label_->setText(QString::fromStdString(m_Capture_folder));
  label_->setToolTip(QString::fromStdString(m_Capture_folder));
}

void CaptureFolder::Label_capture_folder_Click() {
  const QString chosen = QFileDialog::getExistingDirectory(label_->window(), QStringLiteral("Capture folder"),
                                                           QString::fromStdString(m_Capture_folder));
  // An empty result means the dialog was cancelled, so the stored folder stays.
  if (chosen.isEmpty()) return;
  write_setting("Settings", "save_folder", chosen.toStdString());
  load_Capture_Folder();
}

bool CaptureFolder::Validate_Folder() {
  std::error_code ec;
  // The error_code overload keeps a bad path from throwing; any error counts as a missing folder.
  if (!std::filesystem::is_directory(m_Capture_folder, ec)) {
    prompter().message("Capture folder does not exist!");
    return false;
  }
  const std::filesystem::path probe = std::filesystem::path(m_Capture_folder) / "testfile.txt";
  bool written = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    // Success needs both the write and the flush to leave the stream good. The inner block closes
    // the file before it is removed.
    written = static_cast<bool>(out << "test") && static_cast<bool>(out.flush());
  }
  std::filesystem::remove(probe, ec);
  if (!written) {
    Trace_Items("*Validate_Folder: cannot write to ", m_Capture_folder);
    prompter().message("Capture folder cannot be written to!\n" + m_Capture_folder, {}, MessageKind::Exclamation);
    return false;
  }
  return true;
}

}  // namespace runora
