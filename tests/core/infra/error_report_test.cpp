/*
 * Covers the error-report pieces. fill_report_text builds the seven-line report from a
 * FailureRecord and ErrorReportFacts, and report_entries reads a text array up to its first empty
 * entry. compile_date_text turns compiler date and time strings into a stamp, and the output
 * helpers build a mailto link and a printable page. The file also checks checked_divide's failure
 * number and text. Through the Logs fixture, it checks that Save_Error_Log and Write_Event_Log
 * append to files in globals().app_data_folder and show a prompt on trouble.
 */
#include <gtest/gtest.h>

#include <memory>

#include "infra/checked_division.h"
#include "infra/date_text.h"
#include "infra/error_report_output.h"
#include "infra/error_report_text.h"
#include "infra/log_file.h"
#include "infra/program_globals.h"
#include "infra/support_contact.h"
#include "infra/text_array.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

ErrorReportFacts sample_facts() {
  ErrorReportFacts f;
  f.now_text = "2024-05-17 14:03:09";
  f.program_title = "Runora_HDMI";
  f.version_text = "1.0.0";
  f.compile_date = "2024-05-01 09:30";
  f.file_date = "2024-05-01 09:31:02";
  f.program_folder = "/opt/runora/bin";
  f.runtime_mill = 3'723'450;  // 1 h 2 min 3.45 s
  f.computer_name = "track-pc";
  f.windows_version = "Debian GNU/Linux 12 (bookworm)";
  f.cpu_bitness = "64";
  f.os_bitness = "64";
  return f;
}

TEST(ErrorReportText, has_seven_lines_even_without_routine_information) {
  ReportTexts texts;
  texts[7] = "left over";  // entries beyond the report are not the builder's business
  fill_report_text(texts, FailureRecord{"Division by zero", 11, 42, "Misbehave of Form Form_Runora", ""},
                   sample_facts());
  // Cleared before reading so report_entries, which runs to the first empty entry, yields just the
  // seven report lines the builder wrote.
  texts[7].clear();
  const std::vector<std::string> expected = {
      "2024-05-17 14:03:09 Runora_HDMI, Program version 1.0.0 rm0 Compile date: 2024-05-01 09:30 "
      "Filedate: 2024-05-01 09:31:02",
      "error description: 11, Division by zero",
      "Location of error: Misbehave of Form Form_Runora, line: 42",
      "Routine specific information: ",
      "App.path = /opt/runora/bin",
      "Program runtime =  1:02:03,45",
      "PC name = track-pc, Windows version: Debian GNU/Linux 12 (bookworm) CPU = 64 OS = 64",
  };
  EXPECT_EQ(report_entries(texts), expected);
}

TEST(ErrorReportText, runtime_beyond_a_day_wraps) {
  ErrorReportFacts f = sample_facts();
  // 86,400,000 ms is one whole day, so 5 s remain: the day is dropped and, with no hours left, the
  // hour field is omitted.
  f.runtime_mill = 86'400'000 + 5'000;
  ReportTexts texts;
  fill_report_text(texts, FailureRecord{"x", 5, 1, "a of Module b", "info"}, f);
  EXPECT_EQ(texts[5], "Program runtime =  00:05,00");
  EXPECT_EQ(texts[3], "Routine specific information: info");
}

TEST(TextArray, report_ends_at_the_first_empty_entry) {
  Clear_Text_Array();
  Text_Array()[0] = "one";
  Text_Array()[1] = "two";
  // Index 2 stays empty, so the report ends there and "after a gap" is never reached.
  Text_Array()[3] = "after a gap";
  EXPECT_EQ(report_entries(Text_Array()), (std::vector<std::string>{"one", "two"}));
  Clear_Text_Array();
  EXPECT_TRUE(report_entries(Text_Array()).empty());
}

TEST(DateText, compile_date_from_compiler_texts) {
  // The date text uses the padded day form, as in "May  7 2024"; seconds are dropped from the
  // time.
  EXPECT_EQ(compile_date_text("May  7 2024", "09:05:59"), "2024-05-07 09:05");
  EXPECT_EQ(compile_date_text("Dec 31 1999", "23:59:00"), "1999-12-31 23:59");
  // An unknown month name gives an empty stamp rather than a guess.
  EXPECT_EQ(compile_date_text("Foo 31 1999", "23:59:00"), "");
  EXPECT_EQ(compile_date_text("", ""), "");
  // Called with no arguments it uses this build's own date and time, giving the 16-character form.
  EXPECT_EQ(compile_date_text().size(), 16U);
}

TEST(ErrorReportOutput, mail_link_keeps_every_text_intact) {
  const std::string link =
      error_report_mail_link("help@x.example", "Runora_HDMI", {"a & b", "50% #1"}, "my words\nsecond");
  // Space, '&', '%' and '#' are percent-encoded. Entries are joined by CRLF, and the comment
  // follows after two blanks with its own line break kept as a single LF.
  EXPECT_EQ(link,
            "mailto:help@x.example?Subject=%20Runora_HDMI%20error&Body=a%20%26%20b%0D%0A50%25%20%231%0D%0A"
            "%20%20my%20words%0Asecond");
}

TEST(ErrorReportOutput, printed_page_has_title_report_and_contact_block) {
  const auto lines = error_report_print_lines("Runora_HDMI", {"e1", "e2"}, "comment");
  ASSERT_GE(lines.size(), 12U);
  EXPECT_EQ(lines[1].text, "Runora_HDMI Error report");
  EXPECT_EQ(lines[1].point_size, 24);
  EXPECT_EQ(lines[3].text, "e1");
  EXPECT_EQ(lines[3].point_size, 10);
  EXPECT_EQ(lines[5].text, "comment");
  EXPECT_EQ(lines[6].text, "What to do with this error report?");
  EXPECT_TRUE(lines[6].italic);
  EXPECT_FALSE(lines[7].italic);
  EXPECT_EQ(lines[9].text, "1 Send by normal mail to:");
  // Looks for the e-mail heading and checks that the very next line is the support address.
  bool mail_follows = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].text == "2 E-mail to:") mail_follows = lines[i + 1].text == kSupportMailAddress;
  EXPECT_TRUE(mail_follows);
  EXPECT_EQ(lines.back().text, kSupportTelephone.back());
}

TEST(CheckedDivide, fails_the_way_the_report_expects) {
  EXPECT_EQ(checked_divide(10, 3), 3);
  try {
    (void)checked_divide(10, 0);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), 11);
    EXPECT_EQ(f.description(), "Division by zero");
  }
  // INT32_MIN / -1 does not fit in 32 bits, so it must be refused like a zero divisor.
  EXPECT_THROW((void)checked_divide(INT32_MIN, -1), Failure);
}

class Logs : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    saved_ = globals().app_data_folder;
    // Logs go into a temporary folder; TearDown puts the old folder back.
    globals().app_data_folder = dir.path().string();
  }
  void TearDown() override {
    globals().app_data_folder = saved_;
    install_prompter(nullptr);
  }
  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::string saved_;
};

TEST_F(Logs, saving_twice_appends_two_closed_reports) {
  const std::string stars(44, '*');
  ASSERT_TRUE(Save_Error_Log({"line 1", "line 2"}, "first"));
  ASSERT_TRUE(Save_Error_Log({"line 3"}, ""));
  EXPECT_EQ(test::read_file(dir.file("Runora_errlog.txt")),
            "line 1\nline 2\nfirst\n" + stars + "\nline 3\n\n" + stars + "\n");
  ASSERT_EQ(prompts->shown.size(), 2U);
  EXPECT_EQ(prompts->shown[1].text, "Error info appended to file: " + dir.file("Runora_errlog.txt"));
}

TEST_F(Logs, event_line_is_date_then_text) {
  Write_Event_Log("Deinterlace, size mismatch for file = heat1.xw3");
  const std::string log = test::read_file(dir.file("Runora_eventlog.txt"));
  // 19 bytes of date, the 47-byte text and a newline; the '-' at index 4 follows a four-digit
  // year, and the text follows the date directly.
  ASSERT_EQ(log.size(), 19U + 47U + 1U);
  EXPECT_EQ(log[4], '-');
  EXPECT_EQ(log.substr(19), "Deinterlace, size mismatch for file = heat1.xw3\n");
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(Logs, failures_show_log_error) {
  globals().app_data_folder = dir.file("missing");
  EXPECT_FALSE(Save_Error_Log({"x"}, ""));
  Write_Event_Log("y");
  ASSERT_EQ(prompts->shown.size(), 2U);
  // The message joins the system error text and errno, here 2 for a missing folder; both writers
  // report the same way.
  EXPECT_EQ(prompts->shown[0].text, "Log error\nNo such file or directory 2");
  EXPECT_EQ(prompts->shown[1].text, "Log error\nNo such file or directory 2");
}

}  // namespace
}  // namespace runora
