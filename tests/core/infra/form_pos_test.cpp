/*
 * Tests saving and restoring window positions in the ini file at globals().ini_file_path.
 * Store_Form_Pos writes left, top, width and height as one comma-separated WindowPos value under
 * the form's name. Get_Form_Pos reads that value back into int16 values, checking them against a
 * screen size in twips. The fixture points the ini path into a temporary folder and restores it
 * afterwards.
 */
#include "infra/form_pos.h"

#include <gtest/gtest.h>

#include <memory>

#include "infra/ini_file.h"
#include "infra/program_globals.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class FormPos : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    saved_ = globals().ini_file_path;
    globals().ini_file_path = dir.file("Runora_HDMI.ini");
  }
  void TearDown() override {
    globals().ini_file_path = saved_;
    install_prompter(nullptr);
  }
  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::string saved_;
};

TEST_F(FormPos, store_writes_four_numbers_under_the_window_name) {
  Store_Form_Pos("Form_Runo_Results", 1500, -30, 0, 0);
  // Section and key are matched without regard to case, so lowercase names find what was stored
  // under the form's spelling.
  EXPECT_EQ(ini_read_value(globals().ini_file_path, "form_runo_results", "WindowPos"), "1500,-30,0,0");
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(FormPos, get_applies_the_restore_rules) {
  const ScreenTwips screen{28800, 16200};  // 1920 x 1080 pixels
  const struct {
    const char* stored;  // nullptr: nothing stored
    std::int16_t left, top, width, height;
    const char* message;  // nullptr: none
  } cases[] = {
      {nullptr, 100, 200, 7, 8, nullptr},                 // default "0,0": nothing taken
      {"1500,3000", 1500, 3000, 7, 8, nullptr},
      {"1500,3000,6000,4000", 1500, 3000, 6000, 4000, nullptr},
      {"-200,50", 100, 50, 7, 8, nullptr},                // left not above 0 keeps the preset
      {"30000,50", 0, 50, 7, 8, nullptr},                 // beyond the screen
      {"100,20000", 100, 0, 7, 8, nullptr},
      {"40000,50,0,0", 100, 200, 7, 8, "Get_Form_Pos error 3"},  // outside 16 bits
      {"100,70000", 100, 200, 7, 8, "Get_Form_Pos error 4"},
      {"1500", 100, 200, 7, 8, "Get_Form_Pos error 2"},            // one part only
      {"abc,50", 100, 200, 7, 8, "Get_Form_Pos error 3"},
      {"10,20,x", 100, 200, 7, 8, "Get_Form_Pos error 5"},         // nothing half taken
      {" 10 , 20 ", 10, 20, 7, 8, nullptr},
      {"10,20,+-5", 100, 200, 7, 8, "Get_Form_Pos error 5"},      // two signs are no number
  };
  // Every case rewrites the same key, and a case with nothing stored runs first, before any value
  // exists.
  for (const auto& c : cases) {
    prompts->shown.clear();
    if (c.stored) ini_write_value(globals().ini_file_path, "Form_Runo_Results", "windowpos", c.stored);
    std::int16_t left = 100, top = 200, width = 7, height = 8;
    // A zero width or height keeps the preset size. Left at or below 0 keeps its preset, and a
    // coordinate beyond the screen becomes 0. Any parse error leaves all four untouched and shows
    // one message whose number names the part that failed.
    Get_Form_Pos("Form_Runo_Results", left, top, width, height, screen);
    const std::string what = c.stored ? c.stored : "(none)";
    EXPECT_EQ(left, c.left) << what;
    EXPECT_EQ(top, c.top) << what;
    EXPECT_EQ(width, c.width) << what;
    EXPECT_EQ(height, c.height) << what;
    if (c.message) {
      ASSERT_EQ(prompts->shown.size(), 1U) << what;
      EXPECT_EQ(prompts->shown[0].text, c.message) << what;
    } else {
      EXPECT_TRUE(prompts->shown.empty()) << what;
    }
  }
}

TEST_F(FormPos, a_preset_far_off_screen_is_brought_back) {
  std::int16_t left = -1000, top = -151, width = 0, height = 0;
  // Nothing is stored, yet a preset far off screen is still pulled back to 0.
  Get_Form_Pos("Form_Runo_Results", left, top, width, height, ScreenTwips{28800, 16200});
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
}

}  // namespace
}  // namespace runora
