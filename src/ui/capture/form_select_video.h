#pragma once
// Form_select_Video, "Select HDMI Video Source": lists every capture source with its formats and
// lets the operator choose the one the camera uses. The choice is stored by "Select Done" and
// restored by the capture channel at the first camera start of the next program run.
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "capture/capture_component.h"
#include "capture/video_source_list.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace runora {

class Form_select_Video : public QWidget {
  Q_OBJECT
 public:
  using ComponentFactory = std::function<std::unique_ptr<CaptureComponent>()>;

  // `make_component` gives the window a component of its own for each enumeration; it is released
  // when the enumeration ends. Empty: the machine's sources.
  explicit Form_select_Video(ComponentFactory make_component = {}, QWidget* parent = nullptr);

  // "Limit capture to 25 fps": ticked when the window is created, never stored.
  bool limit_fps_checked() const;
  // Cancel was the last way the window was left.
  bool cancelled() const { return m_cancelled; }
  const std::vector<VideoSourceListItem>& items() const { return m_items; }

  // Fills the list from a fresh component, then marks the saved choice.
  void Do_Enum();
  // Selects the rows of the saved choice and shows their names in blue.
  void Do_Select();
  // The list as text to the clipboard.
  void Iter2();
  // The window's picture to the clipboard.
  void Form_capture_to_ClipBoard();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(QTreeWidgetItem* item);
  void Command_select_done_Click();
  void Command_Cancel_Click();

  ComponentFactory m_make_component;
  std::vector<VideoSourceListItem> m_items;
  bool m_chosen = false;
  bool m_cancelled = false;
  VideoSourceListItem m_choice;

  QTreeWidget* ListView_prop = nullptr;
  QCheckBox* Check_limit_fps = nullptr;
  QLabel* Label_video_source = nullptr;
  QLabel* Label_selected_friendly = nullptr;
  QLabel* Label_property_num = nullptr;
  QLabel* Label_property_string = nullptr;
};

}  // namespace runora
