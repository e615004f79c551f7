#pragma once
// The start switch and lamp: the board library check, the board object and its attach, detach
// and input-change events, what each input sets off, the control box display and the lamp output.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;

namespace runora {

class BoardLibrary;
class BoardObject;
class ControlBox;

// The heat steps the board sets off.
struct StartSwitchActions {
  std::function<void()> Handle_Start;
  std::function<void()> Handle_Capture_Start;
  std::function<void()> Handle_Capture_End;
  std::function<void()> Stop_after_error;
};

class StartSwitch : public QObject {
  Q_OBJECT
 public:
  static constexpr std::int32_t kRemoteContact = 0;
  static constexpr std::int32_t kArmingSwitch = 1;
  static constexpr std::int32_t kStartSwitch = 2;
  static constexpr std::int32_t kGoalCapture = 3;
  static constexpr std::int32_t kSplitCapture = 4;
  static constexpr std::int32_t kCaptureContact = 5;
  static constexpr std::int32_t kLampOutput = 0;

  StartSwitch(ControlBox& box, QLabel* Label_Phidget_attached, BoardLibrary& library, StartSwitchActions actions,
              QObject* parent = nullptr);
  ~StartSwitch() override;

  // The library's version check; false shows "Wrong Phidget versions found!" (unless the object
  // could not be made at all) and the program must not go on.
  bool Verify_Phidgets();
  // Sets g_Board_drivers_present from whether a board object can be made.
  void Check_For_Phidget();
  // Creates obj_Phidget and opens it (only when the drivers are present); events flow from then on.
  void open_board();
  // The control box when no drivers were found.
  void show_no_drivers();

  void obj_Phidget_OnAttach();
  void obj_Phidget_OnDetach();
  void obj_Phidget_OnInputChange(std::int32_t index, bool new_state);
  void Check_Attached();
  void Update_LED();
  void draw_LED();
  void item_Blink_LED_Click();
  void Picture_LED_MouseDown();
  void Picture_LED_MouseUp();

  bool drivers_present() const { return g_Board_drivers_present; }
  bool present() const { return m_Phidget_Present; }
  BoardObject* board() const { return obj_Phidget.get(); }
  std::string board_text() const;  // name / label / library version, for the start-up trace
  // Decimal serial of the board last attached; empty until one attaches, kept after a detach.
  const std::string& board_serial() const { return board_serial_; }

 private:
  bool input(std::int32_t index) const;
  void draw_remote_lamp(bool closed);
  void draw_capture_lamp(QObject* marker, bool on);

  ControlBox& box_;
  QLabel* Label_Phidget_attached_;
  BoardLibrary& library_;
  StartSwitchActions actions_;
  std::unique_ptr<BoardObject> obj_Phidget;
  bool g_Board_drivers_present = false;
  bool m_Phidget_Present = false;
  bool m_LED_pressed = false;
  std::string version_text_;
  std::string board_serial_;
};

}  // namespace runora
