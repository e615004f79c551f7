/*
 * Checks Load_Compensations, which reads the [Settings] section of the file at
 * globals().ini_file_path into a Compensations, and compensations_from_texts, which turns three
 * texts into the three delays. For each test, the fixture points that process-wide path at a file
 * in a temporary directory and restores the old path afterwards, so no test reads or writes a real
 * settings file. A FailureRecorder collects each report the loader hands to the error handler. The
 * tests check the returned flag, and they check how far the fields were changed before a failure.
 */
#include "timing/compensations.h"

#include <gtest/gtest.h>

#include "failure_recorder.h"
#include "infra/program_globals.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class LoadCompensations : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved so TearDown can restore it; the path is process-wide, so later tests would otherwise
    // read this test's file.
    saved_ = globals().ini_file_path;
    globals().ini_file_path = dir_.file("Runora_HDMI.ini");
  }
  void TearDown() override { globals().ini_file_path = saved_; }
  void settings(const std::string& text) { test::write_file(globals().ini_file_path, text); }

 private:
  test::TempDir dir_;
  std::string saved_;
};

TEST_F(LoadCompensations, reads_the_three_values_of_the_settings_section) {
  test::FailureRecorder failures;
  settings("[Settings]\r\nsplit_compensation=180\r\ngoal_compensation=150\r\nbox_delay=120\r\n");
  Compensations c;
  ASSERT_TRUE(Load_Compensations(c));
  EXPECT_EQ(c.split_compensation, 180);
  EXPECT_EQ(c.goal_compensation, 150);
  EXPECT_EQ(c.box_delay, 120);
  // With no goal_readout key, the readout is 0.
  EXPECT_EQ(c.goal_readout_ms, 0.0) << "no readout stored: every row at the picture's time";
  EXPECT_TRUE(failures.records.empty());
}

TEST_F(LoadCompensations, goal_camera_readout_beside_the_compensations) {
  test::FailureRecorder failures;
  settings("[Settings]\r\ngoal_compensation=150\r\ngoal_readout=15.5\r\n");
  Compensations c;
  ASSERT_TRUE(Load_Compensations(c));
  EXPECT_EQ(c.goal_readout_ms, 15.5);

  // A readout no camera has is reported; the one held before stays and the delays were read.
  settings("[Settings]\r\ngoal_compensation=170\r\ngoal_readout=16,5\r\n");
  EXPECT_FALSE(Load_Compensations(c));
  ASSERT_EQ(failures.records.size(), 1U);
  EXPECT_EQ(failures.records[0].location, "Load_Compensations of Form Form_Runora");
  EXPECT_EQ(c.goal_compensation, 170);
  EXPECT_EQ(c.goal_readout_ms, 15.5);
}

TEST_F(LoadCompensations, missing_or_empty_values_take_their_defaults) {
  settings("[Settings]\r\ngoal_compensation=\r\n");
  // Starting from 1, 2, 3 shows that the defaults overwrite old values rather than leave them in
  // place.
  Compensations c{1, 2, 3};
  ASSERT_TRUE(Load_Compensations(c));
  // A missing split and an empty goal both give 200; a missing box delay gives 0.
  EXPECT_EQ(c.split_compensation, 200);
  EXPECT_EQ(c.goal_compensation, 200);
  EXPECT_EQ(c.box_delay, 0);
}

TEST_F(LoadCompensations, a_value_that_is_no_number_is_reported_and_stops_the_load) {
  test::FailureRecorder failures;
  settings("[Settings]\r\nsplit_compensation=180\r\ngoal_compensation=fast\r\nbox_delay=120\r\n");
  Compensations c{1, 2, 3};
  EXPECT_FALSE(Load_Compensations(c));
  ASSERT_EQ(failures.records.size(), 1U);
  EXPECT_EQ(failures.records[0].location, "Load_Compensations of Form Form_Runora");
  EXPECT_EQ(c.split_compensation, 180) << "read before the failure";
  // The fields are read in the order split, goal, box delay, so the bad goal leaves goal and box
  // delay at 2 and 3.
  EXPECT_EQ(c.goal_compensation, 2);
  EXPECT_EQ(c.box_delay, 3);
}

TEST(CompensationsFromTexts, whole_32_bit_numbers_only) {
  test::FailureRecorder failures;
  Compensations c;
  // " 180 " is trimmed, and "12.5" yields 12, so a fraction is cut off rather than refused.
  EXPECT_TRUE(compensations_from_texts(" 180 ", "-20", "12.5", c));
  EXPECT_EQ(c.split_compensation, 180);
  EXPECT_EQ(c.goal_compensation, -20);
  EXPECT_EQ(c.box_delay, 12);
  // 99999999999 does not fit in 32 bits, so the call fails and records one report.
  EXPECT_FALSE(compensations_from_texts("1", "2", "99999999999", c));
  EXPECT_EQ(failures.records.size(), 1U);
}

}  // namespace
}  // namespace runora
