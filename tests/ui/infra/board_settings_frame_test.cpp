// The settings window's board frame: the backend and the GPIO lines go to section "board".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "infra/form_runora_settings.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// Points the settings file at a temporary copy, so write_setting and read_setting touch only that
// file. The saved path is put back at the end.
TEST(BoardSettingsFrame, shows_and_stores_the_board_backend_and_gpio_lines) {
  test::TempDir dir;
  const std::string saved = globals().ini_file_path;
  globals().ini_file_path = dir.file("Runora_HDMI.ini");
  // Stored "vendor" must show as "Phidget21 library", and "5,6" as the lines text, so loading maps
  // stored data to display text.
  write_setting("board", "backend", "vendor");
  write_setting("board", "gpio_lines", "5,6");
  {
    // Scoped so the window is destroyed before the ini path is restored.
    Form_Runora_settings window(nullptr, nullptr);
    auto* backend = window.findChild<QComboBox*>(QStringLiteral("Combo_board_backend"));
    auto* lines = window.findChild<QLineEdit*>(QStringLiteral("Text_gpio_lines"));
    auto* lamp = window.findChild<QLineEdit*>(QStringLiteral("Text_gpio_lamp_line"));
    ASSERT_TRUE(backend && lines && lamp);
    EXPECT_EQ(backend->currentText(), QStringLiteral("Phidget21 library"));
    EXPECT_EQ(lines->text(), QStringLiteral("5,6"));
    EXPECT_TRUE(lamp->text().isEmpty());

    // The item is chosen by its data, not its position. Each edit is expected in section "board"
    // at once, with no save step.
    backend->setCurrentIndex(backend->findData(QStringLiteral("gpio")));
    lines->setText(QStringLiteral("17,27,-,22"));
    lamp->setText(QStringLiteral("26"));
    EXPECT_EQ(read_setting("board", "backend", ""), "gpio");
    EXPECT_EQ(read_setting("board", "gpio_lines", ""), "17,27,-,22");
    EXPECT_EQ(read_setting("board", "gpio_lamp_line", ""), "26");
    // Index 0 is the automatic entry, and it stores "N/A".
    backend->setCurrentIndex(0);
    EXPECT_EQ(read_setting("board", "backend", ""), "N/A") << "Automatic stores no choice";

    // Every caption is whole on screen and none ends in "...", which reads as cut off.
    window.show();
    // Lets the shown window lay itself out before any widths are measured.
    QCoreApplication::processEvents();
    auto* form = window.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    for (QLineEdit* field : {lines, lamp}) {
      auto* caption = qobject_cast<QLabel*>(form->labelForField(field));
      ASSERT_NE(caption, nullptr);
      SCOPED_TRACE(caption->text().toStdString());
      EXPECT_FALSE(caption->text().endsWith(QStringLiteral("...")));
      // The label must be at least as wide as its text's pixel advance, so no caption is clipped.
      EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    }
    EXPECT_TRUE(lines->toolTip().contains(QStringLiteral("input 0, 1, 2")));
  }
  globals().ini_file_path = saved;
}

}  // namespace
}  // namespace runora
