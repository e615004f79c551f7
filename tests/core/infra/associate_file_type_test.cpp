/*
 * Tests Associate_File_Type, which registers a file extension with the desktop. It writes a
 * shared-mime-info package under XDG_DATA_HOME/mime/packages and a .desktop entry under
 * XDG_DATA_HOME/applications, then runs update-mime-database and xdg-mime through an injected
 * CommandRunner. The fixture points XDG_DATA_HOME at a temporary folder and restores it
 * afterwards. The recorder runner stores each argv and returns a fixed status, so no real tool
 * runs. Failures are reported through the scripted prompter.
 */
#include "infra/associate_file_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class Association : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The last field is left empty; the first test expects no Icon= line in the desktop entry.
    association = {".xw3", "/opt/runora/bin/runora", kRecordingMimeType, "Runora data file", ""};
  }
  void TearDown() override {
    if (saved_.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    install_prompter(nullptr);
  }
  // Returns a runner that records each command line and answers every one with the given status.
  CommandRunner recorder(int status) {
    return [this, status](const std::vector<std::string>& argv) {
      commands.push_back(argv);
      return status;
    };
  }
  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  FileAssociation association;
  std::vector<std::vector<std::string>> commands;
  std::string saved_;
};

TEST_F(Association, writes_the_type_and_the_desktop_entry_then_registers_them) {
  ASSERT_TRUE(Associate_File_Type(association, recorder(0)));
  const std::string mime = test::read_file(dir.file("mime/packages/runora-xw3.xml"));
  EXPECT_NE(mime.find("<mime-type type=\"application/x-runora-recording\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.xw3\"/>"), std::string::npos);
  EXPECT_NE(mime.find("<comment>Runora data file</comment>"), std::string::npos);
  const std::string desktop = test::read_file(dir.file("applications/runora.desktop"));
  EXPECT_NE(desktop.find("\nExec=\"/opt/runora/bin/runora\" %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nMimeType=application/x-runora-recording;\n"), std::string::npos);
  EXPECT_EQ(desktop.find("Icon="), std::string::npos);  // no icon file: no icon line
  const std::vector<std::vector<std::string>> expected = {
      {"update-mime-database", dir.file("mime")},
      {"xdg-mime", "default", "runora.desktop", "application/x-runora-recording"}};
  // update-mime-database is given the mime folder inside XDG_DATA_HOME and must run before
  // xdg-mime sets the default.
  EXPECT_EQ(commands, expected);
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(Association, failing_tools_are_reported_but_the_files_stay) {
  // A failing status from the first tool does not stop the second; each failure gets its own
  // prompt.
  EXPECT_FALSE(Associate_File_Type(association, recorder(1)));
  EXPECT_EQ(commands.size(), 2U);
  ASSERT_EQ(prompts->shown.size(), 2U);
  EXPECT_NE(prompts->shown[0].text.find("update-mime-database"), std::string::npos);
  EXPECT_FALSE(test::read_file(dir.file("applications/runora.desktop")).empty());
}

TEST_F(Association, a_folder_that_cannot_be_made_stops_before_the_tools) {
  // A plain file named applications stops the folder from being made, so writing stops before any
  // tool runs.
  test::write_file(dir.file("applications"), "a file in the way");
  EXPECT_FALSE(Associate_File_Type(association, recorder(0)));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(prompts->texts(), (std::vector<std::string>{"Error: Creating Key!", "Error Setting String Value!"}));
}

// Each reserved character gets a backslash inside the quotes, then every backslash is doubled for
// the desktop string: '$' becomes \\$ and '\' becomes four backslashes. '%' is doubled instead.
TEST(DesktopExecArgument, quotes_what_the_exec_key_reserves) {
  EXPECT_EQ(desktop_exec_argument("/a b/run"), "\"/a b/run\"");
  EXPECT_EQ(desktop_exec_argument("/x/50%\"$`\\"), "\"/x/50%%\\\\\"\\\\$\\\\`\\\\\\\\\"");
}

TEST(MimePackageText, escapes_markup) {
  FileAssociation a{".xw3", "/x", "application/x-runora-recording", "Dogs & <cats>", ""};
  // &, < and > become entities so the comment cannot break the package's XML.
  EXPECT_NE(mime_package_text(a).find("<comment>Dogs &amp; &lt;cats&gt;</comment>"), std::string::npos);
}

}  // namespace
}  // namespace runora
