/*
 * Checks INI settings access at two levels. read_setting and write_setting use the path in
 * globals().ini_file_path, while Read_Ini_Value and Write_Ini_Value take the path as an argument.
 * The fixture swaps the global path for a file in a temporary folder, restores it afterwards, and
 * records prompts so that failures can be checked.
 */
#include "infra/settings_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "infra/program_globals.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    saved_path = globals().ini_file_path;
    globals().ini_file_path = path;
  }
  void TearDown() override {
    globals().ini_file_path = saved_path;
    install_prompter(nullptr);
  }
  test::TempDir dir;
  std::string path = dir.file("Runora_HDMI.ini");
  std::string saved_path;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
};

TEST_F(SettingsStore, missing_values_give_the_default_or_NA) {
  // A fresh user: no file at all.
  EXPECT_EQ(read_setting("Settings", "box_delay", "0"), "0");
  // An empty default gives "N/A" rather than empty text.
  EXPECT_EQ(read_setting("Settings", "current_event_file", ""), "N/A");
  EXPECT_EQ(read_setting("Settings", "osbitness", "N/A"), "N/A");

  // An emptied delay field stores empty text, which reads back as the default.
  EXPECT_EQ(write_setting("Settings", "Box_delay", ""), 1);
  EXPECT_EQ(test::read_file(path), "[Settings]\nBox_delay=\n");
  EXPECT_EQ(read_setting("Settings", "box_delay", "0"), "0");
  EXPECT_EQ(write_setting("Settings", "goal_compensation", ""), 1);
  EXPECT_EQ(read_setting("Settings", "goal_compensation", "200"), "200");

  EXPECT_EQ(write_setting("Settings", "Box_delay", "35"), 1);
  // Section and key match regardless of case: the value was written as Settings/Box_delay and is
  // read here as settings/box_delay.
  EXPECT_EQ(read_setting("settings", "box_delay", "0"), "35");
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(SettingsStore, empty_path_is_reported_on_read) {
  // An empty path gives empty text and a single message; the "0" default is not used.
  EXPECT_EQ(Read_Ini_Value("Settings", "box_delay", "", "0"), "");
  ASSERT_EQ(prompts->shown.size(), 1U);
  EXPECT_EQ(prompts->shown[0].text, "Ini_file_path is empty!");
}

TEST_F(SettingsStore, write_failure_shows_the_critical_message_and_returns_0) {
  const std::string bad = dir.file("no such folder/Runora_HDMI.ini");
  EXPECT_EQ(Write_Ini_Value("Settings", "Box_delay", "1", bad), 0);
  ASSERT_EQ(prompts->shown.size(), 1U);
  EXPECT_EQ(prompts->shown[0].title, " DAV Error");
  // Error 2 is the errno for a missing parent folder, followed by its system text.
  EXPECT_EQ(prompts->shown[0].text,
            "Writing to INI file failed! Path = " + bad + "\n Error = 2 No such file or directory");
  EXPECT_EQ(prompts->kinds[0], MessageKind::Critical);
}

}  // namespace
}  // namespace runora
