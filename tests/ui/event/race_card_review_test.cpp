// The main window's side of the race card on a window composed for review: the heat-data panel
// and heat labels from the race card, the event commands, and the competitors window writing the
// registered dogs of a heat into a recording on disk, with the results window showing them.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "event/event_document.h"
#include "event/event_file.h"
#include "event/form_event_registration.h"
#include "event/form_heat_competitors.h"
#include "event/form_runo_results.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "main_window/event/event_side.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora {
namespace {

// Writes a race card with heats 6 and 7, whose six dogs are named after heat and box, and stores
// it as the current event file. It then builds an EventSide over the fixture's recording, heat
// frame, menu and window. The host's callbacks report whether a recording is open and writable,
// and pass on results and heat-data refreshes to the board and browser.
class RaceCardReview : public test::ReviewFixture {
 protected:
  void SetUp() override {
    ReviewFixture::SetUp();
    EventDocument card;
    card.Create_Runora_Race_File("2024-05-01 10:00:00");
    card.Event_name("Spring Cup");
    card.Get_day("Sunday");
    for (int heat = 6; heat <= 7; ++heat) {
      card.Heat_Name(heat, heat == 7 ? "Final" : "Semi");
      card.Heat_Length(heat, "480");
      for (int box = 1; box <= 6; ++box)
        card.Reg_Dog_Name(heat, box, "Heat " + std::to_string(heat) + " dog " + std::to_string(box));
    }
    std::filesystem::create_directories(globals().event_files_folder);
    card_path = globals().event_files_folder + "Spring CupSunday.xml";
    test::write_file(card_path, card.serialise());
    write_setting("Settings", "current_event_file", card_path);
    // Writing to the recording is allowed only while a file is open and not read-only.
    side = new EventSide(recording, browser->heat_frame(), menu,
                         EventSideHost{[this] { return recording.File_open(); },
                                       [this] { return recording.File_open() && !recording.Read_only(); },
                                       [this] { board->Handle_results(); },
                                       [this] { browser->Display_Heat_Data(); },
                                       {}},
                         window.get());
    side->heat_data_panel()->setParent(window->centralWidget());
    // The editor loads only after the card path is stored, so it opens that card.
    side->load_editor();
  }

  QSpinBox* selector() const { return find<QSpinBox>(QStringLiteral("UpDown_heat")); }
  QLineEdit* competitor(int box) const {
    return side->competitors().findChild<QLineEdit*>(QStringLiteral("Text_dog_name_%1").arg(box));
  }
  std::vector<std::string> result_dogs() {
    std::vector<std::string> dogs;
    for (const RankedResultRow& row : board->results_window().rows()) dogs.push_back(row.dog);
    return dogs;
  }

  EventSide* side = nullptr;
  std::string card_path;
};

TEST_F(RaceCardReview, the_heat_selector_shows_the_next_heat_of_the_race_card) {
  ASSERT_TRUE(side->event_file_valid());
  for (const char* item : {"item_event_registration", "item_open_event_file", "item_No_event_file", "item_dog_names"})
    EXPECT_TRUE(menu.action(QString::fromLatin1(item))->isEnabled()) << item;
  // The heat data panel stays hidden until a heat is chosen with the selector.
  EXPECT_FALSE(side->heat_data_panel()->isVisible());
  selector()->setValue(7);
  EXPECT_TRUE(side->heat_data_panel()->isVisible());
  struct Label {
    const char* name;
    const char* text;
  } labels[] = {
      {"Label_event_name", "Spring Cup"}, {"Label_event_file", "Spring CupSunday.xml"}, {"Label_heat_number2", "7"},
      {"Label_heat_name2", "Final"},      {"Label_dog_0", "Heat 7 dog 1"},             {"Label_dog_5", "Heat 7 dog 6"},
      {"Label_heat_num", "7"},            {"Label_Heat_name", "Final"},                {"Label_event", "Spring Cup"},
      {"Label_heat_length", "480 m"},     {"Label_day", "Sunday"},
  };
  for (const Label& l : labels) EXPECT_EQ(label_text(QString::fromLatin1(l.name)), QString::fromLatin1(l.text)) << l.name;
  // The chosen heat is stored in the settings as Heat_ID.
  EXPECT_EQ(read_setting("Settings", "Heat_ID", ""), "7");
  for (int i = 0; i < 6; ++i)
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Picture_dognum_%1").arg(i))->pixmap().isNull()) << "badge " << i;
  const HeatNames names = side->heat_names(7);
  EXPECT_EQ(names.event, "Spring Cup");
  EXPECT_EQ(names.heat_name, "Final");
  EXPECT_EQ(names.dogs[5], "Heat 7 dog 6");

  // A dog renamed in the editor is shown at once.
  QLineEdit* dog = side->editor().findChild<QLineEdit*>(QStringLiteral("Text_Dog_Name_1"));
  side->editor().findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->setValue(7);
  dog->selectAll();
  QTest::keyClicks(dog, QStringLiteral("Late Entry"));
  EXPECT_EQ(label_text(QStringLiteral("Label_dog_0")), QStringLiteral("Late Entry"));

  // "No Event File": back to the test names; the file stays, the setting is emptied.
  menu.action(QStringLiteral("item_No_event_file"))->trigger();
  EXPECT_FALSE(side->event_file_valid());
  EXPECT_FALSE(side->heat_data_panel()->isVisible());
  EXPECT_EQ(label_text(QStringLiteral("Label_event")), QStringLiteral("Test"));
  EXPECT_EQ(label_text(QStringLiteral("Label_Heat_name")), QStringLiteral("Test"));
  // Names fall back to "Test", but the heat number stays at the selector's 7.
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_num")), QStringLiteral("7"));
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), "N/A");
  EXPECT_TRUE(std::filesystem::exists(card_path));
  EXPECT_EQ(side->heat_names(7).dogs[0], "");
}

TEST_F(RaceCardReview, while_a_recording_is_open_the_selector_leaves_its_labels) {
  // The recording's event name, "Spring cup" with a small c, differs from the card's. That shows
  // the labels below come from the recording, not from the selector.
  const std::string path = dir.file("heat7.xw3");
  test::make_recording(path, {});
  ASSERT_TRUE(open(path));
  selector()->setValue(6);
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_num")), QStringLiteral("7"));
  EXPECT_EQ(label_text(QStringLiteral("Label_event")), QStringLiteral("Spring cup"));
  EXPECT_FALSE(side->heat_data_panel()->isVisible());
}

TEST_F(RaceCardReview, dog_names_copies_the_recorded_heats_dogs_into_the_recording_on_disk) {
  const std::string path = dir.file("heat7.xw3");
  test::make_recording(path, {});  // heat "7", dogs "Dog 1" to "Dog 6"
  ASSERT_TRUE(open(path));
  ASSERT_EQ(result_dogs().size(), 6u);

  menu.action(QStringLiteral("item_dog_names"))->trigger();
  Form_heat_competitors& window = side->competitors();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->value(), 7) << "the recording's own heat";
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label_heatno"))->text(), QStringLiteral("7"));
  EXPECT_EQ(competitor(1)->text(), QStringLiteral("Heat 7 dog 1"));
  // Opening the window copies the card's heat 7 names and heat name into the recording in memory,
  // and marks it changed.
  EXPECT_EQ(recording.Runo_Dog_name(1), "Heat 7 dog 1");
  EXPECT_EQ(recording.Runo_Heat_Name(), "Final");
  EXPECT_TRUE(window.changed());
  std::vector<std::string> shown = result_dogs();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown.front(), "Heat 7 dog 1") << "the result shows the new names at once";

  // Another heat's dogs, then one typed by hand.
  window.findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->setValue(6);
  EXPECT_EQ(recording.Runo_Dog_name(6), "Heat 6 dog 6");
  competitor(2)->selectAll();
  QTest::keyClicks(competitor(2), QStringLiteral("Swift Rebel"));
  EXPECT_EQ(recording.Runo_Dog_name(2), "Swift Rebel");
  // Closing writes the changed header to disk and clears changed().
  window.close();
  EXPECT_FALSE(window.changed());

  // A fresh reader shows what the close wrote to the file on disk.
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_Dog_name(1), "Heat 6 dog 1");
  EXPECT_EQ(reader.Runo_Dog_name(2), "Swift Rebel");
  EXPECT_EQ(reader.Runo_Heat_Name(), "Semi");
  EXPECT_EQ(reader.Runo_Heat_ID(), "7") << "the heat's number is the recording's own";
}

TEST_F(RaceCardReview, without_a_race_card_dog_names_keeps_the_recorded_names_and_closing_writes_nothing) {
  const std::string path = dir.file("heat7.xw3");
  test::make_recording(path, {});
  menu.action(QStringLiteral("item_No_event_file"))->trigger();
  ASSERT_TRUE(open(path));
  const std::string before = test::read_file(path);
  menu.action(QStringLiteral("item_dog_names"))->trigger();
  EXPECT_EQ(competitor(1)->text(), QStringLiteral("Dog 1"));
  side->competitors().findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->setValue(3);
  EXPECT_EQ(competitor(6)->text(), QStringLiteral("Dog 6"));
  EXPECT_FALSE(side->competitors().changed());
  side->competitors().close();
  EXPECT_EQ(test::read_file(path), before) << "no change, no new header";

  // "Update current file" writes the fields as they stand.
  menu.action(QStringLiteral("item_dog_names"))->trigger();
  competitor(4)->selectAll();
  QTest::keyClicks(competitor(4), QStringLiteral("Zo"));
  // A two-byte UTF-8 character sent as key-event text is accepted here, and its bytes reach the
  // file unchanged.
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xC3\xAB"));
  QCoreApplication::sendEvent(competitor(4), &letter);
  // Command_update writes the fields to the recording at once, without waiting for the window to
  // close.
  side->competitors().findChild<QPushButton*>(QStringLiteral("Command_update"))->click();
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_Dog_name(4), "Zo\xC3\xAB");
}

}  // namespace
}  // namespace runora
