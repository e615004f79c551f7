#pragma once
// The main window's controls that the heat road reads and writes, by their object names.
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace runora {

class DibPictureBox;

struct HeatWidgets {
  QPushButton* Command_start_camera = nullptr;  // "Start camera" / "Stop camera"
  QPushButton* Command_initiate_file = nullptr;
  QPushButton* Command_start_heat = nullptr;
  QPushButton* Cmd_capture = nullptr;
  QPushButton* Command_finish = nullptr;
  QLabel* Label_heat_time = nullptr;
  QLabel* Label_Coll_count = nullptr;
  QLabel* Label_filesize = nullptr;
  QLabel* Label_running_fps = nullptr;
  QLabel* Label_event = nullptr;
  QLineEdit* Text_filename = nullptr;
  DibPictureBox* Picture_out = nullptr;
  DibPictureBox* Picture_arm = nullptr;
  QWidget* Frame_Control_status = nullptr;
  QWidget* Frame_dogs_Heat = nullptr;
};

}  // namespace runora
