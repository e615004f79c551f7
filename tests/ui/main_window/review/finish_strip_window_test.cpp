// The finish strip window opened from the review: built in the background with its progress, a click
// on the strip moves the review, the strip marks the picture shown and can be saved.
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "strip/finish_strip_window.h"
#include "strip/strip_picture.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora::test {
namespace {

using FinishStripWindowTest = ReviewFixture;

TEST_F(FinishStripWindowTest, built_in_the_background_and_steers_the_review) {
  const std::string path = dir.file("strip.xw3");
  make_recording(path, {.frames = 24});
  ASSERT_TRUE(open(path));
  set_slider(3);
  click(QStringLiteral("cmd_finish_strip"));
  FinishStripWindow* window = review->finish_strip_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(window->strip() != nullptr, 20000);
  const FinishStrip& strip = *window->strip();
  EXPECT_EQ(strip.picture.Width(), 24);
  EXPECT_EQ(strip.picture.Height(), 101) << "the fixture's goal line from row 10 to 110";
  const auto* progress = window->findChild<QProgressBar*>(QStringLiteral("Progress_strip"));
  EXPECT_EQ(progress->value(), progress->maximum());
  EXPECT_EQ(progress->maximum(), 24);

  // Column 11 (6 pixels a column) is frame 12.
  window->strip_clicked(6 * 11 + 2);
  EXPECT_EQ(review->slider_position(), 12);
  EXPECT_EQ(label_text(QStringLiteral("Label_field")), QStringLiteral("12"));

  window->findChild<QSpinBox*>(QStringLiteral("Spin_column_width"))->setValue(10);
  window->strip_clicked(10 * 5 + 9);
  EXPECT_EQ(review->slider_position(), 6);

  const QString png = QString::fromStdString(dir.file("strip.png"));
  window->choose_save_path = [png] { return png; };
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Cmd_save_strip")), Qt::LeftButton);
  const QImage saved(png);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.width(), 24 * 10);
  EXPECT_EQ(saved.height(), 101 + kStripScaleHeight);

  // Closing the recording empties the strip window.
  browser->Do_Close();
  EXPECT_EQ(window->strip(), nullptr);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace runora::test
