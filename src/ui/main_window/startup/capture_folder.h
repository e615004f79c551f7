#pragma once
// The folder new recordings go into: remembered in the settings, shown (and chosen by a click) on
// Label_capture_folder, and checked before a recording is made in it.
#include <QObject>

#include <string>

class QPushButton;

namespace runora {

class CaptureFolder : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kUnset = "C: Click to change!";

  CaptureFolder(QPushButton* Label_capture_folder, QObject* parent = nullptr);

  void load_Capture_Folder();
  void Label_capture_folder_Click();
  // Missing: "Capture folder does not exist!". Present but not writable: says so. True when a
  // recording can be made in it.
  bool Validate_Folder();
  const std::string& folder() const { return m_Capture_folder; }

 private:
  QPushButton* label_;
  std::string m_Capture_folder;
};

}  // namespace runora
