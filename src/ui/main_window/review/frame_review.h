#pragma once
// FrameReview: the frame display of the main window. Shows the frame or field at the slider
// position of the open recording with its heat time, draws the goal or split line, lets the
// operator drag the line's ends, moves to a time, box or rank, and sizes the display (crop size,
// horizontal stretch).
//
// Integration (main window): construct once with the recording object, the menu and a host; place
// panel() into the layout; at start-up call Read_Goal_Lines() and Read_Last_Crop(). The live picture
// of a running camera draws into picture_box() and then calls draw_live_overlay(); it draws only while
// live_view() is true. crop_x()/crop_y() and goal_line_text(0/1) are what a new recording stores.
// Menu commands enabled and connected here: item_reset_line, item_displace_goalline,
// item_extension_0..2, item_crop_size_0..2, item_pic_size.
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "main_window/click_debounce.h"
#include "main_window/main_menu.h"
#include "review/goal_line_rules.h"
#include "review/line_view.h"
#include "capture/bgr.h"
#include "capture/wu_lines.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace runora {

class cls_VideoFile_handler;
class FinishStripWindow;
class ReviewPictureBox;
class ReviewSlider;

// What the frame display needs from the main window. Any member may be left empty.
struct FrameReviewHost {
  std::function<void(const QString&)> set_window_caption;  // Shift-press on the picture: "X = .. Y= .."
  std::function<void()> arrange_form;                      // after the frame display changed size
  std::function<void()> hide_heat_data;                    // Frame_dogs_Heat, hidden while frames are shown
  std::function<int()> available_picture_height;           // pixels; the screen decides when empty
  std::function<void()> slider_released;                   // Slider_play_MouseUp: m_Print_Dog_Name := ""
  // The crop menu: may the crop change now (a heat that owns its file says no, with its message),
  // and the new crop for a running camera.
  std::function<bool()> crop_change_allowed;
  std::function<void(std::int16_t width, std::int16_t height)> crop_changed;
  // Whether the camera runs: the live picture is shown only while it does and live view is on.
  std::function<bool()> camera_running;
};

inline constexpr Bgr kGoalColour{128, 255, 128};   // light green (blue, green, red)
inline constexpr Bgr kSplitColour{0, 255, 255};    // yellow
inline constexpr Bgr kDisplacedColour{255, 100, 255};

class FrameReview : public QObject {
  Q_OBJECT
 public:
  FrameReview(cls_VideoFile_handler& recording, const MainMenu& menu, FrameReviewHost host, QWidget* parent);
  ~FrameReview() override;

  // Picture_out, Slider_play, Label_heat_time, Label_field, cmd_live_view, Option_selected_camera_1/_2.
  QWidget* panel() const { return panel_; }
  ReviewPictureBox* picture_box() const { return picture_; }
  ReviewSlider* slider() const { return slider_; }

  // ---- start-up ----
  void Read_Goal_Lines();
  void Read_Last_Crop();

  // ---- live picture ----
  bool live_view() const { return m_Live_view; }
  // The live picture fills the frame display: live view on and the camera running. Clicks on the
  // picture then belong to the live line, not to a recording's nose marks.
  bool live_picture_shown() const { return m_Live_view && host_.camera_running && host_.camera_running(); }
  void set_live_view(bool on);  // the button's caption follows, naming the next click's action
  void cmd_live_view_Click();
  // The line of m_Active_camera and its selection boxes over what the picture box holds now.
  void draw_live_overlay();

  // ---- lines ----
  LinePoint line_p1(int index) const { return m_Line_P1.at(static_cast<std::size_t>(index)); }
  LinePoint line_p2(int index) const { return m_Line_P2.at(static_cast<std::size_t>(index)); }
  void set_line(int index, LinePoint p1, LinePoint p2);
  std::string goal_line_text(int index) const;  // "x1,y1,x2,y2"
  int active_camera() const { return m_Active_camera; }
  void Option_selected_camera_Click(int index);  // 1 goal, 2 split
  void Reset_Goal_Line(int camera);
  void Save_Goal_line();
  void item_reset_line_Click() { Reset_Goal_Line(m_Active_camera); }

  // ---- review of the open recording ----
  // Handle_Open's part: frames or fields by rate, display size, slider range, the recording's
  // lines, start time; shows frame 1. Returns false (and shows nothing) when the recording has no fields.
  bool show_recording();
  void Slider_play_Scroll();
  void Clear_Picture();
  // Do_Close's part: the picture cleared, Label_field emptied, the slider back to its start.
  void close_view();
  std::int32_t heat_elapsed() const { return m_Heat_Elapsed_AR; }  // m_Heat_Elapsed_AR
  int slider_position() const;
  bool field_display() const { return m_Field_display; }
  // The line drawn over review frames (m_Active_position), the one owner of the goal/split mode;
  // setting it also picks the camera whose line is edited and checks its option button.
  LineView line_view() const { return m_Active_position; }
  void set_line_view(LineView view);
  Bgr line_colour() const { return m_GoalLine_Colour; }
  // Writes "Goal" / "Split" onto the picture at 10 % width, 90 % height in the line colour.
  void write_line_label(const QString& label);
  void focus_slider();
  void focus_picture();

  // ---- goto ----
  void Goto_Time(std::int32_t mill);
  // Slider position of a box's goal time (Runo_heat_frame); beeps when the box has none.
  void GoTo_Box_number(std::int16_t box);
  // Split time as stored; beeps for 0 or 999999.
  void Goto_Split(std::int32_t split_mill);

  // ---- displacement, size ----
  bool displace_ticked() const;
  std::int16_t goal_offset() const { return m_Goal_offset; }
  void item_displace_goalline_Click();
  void Handle_Goal_Offset(int key_code);
  void item_crop_size_Click(int index);
  void Set_Cropping(std::int16_t width, std::int16_t height);
  std::int16_t crop_x() const { return m_Crop_X; }
  std::int16_t crop_y() const { return m_Crop_Y; }
  void item_extension_Click(int index);
  double x_stretch() const { return m_Current_X_stretch; }
  int picture_base_width() const { return m_Picture_base_width; }
  std::string picture_size_report() const;
  void item_pic_size_Click();

  // ---- hooks for readings made on the picture (nose marks, the finish strip) ----
  // Elapsed time of slider position `position` as a box click there would store it.
  std::int32_t elapsed_at_position(int position) { return elapsed_at(position); }
  // The readout time of the camera that made the open recording, from its header: 0 when it has
  // none (every row seen at the picture's time), when the stored text is no readout, and for a
  // recording stored turned on its side, whose picture rows are not the camera's rows.
  double readout_ms();
  // The moment the row at height y (pixels of the recording's picture) of slider position
  // `position` was seen: its elapsed time, plus the row's share of the readout (timing/row_time).
  double row_time_at_position(int position, double y);
  // A point of the frame display in pixels of the recording's picture, and back.
  QPointF picture_position(int display_x, int display_y) const;
  QPointF display_position(QPointF picture) const;
  // Shows slider position `position` (1..maximum) as a move of the slider does.
  void show_position(int position);
  // Told of a left press on the picture that is not on a line end: returns true when it took it.
  void set_picture_click_hook(std::function<bool(int display_x, int display_y)> hook) { click_hook_ = std::move(hook); }
  // Draws over every frame shown, after the lines.
  void set_overlay_hook(std::function<void()> hook) { overlay_hook_ = std::move(hook); }

  // "Finish strip": the strip of the open recording along the line shown, built in its own window.
  void cmd_finish_strip_Click();
  FinishStripWindow* finish_strip_window() const { return strip_window_; }

  // Mouse on Picture_out (device pixels of the picture).
  void Picture_out_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
  void Picture_out_MouseMove(Qt::MouseButtons buttons, int x, int y);
  void Picture_out_MouseUp();
  void Slider_play_KeyDown(int key_code, Qt::KeyboardModifiers mods);

 private:
  void build_panel(QWidget* parent);
  void connect_menu(const MainMenu& menu);
  void Draw_Goal_Line(LinePoint p1, LinePoint p2, bool displaced);
  // The lines are kept in pixels of the picture (the crop in live view, the recording's frame in
  // review) and only scaled to the frame display when drawn or hit: a line set over the finish in
  // live view marks the same spot of the scene in review, whatever size or stretch the display has.
  QSize picture_size() const;
  LinePoint to_display(LinePoint p) const;
  LinePoint to_picture(int x, int y) const;
  GoalLine display_line(int index) const;
  void Draw_Goalline_Selection_Boxes();
  void Check_Within_Goal_Selection_Boxes(int x, int y);
  void size_picture(int width, int height);
  void apply_stretch();
  std::int32_t elapsed_at(int position);
  std::int32_t elapsed_at_shown_frame();

  cls_VideoFile_handler& recording_;
  FrameReviewHost host_;
  QWidget* panel_ = nullptr;
  ReviewPictureBox* picture_ = nullptr;
  ReviewSlider* slider_ = nullptr;
  QLabel* label_heat_time_ = nullptr;
  QLabel* label_field_ = nullptr;
  QPushButton* live_button_ = nullptr;
  QPushButton* strip_button_ = nullptr;
  FinishStripWindow* strip_window_ = nullptr;
  QRadioButton* camera_goal_ = nullptr;
  QRadioButton* camera_split_ = nullptr;
  QAction* displace_ = nullptr;
  QAction* hd_data_ = nullptr;
  std::array<QAction*, 3> crop_items_{};
  std::array<QAction*, 3> extension_items_{};

  // Size of the recording's frame while one is shown for review; invalid otherwise (live view and
  // no recording: the lines are in pixels of the crop).
  QSize review_picture_size_;
  std::array<LinePoint, 2> m_Line_P1{};
  std::array<LinePoint, 2> m_Line_P2{};
  int m_Active_camera = 1;
  LineView m_Active_position = LineView::Goal;
  Bgr m_GoalLine_Colour = kGoalColour;
  int m_Selected_point = 0;
  int m_Drag_point = 0;
  int press_x_ = 0;
  int press_y_ = 0;
  LinePoint saved_p1_{};
  LinePoint saved_p2_{};
  bool m_Line_moved = false;
  std::int16_t m_Goal_offset = 0;
  bool m_Field_display = true;
  std::int32_t m_Heat_Elapsed_AR = 0;
  std::int32_t m_File_start_PC_mill = 0;
  std::int16_t m_Crop_X = 400;
  std::int16_t m_Crop_Y = 880;
  int m_Picture_base_width = 0;
  double m_Current_X_stretch = 1.0;
  // A crop chosen while a recording is shown: the display takes it when the review closes.
  bool crop_display_pending_ = false;
  bool m_Live_view = false;
  bool scrolling_ = false;
  ClickDebounce live_click_{299, true};
  std::function<bool(int, int)> click_hook_;
  std::function<void()> overlay_hook_;
};

}  // namespace runora
