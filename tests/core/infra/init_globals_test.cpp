/*
 * Checks the one-time setup of the program-wide globals. The fixture points XDG_DATA_HOME at a
 * temporary folder, installs a scripted prompter that records every message, and resets the
 * globals so each case starts uninitialized. Init_Globals fills in paths, the version and machine
 * texts, and caches the OS and CPU bitness in the INI file; a later call does nothing.
 * local_app_data_folder derives the data folder from the environment on each call. TearDown puts
 * back the variable, the globals and the prompter.
 */
#include "infra/init_globals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "infra/ini_file.h"
#include "infra/program_globals.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class InitGlobals : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    // An unset variable leaves saved_ empty, and TearDown reads empty as unset, so a variable that
    // was set but empty comes back unset.
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // Reset comes after the environment change, so the test's first Init_Globals sees the
    // temporary folder and not a folder fixed by an earlier test.
    reset_globals_for_tests();
  }
  void TearDown() override {
    if (saved_.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    // Resetting here keeps this test's initialized flag and cached paths out of the next test.
    reset_globals_for_tests();
    install_prompter(nullptr);
  }
  test::TempDir dir;
  // Every message the code under test shows is recorded in shown, so a case can prove that nothing
  // was prompted.
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::string saved_;
};

TEST_F(InitGlobals, fixes_paths_and_machine_description_once) {
  Init_Globals();
  const ProgramGlobals& g = globals();
  // The data folder is XDG_DATA_HOME with "runora" appended, and Init_Globals creates it.
  const std::string folder = (dir.path() / "runora").string();
  EXPECT_TRUE(g.initialized);
  EXPECT_EQ(g.program_title, "Runora_HDMI");
  EXPECT_EQ(g.app_data_folder, folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(g.ini_file_path, folder + "/Runora_HDMI.ini");
  EXPECT_EQ(g.event_files_folder, folder + "/Runora Event Files/");
  EXPECT_EQ(error_log_path(), folder + "/Runora_errlog.txt");
  EXPECT_EQ(event_log_path(), folder + "/Runora_eventlog.txt");
  EXPECT_EQ(g.version_text, std::to_string(RUNORA_VERSION_MAJOR) + "." + std::to_string(RUNORA_VERSION_MINOR) + "." +
                                std::to_string(RUNORA_VERSION_PATCH));
  EXPECT_FALSE(g.computer_name.empty());
  EXPECT_LE(g.computer_name.size(), 255U);
  // rfind(..., 0) == 0 checks that the text starts with "CPU= ".
  EXPECT_EQ(g.cpu_description.rfind("CPU= ", 0), 0U);
  EXPECT_NE(g.memory_text.find("% Free)"), std::string::npos);
  EXPECT_FALSE(g.windows_version.empty());
  EXPECT_FALSE(g.executable_path.empty());

  // The bitness texts were computed and cached.
  EXPECT_EQ(ini_read_value(g.ini_file_path, "Settings", "osbitness"), g.os_bitness);
  EXPECT_EQ(ini_read_value(g.ini_file_path, "Settings", "cpubitness"), g.cpu_bitness);

  // A second call changes nothing, even when the surroundings changed.
  ::setenv("XDG_DATA_HOME", "/elsewhere", 1);
  // The call returns early, so the new XDG_DATA_HOME is not used and no prompt is shown.
  Init_Globals();
  EXPECT_EQ(globals().app_data_folder, folder);
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(InitGlobals, bitness_is_taken_from_the_file_and_recomputed_when_missing) {
  const std::string folder = (dir.path() / "runora").string();
  std::filesystem::create_directories(folder);
  // osbitness holds a cached value and cpubitness is present but empty.
  test::write_file(folder + "/Runora_HDMI.ini", "[Settings]\nosbitness=16\ncpubitness=\n");
  Init_Globals();
  EXPECT_EQ(globals().os_bitness, "16");  // cached: not computed again
  EXPECT_NE(globals().cpu_bitness, "");   // empty cached value counts as not set
  EXPECT_EQ(ini_read_value(globals().ini_file_path, "Settings", "cpubitness"), globals().cpu_bitness);
}

TEST_F(InitGlobals, data_folder_follows_the_environment) {
  EXPECT_EQ(local_app_data_folder(), (dir.path() / "runora").string());
  ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (!home.empty() && home.front() == '/') {
    EXPECT_EQ(local_app_data_folder(), home + "/.local/share/runora");
  }
  ::setenv("XDG_DATA_HOME", "/data/", 1);
  EXPECT_EQ(local_app_data_folder(), "/data/runora");
}

TEST_F(InitGlobals, unwritable_folder_lets_the_program_go_on) {
  // A file where the data folder should be: nothing can be created or written there.
  test::write_file((dir.path() / "runora").string(), "not a folder");
  // Init_Globals still finishes when the INI write fails; the failure is reported through the
  // prompter.
  Init_Globals();
  EXPECT_TRUE(globals().initialized);
  EXPECT_FALSE(globals().os_bitness.empty());  // computed and kept in memory
  ASSERT_FALSE(prompts->shown.empty());
  EXPECT_EQ(prompts->shown[0].title, " DAV Error");
  // Only the start of the message is checked, because the error detail after the path depends on
  // the system.
  EXPECT_EQ(prompts->shown[0].text.rfind("Writing to INI file failed! Path = " + globals().ini_file_path, 0), 0U);
}

}  // namespace
}  // namespace runora
