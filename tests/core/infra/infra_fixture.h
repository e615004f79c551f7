#pragma once
// A user with a fresh data folder: XDG_DATA_HOME points into a temporary folder, the program-wide
// values are made again from it, and messages go to a scripted prompter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora::test {

class FreshUser : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    had_ = std::getenv("XDG_DATA_HOME") != nullptr;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
  }
  void TearDown() override {
    if (had_) ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }
  std::string data_file(const std::string& name) const { return globals().app_data_folder + "/" + name; }

  TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();

 private:
  std::string saved_;
  bool had_ = false;
};

}  // namespace runora::test
