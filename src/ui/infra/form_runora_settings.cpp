/*
 * Builds the settings window and writes each setting to the settings store as soon as it changes.
 * The constructor lays out four switches, two delay fields, the readout frame, the board frame and
 * the results-output frame, and connects each of them to write_setting. It then calls Form_Load,
 * which fills the delays from the caller's Compensations and the switches from their stored keys.
 * Delay and readout edits go through delay_changed, which also notifies the caller through
 * on_compensations_changed, while board fields and the backend choice only write their keys. Three
 * getters read switches back.
 */
#include "infra/form_runora_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>


#include "infra/digits_only_filter.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "infra/whole_number.h"
#include "results_out/results_out_settings_frame.h"
#include "timing/row_time.h"

namespace runora {
namespace {


// Nine digits always fit the 32-bit delay the timing reads back.
constexpr int kDelayDigits = 9;

// The frame must already have a layout, as Frame_various gets one before its first switch. Each
// switch is appended below the previous one.
QCheckBox* add_switch(QGroupBox* frame, const char* name, const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), frame);
  c->setObjectName(QString::fromUtf8(name));
  frame->layout()->addWidget(c);
  return c;
}

// A single DigitsOnlyFilter serves both delay fields, and the field is returned so the caller
// keeps a pointer to it.
QLineEdit* add_delay_frame(QWidget* window, QVBoxLayout* layout, const char* frame_name, const char* caption,
                           const char* field_name, DigitsOnlyFilter* filter) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), window);
  frame->setObjectName(QString::fromUtf8(frame_name));
  auto* frame_layout = new QVBoxLayout(frame);
  auto* field = new QLineEdit(frame);
  field->setObjectName(QString::fromUtf8(field_name));
  // At most nine digits: 999999999 stays below 2147483647, the largest 32-bit signed value.
  field->setMaxLength(kDelayDigits);
  // Typed keys are filtered (with a beep); the validator also keeps pasted text to digits.
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  field->installEventFilter(filter);
  frame_layout->addWidget(field);
  layout->addWidget(frame);
  return field;
}

// A stored switch: "0" off, any other whole number on; anything else is a failure of the load.
bool switch_value(const char* key) {
  // A missing key reads as "0", so an unset switch starts off. For example, "5" means on and "abc"
  // throws.
  const std::string text = read_setting("Settings", key, "0");
  const auto v = parse_whole_number<long long>(text, {});
  // Form_Load catches and reports this throw. The switches after the failing one keep their
  // unchecked start.
  if (!v.ok()) throw Failure(failure_number::type_mismatch, "Type mismatch");
  return v.value != 0;
}

}  // namespace

Form_Runora_settings::Form_Runora_settings(std::function<Compensations()> current_delays,
                                           std::function<void()> compensations_changed, QWidget* parent)
    : QWidget(parent, Qt::Window), on_compensations_changed(std::move(compensations_changed)) {
  setObjectName(QStringLiteral("Form_Runora_settings"));
  setWindowTitle(QStringLiteral("Runora HDMI Settings"));
  // The filter is a child of the window, so it lives as long as the fields it watches.
  auto* filter = new DigitsOnlyFilter(this);
  auto* layout = new QVBoxLayout(this);

  auto* various = new QGroupBox(QStringLiteral("Various settings"), this);
  various->setObjectName(QStringLiteral("Frame_various"));
  various->setLayout(new QVBoxLayout);
  Check_Auto_init_ = add_switch(various, "Check_Auto_init", "Automatically initiate file on start signal");
  Check_print_dialog_ = add_switch(various, "Check_print_dialog", "Show printer dialog on Print commands");
  Check_open_after_finish_ =
      add_switch(various, "Check_open_after_finish", "Automatically open last heat after Heat Finish");
  Check_pdf_beside_recording_ = add_switch(various, "Check_pdf_beside_recording",
                                          "Save each printed sheet as PDF beside its recording");
  layout->addWidget(various);

  Text_Box_delay_ = add_delay_frame(this, layout, "Frame_Box_delay", "Box delay ms", "Text_Box_delay", filter);
  Text_goalcam_delay_ = add_delay_frame(this, layout, "Frame_video_pipe", "Video pipe camera delay ms",
                                        "Text_goalcam_delay", filter);

  add_readout_frame(layout);
  add_board_frame(layout);
  layout->addWidget(new ResultsOutSettingsFrame(this));

  auto* hide_button = new QPushButton(QStringLiteral("Hide"), this);
  hide_button->setObjectName(QStringLiteral("Command_hide"));
  layout->addWidget(hide_button);
  connect(hide_button, &QPushButton::clicked, this, [this] { hide(); });

  // Pairs each switch's box with its key under Settings. The keys are string literals, so the
  // lambdas below may keep the pointers.
  const struct {
    QCheckBox* box;
    const char* key;
  } switches[] = {{Check_Auto_init_, "auto_init"},
                  {Check_print_dialog_, "show_printer_dialog"},
                  {Check_open_after_finish_, "open_after_finish"},
                  {Check_pdf_beside_recording_, "pdf_beside_recording"}};
  // Every change of state is stored, not only a mouse click: a screen reader's toggle action or
  // the keyboard changes the switch just the same, and the other windows read it from here.
  for (const auto& s : switches) {
    connect(s.box, &QCheckBox::toggled, this,
            [key = s.key](bool checked) { write_setting("Settings", key, checked ? "1" : "0"); });
  }
  connect(Text_Box_delay_, &QLineEdit::textChanged, this,
          [this](const QString& text) { delay_changed("Box_delay", text); });
  connect(Text_goalcam_delay_, &QLineEdit::textChanged, this,
          [this](const QString& text) { delay_changed("goal_compensation", text); });

  // Runs last, because it needs the readout field made in add_readout_frame, and the connections
  // above must exist for the delay keys to be written. An empty current_delays gives a default
  // Compensations.
  Form_Load(current_delays ? current_delays() : Compensations{});
}

void Form_Runora_settings::Form_Load(const Compensations& current) {
  try {
    Trace_Text("*Form_Runora_settings Form_Load");
    // Filling a field counts as a change of it: the key is written with the value it had.
    Text_goalcam_delay_->setText(QString::number(current.goal_compensation));
    Text_Box_delay_->setText(QString::number(current.box_delay));
    {
      // Showing the readout held is no change of it: a user who never set one keeps no key.
      const QSignalBlocker quiet_readout(Text_goal_readout_);
      Text_goal_readout_->setText(QString::fromStdString(readout_text(current.goal_readout_ms)));
    }
    // Setting a switch from its key is no change of it: nothing is written back.
    const QSignalBlocker quiet_auto(Check_Auto_init_);
    const QSignalBlocker quiet_print(Check_print_dialog_);
    const QSignalBlocker quiet_open(Check_open_after_finish_);
    const QSignalBlocker quiet_pdf(Check_pdf_beside_recording_);
    Check_Auto_init_->setChecked(switch_value("auto_init"));
    Check_print_dialog_->setChecked(switch_value("show_printer_dialog"));
    Check_open_after_finish_->setChecked(switch_value("open_after_finish"));
    Check_pdf_beside_recording_->setChecked(switch_value("pdf_beside_recording"));
  } catch (const std::exception& e) {
    report_failure(kForm_Runora_settings, "Form_Load", e);
  }
}

void Form_Runora_settings::delay_changed(const char* key, const QString& text) {
  // The text is stored as typed, an empty field included, since the validators of all three fields
  // that call here accept empty text.
  write_setting("Settings", key, text.toStdString());
  // The callback is optional; when it is empty, only the notice is skipped.
  if (on_compensations_changed) on_compensations_changed();
}

void Form_Runora_settings::add_readout_frame(QVBoxLayout* layout) {
  auto* frame = new QGroupBox(QStringLiteral("Readout time (ms)"), this);
  frame->setObjectName(QStringLiteral("Frame_readout"));
  auto* frame_layout = new QVBoxLayout(frame);
  Text_goal_readout_ = new QLineEdit(frame);
  Text_goal_readout_->setObjectName(QStringLiteral("Text_goal_readout"));
  Text_goal_readout_->setAccessibleName(QStringLiteral("Readout time (ms)"));
  Text_goal_readout_->setPlaceholderText(QStringLiteral("0"));
  // 0 to 80 milliseconds with at most one decimal: what the timing accepts, and nothing else.
  Text_goal_readout_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("([0-7]?[0-9](\\.[0-9]?)?|80(\\.0?)?)?")), Text_goal_readout_));
  // With the pattern above, 79.5 and 80.0 are accepted, "8" and "5." are accepted while typing,
  // and 81 or 80.5 are refused. An empty field shows the 0 hint.
  frame_layout->addWidget(Text_goal_readout_);
  auto* explanation = new QLabel(
      QStringLiteral("Most cameras expose a picture row by row: the bottom row is seen this long after the top "
                     "row (often 10 to 30 ms at 1080p). Times read between two pictures (Mark nose) then take the "
                     "moment the nose's row was seen; a box click keeps the picture's time. 0 = all rows at once. "
                     "For heats recorded from now on. Measure it with: runora-xw3 readout RECORDING"),
      frame);
  explanation->setToolTip(
      QStringLiteral("Record something with a straight upright edge moving across the picture (the lure's post, a "
                     "pole carried across the track), then run runora-xw3 readout on that recording and enter the "
                     "time it prints."));
  // A wrapped text is given the height of its lines at the window's usual width, never squeezed.
  explanation->setMinimumHeight(6 * explanation->fontMetrics().lineSpacing());
  explanation->setObjectName(QStringLiteral("Label_readout_explanation"));
  explanation->setWordWrap(true);
  frame_layout->addWidget(explanation);
  layout->addWidget(frame);
  connect(Text_goal_readout_, &QLineEdit::textChanged, this,
          [this](const QString& text) { delay_changed("goal_readout", text); });
}

void Form_Runora_settings::add_board_frame(QVBoxLayout* layout) {
  auto* frame = new QGroupBox(QStringLiteral("Board (takes effect at the next start)"), this);
  frame->setObjectName(QStringLiteral("Frame_board"));
  auto* form = new QFormLayout(frame);
  Combo_board_backend_ = new QComboBox(frame);
  Combo_board_backend_->setObjectName(QStringLiteral("Combo_board_backend"));
  // Item data is the stored name; empty means: the vendor board if one attaches, else the simulator.
  Combo_board_backend_->addItem(QStringLiteral("Automatic"), QString());
  Combo_board_backend_->addItem(QStringLiteral("Track simulator"), QStringLiteral("sim"));
  Combo_board_backend_->addItem(QStringLiteral("Phidget21 library"), QStringLiteral("vendor"));
  Combo_board_backend_->addItem(QStringLiteral("GPIO lines"), QStringLiteral("gpio"));
  // An empty stored name matches Automatic. An unknown name gives -1 and also falls back to index
  // 0.
  const int stored = Combo_board_backend_->findData(QString::fromStdString(read_setting("board", "backend", "")));
  // The index is set before the connection below, so showing the stored choice writes nothing
  // back.
  Combo_board_backend_->setCurrentIndex(stored < 0 ? 0 : stored);
  form->addRow(QStringLiteral("Backend"), Combo_board_backend_);
  connect(Combo_board_backend_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The item's data is written, not its caption, so Automatic stores an empty name.
    write_setting("board", "backend", Combo_board_backend_->itemData(index).toString().toStdString());
  });

  const struct {
    const char* name;
    const char* caption;
    const char* key;
    const char* pattern;
    const char* hint;
    const char* tip;
  } fields[] = {
      {"Text_gpio_chip", "GPIO chip", "gpio_chip", "[0-9]{0,3}", "0", "Number of the GPIO chip (gpiochip0 is 0)"},
      // A caption ending in "..." reads as if it were cut off; the order is told in the tool tip.
      {"Text_gpio_lines", "GPIO input lines", "gpio_lines", "[0-9, -]*", "17,27,-,22,23",
       "Line of board input 0, 1, 2, ... in that order, separated by commas; \"-\" for an input that is "
       "not wired"},
      {"Text_gpio_lamp_line", "GPIO lamp line", "gpio_lamp_line", "-?[0-9]{0,5}", "-1",
       "Line that drives the lamp; -1 when no lamp is wired"},
  };
  for (const auto& f : fields) {
    auto* field = new QLineEdit(frame);
    field->setObjectName(QString::fromUtf8(f.name));
    field->setPlaceholderText(QString::fromUtf8(f.hint));
    field->setToolTip(QString::fromUtf8(f.tip));
    // The chip field takes up to three digits. The lines field takes digits, commas, spaces and
    // dashes, as in 17,27,-,22,23. The lamp line takes an optional minus and up to five digits, as
    // in -1.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8(f.pattern)), field));
    const std::string value = read_setting("board", f.key, "");
    // A stored N/A leaves the field empty, showing its hint. Any other value, empty included, is
    // shown as stored.
    if (value != "N/A") field->setText(QString::fromStdString(value));
    form->addRow(QString::fromUtf8(f.caption), field);
    // Connected after the stored value is set, so loading writes nothing, and each later edit
    // writes its key.
    connect(field, &QLineEdit::textChanged, this,
            [key = f.key](const QString& text) { write_setting("board", key, text.toStdString()); });
  }
  layout->addWidget(frame);
}

// These read the checkboxes, which Form_Load filled from the stored keys and whose every toggle is
// written back.
bool Form_Runora_settings::auto_init() const { return Check_Auto_init_->isChecked(); }
bool Form_Runora_settings::show_printer_dialog() const { return Check_print_dialog_->isChecked(); }
bool Form_Runora_settings::open_after_finish() const { return Check_open_after_finish_->isChecked(); }

}  // namespace runora
