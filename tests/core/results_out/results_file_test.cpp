/*
 * Checks where results_file_path places a recording's results file and how write_results_file
 * replaces it. An identical text is reported Unchanged and the file is left in place, while a
 * different text is Written. A write that fails keeps the old file and leaves no temporary file
 * behind; the failure is forced with the process file-size limit.
 */
#include "results_out/results_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "support/temp_dir.h"

namespace runora {
namespace {

TEST(ResultsFilePath, sits_beside_the_recording_under_its_name) {
  // A .xw3 extension in either case is replaced by .results.json; any other extension is kept and
  // the suffix appended.
  EXPECT_EQ(results_file_path("/track/Derby_3.xw3"), "/track/Derby_3.results.json");
  EXPECT_EQ(results_file_path("/track/Derby_3.XW3"), "/track/Derby_3.results.json");
  EXPECT_EQ(results_file_path("/track/odd.name"), "/track/odd.name.results.json");
  EXPECT_EQ(results_file_path("heat.xw3"), "heat.results.json");
}

TEST(WriteResultsFile, writes_changes_and_leaves_an_unchanged_file_alone) {
  test::TempDir dir;
  const std::string rec = dir.file("h.xw3");
  EXPECT_EQ(write_results_file(rec, "{\"v\":1}\n").write, ResultsFileWrite::Written);
  EXPECT_EQ(test::read_file(dir.file("h.results.json")), "{\"v\":1}\n");
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("h.results.json").c_str(), &before), 0);
  EXPECT_EQ(write_results_file(rec, "{\"v\":1}\n").write, ResultsFileWrite::Unchanged);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("h.results.json").c_str(), &after), 0);
  // Same inode: the unchanged file was neither rewritten through a new file nor replaced.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(write_results_file(rec, "{\"v\":2}\n").write, ResultsFileWrite::Written);
  EXPECT_EQ(test::read_file(dir.file("h.results.json")), "{\"v\":2}\n");
}

// A write that fails half-way (here: the file-size limit, which binds the superuser too) leaves
// the results file that was there exactly as it was, and no temporary file behind.
TEST(WriteResultsFile, a_failed_write_leaves_the_previous_file_unchanged) {
  test::TempDir dir;
  const std::string rec = dir.file("h.xw3");
  const std::string old_json = "{\"old\":true}\n";
  ASSERT_EQ(write_results_file(rec, old_json).write, ResultsFileWrite::Written);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going over the limit makes the write fail with EFBIG instead of ending
  // the test process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // A soft limit of 64 bytes is far below the text of more than 4 KB written next.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const ResultsFileOutcome outcome = write_results_file(rec, "{\"new\":\"" + std::string(4096, 'x') + "\"}\n");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(outcome.write, ResultsFileWrite::Failed);
  EXPECT_EQ(outcome.error, EFBIG);
  EXPECT_EQ(test::read_file(dir.file("h.results.json")), old_json);
  std::vector<std::string> left;
  // Only the old results file may remain in the folder.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"h.results.json"});
}

}  // namespace
}  // namespace runora
