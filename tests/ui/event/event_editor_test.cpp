// The event registration editor as the operator drives it: by object names, with every message
// answered by a scripted prompter, file dialogs scripted, and time on a test clock so that the
// paced import does not sleep.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/timing/failure_recorder.h"
#include "event/event_document.h"
#include "event/event_file.h"
#include "event/form_event_registration.h"
#include "event/form_runora_speaker_card.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// The prompter and test clock are installed, and XDG_DATA_HOME points at a temp folder, before
// Init_Globals. That way the globals it computes see them, and each test gets its own event and
// settings folders.
class EventEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    install_test_clock(&clock);
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
  }
  void TearDown() override {
    // The editor goes first, while the prompter and clock it may still call are installed.
    // TearDown then undoes SetUp in reverse.
    editor.reset();
    ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_test_clock(nullptr);
    install_prompter(nullptr);
  }

  // event_changed counts each notice to the main window. choose_file records every dialog request
  // as title|folder|filter and answers with the next queued path, or with no value when the queue
  // is empty. Form_Load then runs as at window start.
  Form_event_registration& make_editor() {
    EventEditorHost host;
    host.event_changed = [this] { ++changes; };
    host.choose_file = [this](const std::string& title, const std::string& folder, const std::string& filter) {
      dialogs.push_back(title + "|" + folder + "|" + filter);
      std::optional<std::string> next;
      if (!chosen.empty()) {
        next = chosen.front();
        chosen.pop_front();
      }
      return next;
    };
    editor = std::make_unique<Form_event_registration>(host);
    editor->Form_Load();
    return *editor;
  }
  template <class T>
  T* find(const char* name) const {
    T* w = editor->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
  void menu(const char* name) { find<QAction>(name)->trigger(); }
  // Typing into a field and leaving it, as the operator does.
  void type(const char* name, const QString& text) {
    QLineEdit* f = field(name);
    f->selectAll();
    QTest::keyClicks(f, text);
  }
  // A FocusOut event sent straight to the field runs the editor's leave handling without needing
  // real keyboard focus.
  void leave(const char* name) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field(name), &out);
  }
  std::string event_folder() const { return globals().event_files_folder; }
  // A race card on disk with the given dogs in heat 1.
  std::string write_card(const std::string& name) {
    EventDocument card;
    card.Create_Runora_Race_File("2024-05-01 10:00:00");
    card.Event_name("Spring Cup");
    card.Get_day("Sunday");
    card.Heat_Name(1, "Opener");
    card.Heat_Length(1, "480");
    card.Heat_time(1, "19:00");
    card.Reg_Dog_Name(1, 1, "Rapid Ruby");
    card.Reg_Dog_Name(1, 7, "Reserve");
    card.Heat_Name(2, "Second");
    std::filesystem::create_directories(dir.file("cards"));
    const std::string path = dir.file("cards/" + name);
    test::write_file(path, card.serialise());
    return path;
  }

  test::TempDir dir;
  TestClock clock{1'000'000, 36'000'000};
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::unique_ptr<Form_event_registration> editor;
  std::deque<std::string> chosen;
  std::vector<std::string> dialogs;
  int changes = 0;
};

TEST_F(EventEditor, with_no_file_every_key_of_the_heat_fields_is_refused_and_the_selector_only_beeps) {
  Form_event_registration& e = make_editor();
  EXPECT_EQ(find<QLabel>("Label_event_filename")->text(), QStringLiteral("No event file"));
  EXPECT_FALSE(e.event_file_valid());
  EXPECT_GE(changes, 1) << "the main window is asked to show its heat data";
  for (const char* name : {"Text_Dog_Name_1", "Text_heatName", "Text_heat_start_time", "Text_heatLength"}) {
    const int before = prompts->beeps;
    QTest::keyClicks(field(name), QStringLiteral("ab"));
    EXPECT_EQ(field(name)->text(), QString()) << name;
    // Each refused key beeps once, so the two letters give two beeps.
    EXPECT_EQ(prompts->beeps, before + 2) << name;
  }
  // With no file, stepping up leaves the selector and the current heat at 1.
  find<QSpinBox>("UpDown_heat")->stepUp();
  EXPECT_EQ(find<QSpinBox>("UpDown_heat")->value(), 1);
  EXPECT_EQ(e.current_heat(), 1);
  // The event name can be typed: it is what a new file is made from.
  QTest::keyClicks(field("Text_event_name"), QStringLiteral("Cup"));
  EXPECT_EQ(e.event_name_field(), "Cup");
  EXPECT_EQ(e.Event_name(), "") << "no file: the other windows get no event name";
}

TEST_F(EventEditor, stored_file_missing_or_invalid_is_reported_and_not_opened) {
  write_setting("Settings", "current_event_file", dir.file("gone.xml"));
  Form_event_registration& e = make_editor();
  // The message and the path are joined by CR LF.
  EXPECT_EQ(prompts->last_text(), "Stored Event File name not found!\r\n" + dir.file("gone.xml"));
  EXPECT_EQ(e.event_file_path(), "");
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), dir.file("gone.xml")) << "the stored name stays";

  const std::string broken = dir.file("broken.xml");
  test::write_file(broken, "<Runora_event_file><event_name>Cup");
  write_setting("Settings", "current_event_file", broken);
  // Form_Load rereads the stored name, which now points at a truncated card.
  e.Form_Load();
  EXPECT_EQ(prompts->last_text(), "Invalid Event File! " + broken);
  EXPECT_FALSE(e.event_file_valid());
  EXPECT_FALSE(e.event_file_open());
  QTest::keyClicks(field("Text_Dog_Name_1"), QStringLiteral("x"));
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QString());
  // save on a refused file must leave it untouched; the bytes are compared below.
  e.save();
  EXPECT_EQ(test::read_file(broken), "<Runora_event_file><event_name>Cup") << "a refused file is never written";
}

TEST_F(EventEditor, create_refuses_an_empty_name_asks_before_overwriting_and_opens_the_new_card) {
  Form_event_registration& e = make_editor();
  menu("item_create_file");
  EXPECT_EQ(prompts->last_text(), "Please enter Event Name before creating the event file!");

  type("Text_event_name", QStringLiteral("Spring Cup: final"));
  type("Text_day", QStringLiteral("2024-05-01"));
  menu("item_create_file");
  // The file name is the event name followed by the day, with ':' and '-' turned into '_'. So
  // "Spring Cup: final" and "2024-05-01" give "Spring Cup_ final2024_05_01.xml" in the event
  // folder.
  const std::string path = event_folder() + "Spring Cup_ final2024_05_01.xml";
  ASSERT_TRUE(std::filesystem::exists(path)) << prompts->last_text();
  EXPECT_TRUE(e.event_file_valid());
  EXPECT_TRUE(e.event_file_open());
  EXPECT_EQ(e.event_file_path(), path);
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), path);
  EXPECT_EQ(find<QLabel>("Label_event_filename")->text(), QString::fromStdString(path));
  // A new card opens at heat 1.
  EXPECT_EQ(find<QGroupBox>("Frame_boxes")->title(), QStringLiteral("Heat 1"));
  EventDocument on_disk;
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Event_name(), "Spring Cup: final");
  EXPECT_EQ(on_disk.Get_day(), "2024-05-01");

  // The same name again: No keeps the card in use and its file as they are.
  type("Text_Dog_Name_1", QStringLiteral("Rapid Ruby"));
  leave("Text_Dog_Name_1");
  const std::string saved = test::read_file(path);
  // The queued No answers the overwrite question that the next create asks.
  prompts->answers.push_back(Answer::No);
  menu("item_create_file");
  EXPECT_EQ(prompts->shown.back().kind, "yes_no");
  EXPECT_EQ(prompts->last_text(), path + "\r\nThis event file already exists. Overwrite?");
  EXPECT_EQ(test::read_file(path), saved);
  EXPECT_EQ(e.Reg_Dog_Name(1, 1), "Rapid Ruby");
  // Yes: a fresh card under that name.
  prompts->answers.push_back(Answer::Yes);
  menu("item_create_file");
  // Yes makes the card anew and empty, and the field follows it.
  EXPECT_EQ(e.Reg_Dog_Name(1, 1), "");
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QString());
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Reg_Dog_Name(1, 1), "");
  EXPECT_EQ(on_disk.Event_name(), "Spring Cup: final");
}

TEST_F(EventEditor, typing_writes_the_card_leaving_saves_it_and_the_selector_steps_through_the_heats) {
  const std::string path = write_card("Spring CupSunday.xml");
  chosen.push_back(path);
  Form_event_registration& e = make_editor();
  menu("item_open_event_file");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], "Chose event file|" + event_folder() + "|xml Files (*.xml)");
  ASSERT_TRUE(e.event_file_open());
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), path);
  EXPECT_EQ(field("Text_event_name")->text(), QStringLiteral("Spring Cup"));
  EXPECT_EQ(field("Text_day")->text(), QStringLiteral("Sunday"));
  EXPECT_EQ(field("Text_heatName")->text(), QStringLiteral("Opener"));
  EXPECT_EQ(field("Text_heatLength")->text(), QStringLiteral("480"));
  EXPECT_EQ(field("Text_heat_start_time")->text(), QStringLiteral("19:00"));
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QStringLiteral("Rapid Ruby"));

  // A dog name is in the card at once and on disk when the field is left.
  type("Text_Dog_Name_2", QStringLiteral("Swift Rebel"));
  // A dog name reaches the card in memory with each keystroke; leaving the field writes it to
  // disk.
  EXPECT_EQ(e.Reg_Dog_Name(1, 2), "Swift Rebel");
  leave("Text_Dog_Name_2");
  EventDocument on_disk;
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Reg_Dog_Name(1, 2), "Swift Rebel");
  EXPECT_EQ(on_disk.Reg_Dog_Name(1, 7), "Reserve") << "box 7 is kept though the editor shows six";
  // The heat name only when the field is left.
  type("Text_heatName", QStringLiteral("Grand Opener"));
  // Unlike dog names, the heat name stays as it was until the field is left.
  EXPECT_EQ(e.Heat_Name(1), "Opener");
  leave("Text_heatName");
  EXPECT_EQ(e.Heat_Name(1), "Grand Opener");
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Heat_Name(1), "Grand Opener");

  // Step up: heat 2's fields; its empty length leaves the field showing 480.
  find<QSpinBox>("UpDown_heat")->stepUp();
  EXPECT_EQ(e.current_heat(), 2);
  EXPECT_EQ(find<QGroupBox>("Frame_boxes")->title(), QStringLiteral("Heat 2"));
  EXPECT_EQ(field("Text_heatName")->text(), QStringLiteral("Second"));
  EXPECT_EQ(field("Text_heatLength")->text(), QStringLiteral("480"));
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QString());
  // A name typed in heat 2 without leaving the field reaches the file with the step down.
  type("Text_Dog_Name_1", QStringLiteral("Kinda Sparky"));
  // Stepping down saves heat 2's pending text before loading heat 1's fields.
  find<QSpinBox>("UpDown_heat")->stepDown();
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Reg_Dog_Name(2, 1), "Kinda Sparky");
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QStringLiteral("Rapid Ruby"));

  // Letters beyond Latin-1 are refused where they are typed.
  const int beeps = prompts->beeps;
  // The character travels only in the event's text, with no key code.
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xC5\x81"));
  QCoreApplication::sendEvent(field("Text_Dog_Name_3"), &letter);
  EXPECT_EQ(field("Text_Dog_Name_3")->text(), QString());
  EXPECT_GT(prompts->beeps, beeps);
}

TEST_F(EventEditor, a_read_only_card_keeps_edits_in_memory_and_says_so_at_every_save) {
  const std::string path = write_card("locked.xml");
  write_setting("Settings", "current_event_file", path);
  const std::string before = test::read_file(path);
  ::chmod(path.c_str(), 0444);
  Form_event_registration& e = make_editor();
  ASSERT_TRUE(e.event_file_open());
  type("Text_Dog_Name_2", QStringLiteral("Swift Rebel"));
  leave("Text_Dog_Name_2");
  EXPECT_EQ(prompts->last_text(), "Event file is Read-Only!\r\n" + path);
  type("Text_Dog_Name_3", QStringLiteral("Lemon Dash"));
  leave("Text_Dog_Name_3");
  // Two leaves give two messages: each save attempt on the read-only file reports once.
  EXPECT_EQ(prompts->texts().size(), 2u);
  EXPECT_EQ(e.Reg_Dog_Name(1, 2), "Swift Rebel");
  EXPECT_EQ(test::read_file(path), before);
  ::chmod(path.c_str(), 0644);
  // Write permission is back, so leaving again saves every edit kept in memory.
  leave("Text_Dog_Name_3");
  EventDocument on_disk;
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  EXPECT_EQ(on_disk.Reg_Dog_Name(1, 3), "Lemon Dash") << "the next save tries again";
}

TEST_F(EventEditor, close_leaves_no_file_in_use_and_the_next_start_opens_none) {
  write_setting("Settings", "current_event_file", write_card("Spring CupSunday.xml"));
  Form_event_registration& e = make_editor();
  ASSERT_TRUE(e.event_file_open());
  menu("item_close_event_file");
  EXPECT_FALSE(e.event_file_open());
  EXPECT_FALSE(e.event_file_valid());
  EXPECT_EQ(e.event_file_path(), "");
  // "N/A" is stored instead of a path, so the next Form_Load opens nothing and raises no
  // missing-file message.
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), "N/A");
  EXPECT_EQ(find<QLabel>("Label_event_filename")->text(), QStringLiteral("No event file"));
  EXPECT_EQ(field("Text_event_name")->text(), QString());
  EXPECT_EQ(field("Text_Dog_Name_1")->text(), QString());
  EXPECT_EQ(e.Event_name(), "");
  e.Form_Load();
  EXPECT_FALSE(e.event_file_open());
  // No prompt at all: the "N/A" setting is not taken for a missing file.
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(EventEditor, import_brings_the_names_one_by_one_and_stops_at_a_broken_line) {
  const std::string path = write_card("Spring CupSunday.xml");
  write_setting("Settings", "current_event_file", path);
  Form_event_registration& e = make_editor();
  // Without a valid card no import starts.
  menu("item_close_event_file");
  // Import needs a valid card open; it stops before any file dialog.
  menu("item_import_dog_names");
  EXPECT_EQ(prompts->last_text(), "No valid Event File open!\r\nImport not possible");
  EXPECT_TRUE(dialogs.empty());
  e.open_event_file(path);
  ASSERT_TRUE(e.event_file_open());

  std::filesystem::create_directories(dir.file("imports"));
  const std::string list = dir.file("imports/dogs.txt");
  // "Start 3" opens heat 3, and each following line takes the next box. The empty line uses up box
  // 2, so Charlie lands in box 3. "Start  12", with two spaces, still selects heat 12. That makes
  // three names imported.
  test::write_file(list, "Start 3\r\nAlpha\r\n\r\nCharlie\r\nStart  12\r\nZo\xEB\r\n");
  chosen.push_back(list);
  // The paced import advances the test clock instead of sleeping. Three names at 500 ms each give
  // at least 1500 ms and less than 2000.
  const std::int32_t started = clock.mill;
  menu("item_import_dog_names");
  // The first import's dialog starts in the home folder.
  EXPECT_EQ(dialogs.back(), "Import dog names|" + QDir::homePath().toStdString() + "|Text (*.txt)");
  EXPECT_EQ(prompts->last_text(), "3 Dogs imported!");
  EXPECT_GE(mill_diff(clock.mill, started), 3 * 500) << "half a second for each name";
  EXPECT_LT(mill_diff(clock.mill, started), 4 * 500);
  EXPECT_EQ(e.Reg_Dog_Name(3, 1), "Alpha");
  EXPECT_EQ(e.Reg_Dog_Name(3, 3), "Charlie");
  EXPECT_EQ(e.Reg_Dog_Name(12, 1), "Zo\xC3\xAB");
  EXPECT_EQ(find<QSpinBox>("UpDown_heat")->value(), 12) << "the selector followed the heats";
  EXPECT_EQ(find<QGroupBox>("Frame_boxes")->title(), QStringLiteral("Heat 12"));
  // The chosen file's folder is stored with a trailing slash, and the next dialog opens there.
  EXPECT_EQ(read_setting("Settings", "importdir", ""), dir.file("imports") + "/");
  EventDocument on_disk;
  ASSERT_EQ(load_event_file(path, on_disk), EventFileCheck::Valid);
  // The file's one-byte character is kept as its two-byte UTF-8 form, the same form the card in
  // memory holds above.
  EXPECT_EQ(on_disk.Reg_Dog_Name(12, 1), "Zo\xC3\xAB") << "what arrived is saved";

  // A name line before any heat: nothing is imported.
  test::write_file(list, "Bravo\nStart 4\nDelta\n");
  chosen.push_back(list);
  menu("item_import_dog_names");
  EXPECT_NE(dialogs.back().find("|" + dir.file("imports") + "/|"), std::string::npos) << "from the last import's folder";
  // A name before any Start line rejects the whole file, so Delta never reaches heat 4.
  EXPECT_EQ(prompts->last_text(), "Ivalid import file format!");
  EXPECT_EQ(e.Reg_Dog_Name(4, 1), "");

  // A ninth name: the eight before it stay, the failure goes to the error report.
  test::write_file(list, "Start 5\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  chosen.push_back(list);
  test::FailureRecorder failures;
  menu("item_import_dog_names");
  // The recorder, alive until the end of the test, catches each error report with its location and
  // number.
  ASSERT_EQ(failures.records.size(), 1u);
  EXPECT_EQ(failures.records[0].location, "Import_Dogs of Form Form_event_registration");
  // Boxes 1 to 8 of heat 5 are filled before the ninth name fails.
  EXPECT_EQ(failures.records[0].number, 9);
  EXPECT_EQ(e.Reg_Dog_Name(5, 8), "8");

  // A heat number that is no number.
  test::write_file(list, "Start x\nAlpha\n");
  chosen.push_back(list);
  menu("item_import_dog_names");
  ASSERT_EQ(failures.records.size(), 2u);
  // The non-numeric heat is reported as a second failure with a number of its own.
  EXPECT_EQ(failures.records[1].number, 13);
}

TEST_F(EventEditor, speaker_card_shows_the_heat_on_the_editors_fields) {
  write_setting("Settings", "current_event_file", write_card("Spring CupSunday.xml"));
  make_editor();
  menu("item_print_speaker_card");
  // The speaker card is the editor's own window, filled from the heat the editor shows.
  Form_Runora_SpeakerCard& card = editor->speaker_card();
  EXPECT_TRUE(card.isVisible());
  auto text = [&](const char* name) { return card.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
  EXPECT_EQ(text("Label_event"), QStringLiteral("Spring Cup"));
  EXPECT_EQ(text("Label_heat_num"), QStringLiteral("1"));
  EXPECT_EQ(text("Label_heat_name"), QStringLiteral("Opener"));
  EXPECT_EQ(text("Label_start"), QStringLiteral("19:00"));
  EXPECT_EQ(text("Label_length"), QStringLiteral("480"));
  EXPECT_EQ(text("Label_dog_name_1"), QStringLiteral("Rapid Ruby"));
  EXPECT_EQ(text("Label_dog_name_6"), QString()) << "fewer than six dogs: empty labels";
  // Every box picture is drawn, named or not.
  for (int box = 1; box <= 6; ++box) {
    const QLabel* picture = card.findChild<QLabel*>(QStringLiteral("Picture_box_%1").arg(box));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull()) << box;
  }
  EXPECT_FALSE(card.card_image().isNull());
  EXPECT_TRUE(card.findChild<QAction*>(QStringLiteral("item_print"))->isEnabled());
  // The action's object name is spelt "intem_print_form" and is looked up as it stands.
  EXPECT_TRUE(editor->findChild<QAction*>(QStringLiteral("intem_print_form"))->isEnabled());
}

}  // namespace
}  // namespace runora
