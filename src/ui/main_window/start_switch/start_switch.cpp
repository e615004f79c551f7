/*
 * Connects the control box to the input board. It probes the board library, opens the board with
 * attach, detach and input-change handlers, and turns input changes into start and capture
 * actions. Check_Attached is the one method that redraws the whole box from the board's current
 * inputs, and most handlers end by calling it. The board object obj_Phidget is shared by all
 * handlers and must be created by open_board before input, Update_LED or draw_LED run. The
 * on-screen LED and the board's lamp output follow the remote contact, or the mouse while it is
 * held on the LED picture.
 */
#include "main_window/start_switch/start_switch.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "main_window/click_debounce.h"
#include "main_window/lamp_disc.h"
#include "main_window/start_switch/control_box.h"
#include "main_window/start_switch/lamp_picture.h"
#include "main_window/start_switch/led_picture.h"
#include "main_window/start_switch/switch_picture.h"
#include "board/board_library.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"

namespace runora {
namespace {

void colour_label(QLabel* l, const QString& text, const QColor& colour) {
  l->setText(text);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

QPoint centre_of(const QWidget* w) { return {w->x() + w->width() / 2, w->y() + w->height() / 2}; }

}  // namespace

StartSwitch::StartSwitch(ControlBox& box, QLabel* Label_Phidget_attached, BoardLibrary& library,
                         StartSwitchActions actions, QObject* parent)
    : QObject(parent), box_(box), Label_Phidget_attached_(Label_Phidget_attached), library_(library),
      actions_(std::move(actions)) {
  // A press and release on the LED picture set and clear the held flag, and each redraws the box.
  connect(box_.Picture_LED, &LedPicture::mouse_down, this, [this] { Picture_LED_MouseDown(); });
  connect(box_.Picture_LED, &LedPicture::mouse_up, this, [this] { Picture_LED_MouseUp(); });
}

StartSwitch::~StartSwitch() {
  // Empties the handlers, since each one captured this.
  if (obj_Phidget) obj_Phidget->set_event_handlers({});
}

bool StartSwitch::Verify_Phidgets() {
  Trace_Text("Verify_Phidgets, begin");
  std::string version;
  try {
    // A throwaway board object, made only to read the library version; any throw is traced and
    // fails the check.
    auto probe = library_.create_board_object();
    version = probe->library_version();
  } catch (const std::exception& e) {
    const FailureRecord f = failure_of(e);
    Trace_Items("Phidgets error at line ", __LINE__, " Error number = ", f.number, " ", f.description);
    Trace_Text("Verify_Phidgets, Verify_Phidgets = False");
    return false;
  }
  // Both version strings must appear in the text; otherwise the operator is shown the version
  // found and the check fails.
  if (version.find("Phidget COM Library 2.1.8") != std::string::npos &&
      version.find("Phidget21 - Version 2.1.8") != std::string::npos) {
    Trace_Text("Verify_Phidgets, Verify_Phidgets = True");
    return true;
  }
  prompter().message("Wrong Phidget versions found!\nThis Runora version needs version 2.1.8!\nFound version:\n" +
                         version,
                     {}, MessageKind::Exclamation);
  return false;
}

void StartSwitch::Check_For_Phidget() {
  try {
    auto probe = library_.create_board_object();
    version_text_ = probe->library_version();
    // open_board and Check_Attached test this global; the version text kept here is what
    // board_text shows while no board is attached.
    g_Board_drivers_present = true;
    Trace_Items("*Check_for_Phidget OK = ", "True", " ,version = ", version_text_);
  } catch (const std::exception&) {
    Trace_Text("*Check_For_Phidget_Error");
    g_Board_drivers_present = false;
  }
}

void StartSwitch::open_board() {
  // Without drivers no board object is made, so obj_Phidget stays null.
  if (!g_Board_drivers_present) return;
  obj_Phidget = library_.create_board_object();
  // The handlers are set before open, so events raised once the board opens already reach this
  // object.
  obj_Phidget->set_event_handlers({[this] { obj_Phidget_OnAttach(); }, [this] { obj_Phidget_OnDetach(); },
                                   [this](std::int32_t i, bool s) { obj_Phidget_OnInputChange(i, s); }});
  obj_Phidget->open(0);
}

std::string StartSwitch::board_text() const {
  // For example, with version text V and no board attached this gives "/ / V"; once attached it
  // gives name/label/version.
  if (!obj_Phidget || !obj_Phidget->is_attached()) return "/ / " + version_text_;
  return obj_Phidget->device_name() + "/" + obj_Phidget->label() + "/" + obj_Phidget->library_version();
}

void StartSwitch::show_no_drivers() {
  box_.setEnabled(false);
  // The label outside the box may be null and is then skipped.
  for (QLabel* l : {box_.Label_attached, Label_Phidget_attached_}) {
    if (!l) continue;
    l->setText(QStringLiteral("No Phidget drivers"));
    l->setEnabled(false);
  }
  box_.Shape_start->hide();
  box_.Shape_capture->hide();
}

// Reads the board directly, so a board object must already exist.
bool StartSwitch::input(std::int32_t index) const { return obj_Phidget->input_state(index); }

void StartSwitch::obj_Phidget_OnAttach() {
  try {
    Trace_Text("*obj_Phidget_OnAttach");
    board_serial_ = std::to_string(obj_Phidget->serial_number());
    m_Phidget_Present = true;
    Check_Attached();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "obj_Phidget_OnAttach", e);
  }
}

void StartSwitch::obj_Phidget_OnDetach() {
  try {
    Trace_Text("*obj_Phidget_OnDetach");
    m_Phidget_Present = false;
    Check_Attached();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "obj_Phidget_OnDetach", e);
  }
}

void StartSwitch::obj_Phidget_OnInputChange(std::int32_t index, bool new_state) {
  // Contacts settle while the board opens: early changes are dropped without a word.
  if (!board_input_settled(timeGetTime(), globals().program_start_mill)) return;
  try {
    Trace_Items("*obj_Phidget_OnInputChange, Index = ", index, " NewState = ", new_state);
    switch (index) {
      case kRemoteContact:
        // Opening and closing both count: the remote contact starts an armed heat either way.
        if (input(kArmingSwitch)) actions_.Handle_Start();
        Update_LED();
        Check_Attached();
        break;
      case kStartSwitch:
        // Only closing starts the heat and turns the indicator yellow; opening only turns it
        // black.
        if (new_state) {
          actions_.Handle_Start();
          ControlBox::fill(box_.Shape_start, QColor(255, 255, 0));
        } else {
          ControlBox::fill(box_.Shape_start, Qt::black);
        }
        break;
      // Goal capture and the capture contact share this handling: closed starts the capture and
      // turns the indicator red, open ends it and turns it black.
      case kGoalCapture:
      case kCaptureContact:
        if (new_state) {
          actions_.Handle_Capture_Start();
          ControlBox::fill(box_.Shape_capture, QColor(255, 0, 0));
        } else {
          actions_.Handle_Capture_End();
          ControlBox::fill(box_.Shape_capture, Qt::black);
        }
        break;
      // Split capture starts and ends the capture but leaves the indicator alone; its lamp is
      // redrawn by Check_Attached below.
      case kSplitCapture:
        if (new_state) actions_.Handle_Capture_Start();
        else actions_.Handle_Capture_End();
        break;
      default:
        break;
    }
    Trace_Text("obj_Phidget_OnInputChange, before Check_Attached");
    // Every handled input ends in a full redraw, so for the remote contact Check_Attached runs
    // twice.
    Check_Attached();
    Trace_Text("obj_Phidget_OnInputChange, after Check_Attached");
  } catch (const std::exception& e) {
    // Stop_after_error is called before the failure is reported.
    actions_.Stop_after_error();
    report_failure(kForm_Runora, "obj_Phidget_OnInputChange", e);
  }
}

void StartSwitch::draw_remote_lamp(bool closed) {
  const QWidget* m = box_.Shape_RM_open;
  const QPoint c = centre_of(m);
  if (closed) {
    colour_label(box_.Label_RM, QStringLiteral("RM closed"), QColor(255, 128, 0));
    // Closed shows a white centre shading to an orange rim with "Closed" in blue; open shows a
    // dark rim with "Open" in white.
    box_.Picture_lamps->draw_disc(c, m->width() / 2, rgb(255, 255, 255), rgb(197, 132, 0));
    // The word is fitted into the marker's own rectangle, which is in Picture_lamps coordinates.
    box_.Picture_lamps->draw_word(m->geometry(), QStringLiteral("Closed"), Qt::blue);
  } else {
    colour_label(box_.Label_RM, QStringLiteral("RM open"), Qt::black);
    // The rim colour is what the button-face colour value leaves in its low bytes.
    box_.Picture_lamps->draw_disc(c, m->width() / 2, rgb(255, 255, 255), rgb(15, 0, 0));
    box_.Picture_lamps->draw_word(m->geometry(), QStringLiteral("Open"), Qt::white);
  }
}

void StartSwitch::draw_capture_lamp(QObject* marker, bool on) {
  // Only the QFrame markers of ControlBox are passed in, so the cast holds.
  auto* m = static_cast<QFrame*>(marker);
  if (on) {
    // Either capture lamp being on also turns the capture indicator red; off leaves the indicator
    // as it was.
    ControlBox::fill(box_.Shape_capture, QColor(255, 0, 0));
    // Only the property is set, without fill's stylesheet, so the marker stays unpainted while
    // fill_of still reports its lamp colour.
    m->setProperty("fill", QColor(255, 0, 0));
    box_.Picture_lamps->draw_disc(centre_of(m), m->width() / 2, rgb(255, 255, 255), rgb(255, 0, 0));
  } else {
    m->setProperty("fill", QColor(0, 255, 0));
    box_.Picture_lamps->draw_disc(centre_of(m), m->width() / 2, rgb(255, 255, 255), rgb(0, 255, 0));
  }
}

void StartSwitch::Check_Attached() {
  // step records how far the redraw got and is named in the error message; a throw while reading
  // the arming switch reports step 6.
  int step = 0;
  try {
    step = 1;
    // Without drivers nothing is cleared or redrawn.
    if (!g_Board_drivers_present) {
      Trace_Text("*Check_Attached m_Phidget_Present = False");
      return;
    }
    step = 2;
    // The lamp strip is blanked first and redrawn below only when a board is attached, so a
    // detached board leaves it blank.
    box_.Picture_lamps->clear();
    step = 3;
    if (!obj_Phidget || !obj_Phidget->is_attached()) {
      box_.setEnabled(false);
      colour_label(box_.Label_attached, QStringLiteral("Not attached"), Qt::black);
      if (Label_Phidget_attached_) Label_Phidget_attached_->setText(QStringLiteral("Not attached"));
      Trace_Text("Check_Attached obj_Phidget.IsAttached = false");
      // Detached: the whole box is disabled and its indicators hidden, so it shows only the
      // attached label.
      for (QWidget* w : std::initializer_list<QWidget*>{box_.Label_GS_0, box_.Label_GS_2, box_.Shape_start,
                                                        box_.Shape_capture, box_.Label_RM, box_.Label_remote_start,
                                                        box_.Picture_LED})
        w->hide();
      box_.Command_start_heat->setEnabled(false);
      return;
    }
    step = 4;
    Trace_Text("*Check_Attached obj_Phidget.IsAttached = True");
    box_.setEnabled(true);
    const QString attached = QStringLiteral("Attached, serial = %1").arg(obj_Phidget->serial_number());
    colour_label(box_.Label_attached, attached, QColor(0, 255, 0).darker(130));
    if (Label_Phidget_attached_) Label_Phidget_attached_->setText(attached);
    for (QWidget* w : std::initializer_list<QWidget*>{box_.Label_RM, box_.Label_remote_start, box_.Shape_capture,
                                                      box_.Label_GS_0, box_.Label_GS_2, box_.Shape_start,
                                                      box_.Picture_LED})
      w->show();
    box_.Command_start_heat->setEnabled(true);
    step = 5;
    // A true remote contact input draws the lamp as closed.
    draw_remote_lamp(input(kRemoteContact));
    step = 6;
    if (input(kArmingSwitch)) {
      colour_label(box_.Label_remote_start, QStringLiteral("Start armed!"), QColor(0, 192, 0));
      box_.Picture_armed_switch->Draw_Start_Switch(true);
    } else {
      colour_label(box_.Label_remote_start, QStringLiteral("Start not armed!"), QColor(255, 0, 0));
      box_.Picture_armed_switch->Draw_Start_Switch(false);
    }
    step = 7;
    // Each marker's lamp is red while its input is on and green while it is off.
    draw_capture_lamp(box_.Shape_camera_2, input(kGoalCapture));
    draw_capture_lamp(box_.Shape_camera_3, input(kSplitCapture));
    step = 8;
    // Runs last, so the LED reflects both the contact and the held mouse.
    draw_LED();
    Trace_Text("Check_Attached, End");
  } catch (const std::exception& e) {
    const FailureRecord f = failure_of(e);
    prompter().message("Check_attached error" + std::to_string(step) + " " + f.description + " " +
                       std::to_string(f.number));
    report_failure(kForm_Runora, "Check_Attached", e);
  }
}

void StartSwitch::Update_LED() {
  try {
    // Only the contact counts here; draw_LED also adds the held mouse.
    obj_Phidget->set_output_state(kLampOutput, input(kRemoteContact));
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Update_LED", e);
  }
}

void StartSwitch::draw_LED() {
  try {
    // With the contact open and the mouse held, lit is true, so both the picture and the board
    // lamp light.
    const bool lit = m_LED_pressed || input(kRemoteContact);
    box_.Picture_LED->set_lit(lit);
    obj_Phidget->set_output_state(kLampOutput, lit);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "draw_LED", e);
  }
}

void StartSwitch::item_Blink_LED_Click() {
  try {
    // Without a board object there is nothing to blink.
    if (!obj_Phidget) return;
    obj_Phidget->set_output_state(kLampOutput, true);
    // The lamp is held for the whole wait; nothing else is handled meanwhile.
    Do_Sleep(2000, false);
    obj_Phidget->set_output_state(kLampOutput, false);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_Blink_LED_Click", e);
  }
}

void StartSwitch::Picture_LED_MouseDown() {
  m_LED_pressed = true;
  // Check_Attached reaches draw_LED only when a board is attached, so while detached the hold has
  // no visible effect.
  Check_Attached();
}

void StartSwitch::Picture_LED_MouseUp() {
  m_LED_pressed = false;
  Check_Attached();
}

}  // namespace runora
