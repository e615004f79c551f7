#pragma once
// What the heat road asks of the rest of the main window: the capture folder, the event and heat
// names, the picture geometry, the delays, the board, the settings switches, and the few steps of
// other collaborators it triggers (layout, board display, closing a review, opening the last heat).
#include <array>
#include <cstdint>
#include <string>

#include "timing/compensations.h"

namespace runora {

class DibPictureBox;

// Event, heat and dog names of the heat about to be recorded (from the event document).
struct HeatNames {
  std::string event;
  std::string heat_name;
  std::array<std::string, 6> dogs{};
};

class HeatHost {
 public:
  virtual ~HeatHost() = default;

  virtual std::string capture_folder() const = 0;
  // Validate_Folder: tells the operator when the folder is missing or cannot be written; true when usable.
  virtual bool Validate_Folder() = 0;
  // Caption of Label_heat_num.
  virtual std::string heat_number_text() const = 0;
  // g_Event_File_Valid and the names of the event file for a heat number.
  virtual bool event_file_valid() const = 0;
  virtual HeatNames heat_names(std::int32_t heat) const = 0;

  virtual std::int16_t crop_x() const = 0;
  virtual std::int16_t crop_y() const = 0;
  // Goal camera's line (index 0) and split camera's line (index 1) as the header stores them:
  // "x1,y1,x2,y2" in the crop's pixels.
  virtual std::string goal_line_text(int index) const = 0;
  virtual Compensations compensations() const = 0;

  virtual bool board_attached() const = 0;  // m_Phidget_Present
  virtual std::string board_serial() const = 0;

  virtual bool auto_init() const = 0;
  virtual bool open_after_finish() const = 0;
  // The operator holds Escape at this moment.
  virtual bool escape_held() const = 0;

  virtual void Arrange_form() = 0;
  virtual void Check_Attached() = 0;
  virtual void Do_Close() = 0;
  virtual void open_last_heat() = 0;
  // The live-view switch and the camera whose line is shown belong to the frame display; the heat
  // road sets them when the camera starts and reads the switch for every frame.
  virtual bool live_view() const = 0;
  virtual void set_live_view(bool on) = 0;
  virtual void select_goal_camera() = 0;
  // Live view: the line of the active camera and its caption over the picture just drawn.
  virtual void draw_live_overlay(DibPictureBox& picture) = 0;
};

}  // namespace runora
