/*
 * Drives the video source selection window through its named child widgets. The enumerate button
 * fills a four-column list from a component that the fixture's factory builds. Clicking a row
 * fills the labels, and Select Done or Cancel decides whether that choice reaches the settings
 * file. The factory counts the components it makes, and CountedComponent counts those still alive.
 * Together they show that each enumeration builds its own component and releases it. Some tests
 * write settings before enumerating, to see how the window marks a stored choice.
 */
#include "capture/form_select_video.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/capture/display_fixtures.h"
#include "display_widget_fixture.h"
#include "infra/ini_file.h"
#include "infra/settings_store.h"

namespace runora {
namespace {

// The window is made and shown after the base SetUp, so it starts with the fresh data folder, the
// test clock and the scripted prompter in place.
class SelectWindow : public test::DisplayUser {
 protected:
  void SetUp() override {
    DisplayUser::SetUp();
    window = std::make_unique<Form_select_Video>(
        [this]() -> std::unique_ptr<CaptureComponent> {
          ++made;
          return std::make_unique<test::CountedComponent>(test::several_sources(), alive);
        });
    window->show();
  }
  // The window is destroyed before the base TearDown resets the globals and removes the prompter
  // it may still use.
  void TearDown() override {
    window.reset();
    DisplayUser::TearDown();
  }
  QTreeWidget* list() const { return window->findChild<QTreeWidget*>("ListView_prop"); }
  QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
  QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
  QStringList row(int r) const {
    QStringList texts;
    // The four columns are source number, name, property number and property string, as the header
    // check shows.
    for (int c = 0; c < 4; ++c) texts << list()->topLevelItem(r)->text(c);
    return texts;
  }
  // Scrolling first puts the row inside the viewport, so the centre of its visual rectangle is a
  // point the click actually hits.
  void click_row(int r) {
    QTreeWidgetItem* item = list()->topLevelItem(r);
    list()->scrollToItem(item);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
  }
  // Reads the ini file on disk, so a test sees only what the window has written there.
  std::string stored(const char* section, const char* key) const {
    return ini_read_value(globals().ini_file_path, section, key);
  }

  std::unique_ptr<Form_select_Video> window;
  int made = 0;
  int alive = 0;
};

TEST_F(SelectWindow, enumerates_every_source_into_the_four_columns_and_releases_its_component) {
  EXPECT_EQ(window->windowTitle(), "Select HDMI Video Source");
  EXPECT_EQ(list()->columnCount(), 4);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << list()->headerItem()->text(c);
  EXPECT_EQ(headers, (QStringList{"Sn", "Video Source", "Pn", "Properties"}));
  EXPECT_EQ(list()->topLevelItemCount(), 0);

  button("Command_enum2")->click();
  // Four sources give seven rows: a source with several properties gets one row per property. The
  // Pn column need not run in steps of one; source 1 lists 0, 2 and 3.
  ASSERT_EQ(list()->topLevelItemCount(), 7);
  EXPECT_EQ(row(0), (QStringList{"1", "USB3 HDMI Capture", "0", "1920*1080/25"}));
  EXPECT_EQ(row(1), (QStringList{"1", "USB3 HDMI Capture", "2", "1280*720/50"}));
  EXPECT_EQ(row(2), (QStringList{"1", "USB3 HDMI Capture", "3", "1920*1080/25"}));
  EXPECT_EQ(row(3), (QStringList{"2", "Finish Cam", "0", "1920*1080/59.9"}));
  EXPECT_EQ(row(6), (QStringList{"4", "Track simulator", "0", "1920*1080/50"}));
  EXPECT_EQ(made, 1);
  // The count is back to zero after the click, so the component is released before enumeration
  // returns.
  EXPECT_EQ(alive, 0);

  // Enumerating again starts from a clear list and a fresh component.
  button("Command_enum2")->click();
  EXPECT_EQ(list()->topLevelItemCount(), 7);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(window->limit_fps_checked());  // ticked when the window is made
  shot(window.get(), "form_select_video");
}

TEST_F(SelectWindow, the_saved_choice_is_selected_and_its_name_shown_in_blue) {
  write_setting("capturesettings", "friendlyname", "Finish Cam");
  write_setting("capturesettings", "videoproperty", "1");
  button("Command_enum2")->click();
  ASSERT_NE(list()->currentItem(), nullptr);
  // Row 4 is Finish Cam with property 1, which matches both stored keys; row 3 is the same name
  // with property 0.
  EXPECT_EQ(list()->indexOfTopLevelItem(list()->currentItem()), 4);
  EXPECT_EQ(list()->topLevelItem(4)->foreground(1).color(), QColor(Qt::blue));
  // Rows 0, 3 and 5 each match only one of the stored name and property, so none of them turns
  // blue.
  for (const int other : {0, 3, 5}) EXPECT_NE(list()->topLevelItem(other)->foreground(1).color(), QColor(Qt::blue));
  shot(window.get(), "form_select_video_saved");
  // Marking is not choosing: Select Done still wants a click.
  button("Command_select_done")->click();
  EXPECT_TRUE(prompts->saw("No video source selected!"));
  EXPECT_TRUE(window->isVisible());
}

// Rows 0 and 5 are different sources that share one name and both have property 0. A
// name-and-property match therefore marks both.
TEST_F(SelectWindow, a_saved_name_of_two_sources_marks_both_rows) {
  write_setting("capturesettings", "friendlyname", "USB3 HDMI Capture");
  write_setting("capturesettings", "videoproperty", "0");
  button("Command_enum2")->click();
  EXPECT_EQ(list()->topLevelItem(0)->foreground(1).color(), QColor(Qt::blue));
  EXPECT_EQ(list()->topLevelItem(5)->foreground(1).color(), QColor(Qt::blue));
}

TEST_F(SelectWindow, select_done_stores_the_clicked_choice_and_hides) {
  button("Command_enum2")->click();
  click_row(1);
  EXPECT_EQ(label("Label_video_source"), "1");
  EXPECT_EQ(label("Label_selected_friendly"), "USB3 HDMI Capture");
  EXPECT_EQ(label("Label_property_num"), "2");
  EXPECT_EQ(label("Label_property_string"), "1280*720/50");
  // An empty result means the key is absent, because selecting a row alone writes nothing.
  EXPECT_EQ(stored("capturesettings", "friendlyname"), "");  // nothing stored before Select Done

  // Only the last row clicked counts when Select Done is pressed.
  click_row(3);  // the operator changes their mind
  button("Command_select_done")->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->cancelled());
  EXPECT_EQ(stored("capturesettings", "friendlyname"), "Finish Cam");
  EXPECT_EQ(stored("capturesettings", "videoproperty"), "0");
  EXPECT_EQ(stored("capture", "videoformat"), "2");
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(SelectWindow, cancel_stores_nothing_and_keeps_the_saved_choice) {
  write_setting("capturesettings", "friendlyname", "Finish Cam");
  write_setting("capturesettings", "videoproperty", "1");
  button("Command_enum2")->click();
  click_row(6);
  button("Command_Cancel")->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->cancelled());
  EXPECT_EQ(stored("capturesettings", "friendlyname"), "Finish Cam");
  EXPECT_EQ(stored("capturesettings", "videoproperty"), "1");
  // Cancel writes no videoformat key at all, and leaves the saved name and property as they were.
  EXPECT_EQ(stored("capture", "videoformat"), "");
}

TEST_F(SelectWindow, select_done_without_a_choice_asks_for_one) {
  button("Command_select_done")->click();
  EXPECT_EQ(prompts->last_text(), "No video source selected!");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(stored("capturesettings", "friendlyname"), "");
}

TEST_F(SelectWindow, list_and_picture_go_to_the_clipboard) {
  globals().computer_name = "TRACKPC";
  button("Command_enum2")->click();
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText(QStringLiteral("old"));
  window->findChild<QAction*>("item_List_contents")->trigger();
  const QStringList lines = clipboard->text().split(QStringLiteral("\r\n"));
  // Every line, including the last, ends in CR LF, so splitting gives one empty string after the
  // rows.
  ASSERT_EQ(lines.size(), 2 + 7 + 1);  // heading, rows, and the empty rest after the last CR LF
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Video source enumeration at ")));
  // Only the timestamp's length is checked, against the pattern written out in full.
  EXPECT_EQ(lines[0].size(), QStringLiteral("Video source enumeration at yyyy-mm-dd hh:nn:ss").size());
  EXPECT_EQ(lines[1], QString::fromStdString("Program version " + globals().program_title + " " +
                                             globals().version_text + " Computer name TRACKPC"));
  // The four columns are joined by two spaces each.
  EXPECT_EQ(lines[2], "1  USB3 HDMI Capture  0  1920*1080/25");
  EXPECT_EQ(lines[5], "2  Finish Cam  0  1920*1080/59.9");
  EXPECT_EQ(lines[9], "");

  window->findChild<QAction*>("item_Form_capture")->trigger();
  const QImage picture = clipboard->image();
  EXPECT_FALSE(picture.isNull());
  // The clipboard image is the window grabbed at device pixels, hence the scale by
  // devicePixelRatio.
  EXPECT_EQ(picture.size(), window->size() * window->devicePixelRatio());
}

TEST_F(SelectWindow, no_source_leaves_the_list_empty) {
  // A plain FakeCaptureComponent offers no sources, so enumeration yields no rows and raises no
  // message.
  Form_select_Video empty([]() -> std::unique_ptr<CaptureComponent> { return std::make_unique<FakeCaptureComponent>(); });
  empty.findChild<QPushButton*>("Command_enum2")->click();
  EXPECT_EQ(empty.findChild<QTreeWidget*>("ListView_prop")->topLevelItemCount(), 0);
  EXPECT_TRUE(prompts->shown.empty());
}

}  // namespace
}  // namespace runora
