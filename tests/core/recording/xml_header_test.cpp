/*
 * Tests the XML recording header class by building default headers, writing properties,
 * serialising and parsing text back, and checking what each property read gives. A fixture
 * replaces the process-wide machine description, error report sink and prompter before each test
 * and restores the saved ones afterwards. This keeps header texts that quote the computer and OS
 * predictable, and lets tests count reported failures and shown messages. Helpers turn a thrown
 * Failure into its number, cut an element's text out of serialised XML, and fill @element@ marks
 * in a golden default document. The cases cover section switches, fallbacks for missing or
 * malformed content, numeric and boolean parsing, Latin-1 storage, the goal readout element, dump
 * files, and cut or damaged input.
 */
#include "recording/xml_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "infra/error_handler.h"
#include "infra/failure.h"
#include "infra/program_globals.h"
#include "platform/scripted_prompter.h"
#include "recording/latin1_text.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// Machine description, error sink and prompter of one test; everything is put back afterwards.
class HeaderTest : public ::testing::Test {
 protected:
  // The whole globals object is copied before any field changes, so TearDown can restore every
  // field, including ones single tests set later such as the app data folder.
  void SetUp() override {
    saved_globals_ = globals();
    ProgramGlobals& g = globals();
    g.computer_name = "TRACK-PC";
    g.cpu_description = "CPU= 6 8 core 3.6GHz";
    g.cpu_bitness = "64";
    g.memory_text = "15.58 GB (73% Free)";
    g.os_bitness = "64";
    g.windows_version = "Debian GNU/Linux 12 (bookworm)";
    // Every failure report lands in the failures vector, so a test expecting a clean run checks
    // that it is empty; the previous sink is kept for TearDown to reinstall.
    previous_sink_ = install_error_report_sink([this](const FailureRecord& r) { failures.push_back(r); });
    // The scripted prompter records messages instead of showing them; tests read prompts->shown or
    // call saw() on it.
    prompts = std::make_shared<ScriptedPrompter>();
    install_prompter(prompts);
  }
  void TearDown() override {
    install_error_report_sink(previous_sink_);
    install_prompter(nullptr);
    // Development mode is a switch on the class, not on one object, so it must be reset here or a
    // test that turns it on would make every later test show parse messages.
    Cls_XML_header::set_development_mode(false);
    globals() = saved_globals_;
  }

  // A document of the given body, for reads on hand-made headers.
  static void load(Cls_XML_header& h, const std::string& body) { h.XML_string("<DAV_header>" + body + "</DAV_header>"); }

  // How the golden default header's recording was captured.
  const CaptureTexts capture{"Track simulator / sim:0", "1920*1080, 50 fps", "301234"};
  // Filled by the sink installed in SetUp, in report order.
  std::vector<FailureRecord> failures;
  std::shared_ptr<ScriptedPrompter> prompts;

 private:
  // Restored wholesale in TearDown, after the sink and prompter are put back.
  ProgramGlobals saved_globals_;
  ErrorReportSink previous_sink_;
};

// The failure number a call throws, 0 when it does not throw.
int failure_number_of(const std::function<void()>& call) {
  // Only Failure is caught; any other exception passes through and fails the test.
  try {
    call();
  } catch (const Failure& f) {
    return f.number();
  }
  // 0 means no Failure, so a test expecting success compares with 0.
  return 0;
}

// Text between the first plain open tag and the next matching close tag; for "<a>12</a>" and "a",
// start is 0, end is 5, giving substr(3, 2) = "12". A tag carrying attributes is not found and
// gives "<missing>".
std::string element_text_in(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name + ">";
  const auto start = xml.find(open);
  if (start == std::string::npos) return "<missing>";
  const auto end = xml.find("</" + name + ">", start);
  return xml.substr(start + open.size(), end - start - open.size());
}

// The texts of one default document, with the texts of this moment and of this executable left as
// @element@ marks; line ends are CR LF as the header is written.
std::string golden_default_header() {
  // Binary mode keeps the CR LF line ends byte for byte; a missing file reads as an empty string,
  // which the test asserts against.
  std::ifstream in(RUNORA_TEST_DATA_DIR "/default_header.xml", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the first mark is replaced. ASSERT_NE in a void helper returns from this helper only, so
// the test goes on and the final comparison then fails.
void fill_mark(std::string& text, const std::string& element, const std::string& value) {
  const std::string mark = "@" + element + "@";
  const auto at = text.find(mark);
  ASSERT_NE(at, std::string::npos) << mark;
  text.replace(at, mark.size(), value);
}

TEST_F(HeaderTest, default_document_is_built_element_by_element_in_order) {
  Cls_XML_header h;
  // The RGB section is switched on so the built document has the same sections as the golden file.
  h.rgb(true);
  h.Create_Header(capture);
  const std::string xml = h.XML_string();

  // Texts of this moment and of this executable: checked by form, then taken over.
  const std::string creation = element_text_in(xml, "creation_date");
  const std::string computer_uptime = element_text_in(xml, "computer_uptime");
  const std::string program_uptime = element_text_in(xml, "program_uptime");
  const std::string exe_filedate = element_text_in(xml, "exe_filedate");
  EXPECT_TRUE(std::regex_match(creation, std::regex(R"(\d\d-\d\d-\d\d \d\d:\d\d:\d\d)"))) << creation;
  // Uptime form: a leading space or minus sign, an optional hours part, then mm:ss,cc, e.g. "
  // 12:34,56" or " 3:12:34,56".
  EXPECT_TRUE(std::regex_match(computer_uptime, std::regex(R"([ -](\d+:)?\d\d:\d\d,\d\d)"))) << computer_uptime;
  EXPECT_TRUE(std::regex_match(program_uptime, std::regex(R"([ -](\d+:)?\d\d:\d\d,\d\d)"))) << program_uptime;
  EXPECT_TRUE(std::regex_match(exe_filedate, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << exe_filedate;
  EXPECT_EQ(h.Exe_Name(), "recording_tests");

  std::string expected = golden_default_header();
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  fill_mark(expected, "creation_date", creation);
  fill_mark(expected, "computer_uptime", computer_uptime);
  fill_mark(expected, "program_uptime", program_uptime);
  fill_mark(expected, "exe_filedate", exe_filedate);
  // The version marks are filled from the build's version macros, so the golden file need not
  // change with each release.
  fill_mark(expected, "prog_major", std::to_string(RUNORA_VERSION_MAJOR));
  fill_mark(expected, "prog_minor", std::to_string(RUNORA_VERSION_MINOR));
  fill_mark(expected, "prog_revision", std::to_string(RUNORA_VERSION_PATCH));
  EXPECT_EQ(xml, expected);
  // Len_XML gives the current length as 32 bits, while XML_len holds the 16-bit length of the last
  // serialisation; for a fresh default both equal the golden size.
  EXPECT_EQ(h.Len_XML(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(h.XML_len(), static_cast<std::int16_t>(expected.size()));
  EXPECT_TRUE(failures.empty());
}

TEST_F(HeaderTest, section_switches_choose_the_sections) {
  struct Case {
    bool rgb, runora;
  };
  // Each case flips one or both optional sections; the file data section is expected whatever the
  // switches say.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    Cls_XML_header h;
    h.rgb(c.rgb);
    h.Runora(c.runora);
    h.Create_Header();
    const std::string xml = h.XML_string();
    EXPECT_NE(xml.find("<file_data>"), std::string::npos);
    EXPECT_EQ(xml.find("<RGB_data>") != std::string::npos, c.rgb);
    EXPECT_EQ(xml.find("<runora>") != std::string::npos, c.runora);
  }
}

TEST_F(HeaderTest, default_header_reads_back_through_the_properties) {
  Cls_XML_header h;
  h.rgb(true);
  h.Create_Header(capture);
  EXPECT_EQ(h.Frames_no(), 0);
  EXPECT_EQ(h.G_Frames_no(), 0);
  EXPECT_EQ(h.Segments_no(), 0);
  EXPECT_EQ(h.RGB_X(), 0);
  EXPECT_EQ(h.RGB_Y(), 0);
  EXPECT_EQ(h.RGB_Image_size(), 0);
  EXPECT_EQ(h.RGB_Compressed_max_Size(), 0);
  // The minimum compressed size starts at 99999999, not 0, unlike the other sizes.
  EXPECT_EQ(h.RGB_Compressed_min_Size(), 99999999);
  EXPECT_EQ(h.RGB_Sample_Size(), 0);
  EXPECT_EQ(h.L_RGB_Sample_Size(), 0);
  EXPECT_EQ(h.JPG_Reduced_Qual_num(), 0);
  EXPECT_EQ(h.RGB_Max_Seen_size(), "0000000");
  EXPECT_EQ(h.RGB_Comp_Threshold(), "0000000");
  // The same stored "Y" reads false where the element's true text is "True" and true where the t/f
  // form applies.
  EXPECT_FALSE(h.RGB_interlaced()) << "the default \"Y\" is not \"True\"";
  EXPECT_TRUE(h.RGB_Rotated()) << "\"Y\" reads as true in the t/f form";
  EXPECT_EQ(h.RGB_fourcc(), "none");
  EXPECT_EQ(h.RGB_JPEG_codec(), "none");
  EXPECT_EQ(h.RGB_JPEG_Quality(), "0000");
  EXPECT_EQ(h.RGB_fps(), "000");
  EXPECT_EQ(h.Comp_Name(), "TRACK-PC");
  EXPECT_EQ(h.Phidget_serial(), "301234");
  EXPECT_EQ(h.prog_id(), "Runora_HDMI");
  EXPECT_EQ(h.Capture_property(), "Track simulator / sim:0");
  EXPECT_EQ(h.OS_version(), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(h.Prog_Major(), std::to_string(RUNORA_VERSION_MAJOR));
  EXPECT_EQ(h.Hdr_spare1(), "0000");
  for (std::int16_t n = 1; n <= 5; ++n) EXPECT_EQ(h.comment(n), "0000");
  EXPECT_EQ(h.Runo_event(), "Runo event name");
  EXPECT_EQ(h.Runo_Heat_ID(), "Runo heat ID");
  EXPECT_EQ(h.Runo_Heat_Name(), "Runo heat name");
  EXPECT_EQ(h.Runo_Heat_Length(), "000");
  EXPECT_EQ(h.Runo_Goal_Finish(), "Runo goal finish");
  EXPECT_EQ(h.Runo_Goal_Split(), "Runo goal split");
  EXPECT_EQ(h.Runo_start_DateTime(), "runo start date time");
  EXPECT_EQ(h.Runo_heat_start_PC_mill(), "runo_start_PC_mill");
  EXPECT_EQ(h.Goal_Compensation(), "0000");
  // The local-mill default is a placeholder text, not a number, so the integer read throws
  // type_mismatch instead of giving a fallback.
  EXPECT_EQ(failure_number_of([&] { (void)h.Runo_heat_start_Local_mill(); }), failure_number::type_mismatch);
  for (std::int16_t box = 1; box <= 8; ++box) {
    SCOPED_TRACE(box);
    EXPECT_EQ(h.Runo_Dog_name(box), "dog name");
    EXPECT_EQ(h.Runo_Heat_time(box, false), 0);
    EXPECT_EQ(h.Runo_Heat_time(box, true), 0);
    EXPECT_EQ(h.Runo_Heat_Click_Time(box), 0);
    EXPECT_EQ(h.Runo_heat_frame(box), 0);
    EXPECT_EQ(h.Runo_split_frame(box), 0);
    EXPECT_FALSE(h.Runo_dead_heat(box));
  }
}

TEST_F(HeaderTest, box_outside_the_eight_reads_its_fallback_or_fails) {
  Cls_XML_header h;
  h.Create_Header();
  // Covers both neighbours of the valid range 1..8, a negative box and the largest 16-bit box.
  for (const std::int16_t box : {std::int16_t{0}, std::int16_t{9}, std::int16_t{-1}, std::int16_t{32767}}) {
    SCOPED_TRACE(box);
    // Dead heat and click time read a fallback for a missing box; the other box reads throw
    // missing_element.
    EXPECT_FALSE(h.Runo_dead_heat(box));
    EXPECT_EQ(h.Runo_Heat_Click_Time(box), 0);
    EXPECT_EQ(failure_number_of([&] { (void)h.Runo_Dog_name(box); }), header_failure::missing_element);
    EXPECT_EQ(failure_number_of([&] { (void)h.Runo_Heat_time(box, false); }), header_failure::missing_element);
    EXPECT_EQ(failure_number_of([&] { (void)h.Runo_Heat_time(box, true); }), header_failure::missing_element);
    EXPECT_EQ(failure_number_of([&] { (void)h.Runo_heat_frame(box); }), header_failure::missing_element);
    EXPECT_EQ(failure_number_of([&] { (void)h.Runo_split_frame(box); }), header_failure::missing_element);
    // Writes whose errors are ignored do nothing; the others fail.
    EXPECT_EQ(failure_number_of([&] { h.Runo_dead_heat(box, true); }), 0);
    EXPECT_EQ(failure_number_of([&] { h.Runo_Heat_Click_Time(box, 5); }), 0);
    EXPECT_EQ(failure_number_of([&] { h.Runo_Dog_name(box, "x"); }), header_failure::missing_element);
    EXPECT_EQ(failure_number_of([&] { h.Runo_Heat_time(box, false, 5); }), header_failure::missing_element);
  }
}

TEST_F(HeaderTest, malformed_text_leaves_an_empty_document) {
  Cls_XML_header h;
  h.Create_Header();
  // The open runo_event is never closed, so parsing fails and the document built by Create_Header
  // is dropped as well.
  h.XML_string("<DAV_header><runo_event>A</DAV_header>");
  EXPECT_EQ(h.XML_string(), "");
  EXPECT_EQ(h.Len_XML(), 0);
  EXPECT_EQ(h.XML_len(), 0);
  EXPECT_EQ(failure_number_of([&] { (void)h.Runo_event(); }), header_failure::missing_element);
  EXPECT_EQ(failure_number_of([&] { (void)h.Frames_no(); }), header_failure::missing_element);
  // After a failed parse each property shows its own policy: these read fixed fallback texts, some
  // of them empty, while event and frame count throw.
  EXPECT_EQ(h.Comp_Name(), "Unknown computer name");
  EXPECT_EQ(h.Phidget_serial(), "Not known!");
  EXPECT_EQ(h.OS_version(), "");
  EXPECT_EQ(h.Runo_Heat_Length(), "");
  EXPECT_EQ(h.RGB_JPEG_codec(), "unknown");
  EXPECT_EQ(h.RGB_JPEG_Quality(), "0000");
  EXPECT_EQ(h.Goal_Compensation(), "0");
  // Writing the goal finish into an empty document is silently ignored, while writing the event
  // throws.
  EXPECT_EQ(failure_number_of([&] { h.Runo_Goal_Finish("1,2,3,4"); }), 0);
  EXPECT_EQ(failure_number_of([&] { h.Runo_event("x"); }), header_failure::missing_element);
  // Outside development mode a parse failure is neither shown nor reported.
  EXPECT_TRUE(prompts->shown.empty()) << "no message outside development mode";
  EXPECT_TRUE(failures.empty());
}

TEST_F(HeaderTest, development_mode_shows_why_the_parse_failed) {
  Cls_XML_header::set_development_mode(true);
  Cls_XML_header h;
  // The mismatched close tag on the second line makes the parse fail with a reason, a line and the
  // offending source text.
  h.XML_string("<DAV_header>\r\n<a>1</b>\r\n</DAV_header>");
  ASSERT_EQ(prompts->shown.size(), 1U);
  const std::string& text = prompts->shown[0].text;
  // rfind with start position 0 checks only the very beginning, so this is a starts-with test.
  EXPECT_EQ(text.rfind("XML parse failed! reason = ", 0), 0U) << text;
  EXPECT_NE(text.find(" line = "), std::string::npos) << text;
  EXPECT_NE(text.find(" srctext = <a>1</b>"), std::string::npos) << text;
  EXPECT_EQ(h.XML_string(), "");
}

TEST_F(HeaderTest, numeric_reads_follow_the_standard_parse_of_their_type) {
  struct Case {
    const char* text;
    std::int16_t value;
    int failure;
  };
  // Reads follow rounding to the nearest integer with halves going to the even neighbour: 12.5
  // gives 12, 13.5 gives 14. Surrounding spaces are allowed; 32768 is one past the 16-bit maximum
  // and overflows.
  const Case cases[] = {
      {"000", 0, 0},        {"1", 1, 0},
      {" 12 ", 12, 0},      {"-5", -5, 0},
      {"+7", 7, 0},         {"12.5", 12, 0},  // halves to the even neighbour
      {"13.5", 14, 0},      {"13.51", 14, 0},
      {"32767", 32767, 0},  {"-32768", -32768, 0},
      {"32768", 0, failure_number::overflow},
      {"99999999999999999999999999", 0, failure_number::overflow},
      {"", 0, failure_number::type_mismatch},
      {"abc", 0, failure_number::type_mismatch},
      {"12abc", 0, failure_number::type_mismatch},
      {"1 2", 0, failure_number::type_mismatch},
      {"-", 0, failure_number::type_mismatch},
      {".", 0, failure_number::type_mismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Cls_XML_header h;
    load(h, std::string("<num_frames>") + c.text + "</num_frames>");
    // Starts at -1 so a read that silently left the value untouched would not pass as 0.
    std::int16_t got = -1;
    EXPECT_EQ(failure_number_of([&] { got = h.Frames_no(); }), c.failure);
    if (c.failure == 0) {
      EXPECT_EQ(got, c.value);
    }
  }
}

TEST_F(HeaderTest, large_and_negative_32_bit_values_round_trip) {
  Cls_XML_header h;
  h.rgb(true);
  h.Create_Header();
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in a
  // 32-bit int.
  for (const std::int32_t v : {std::int32_t{-2147483647 - 1}, std::int32_t{-1}, std::int32_t{2147483647}}) {
    h.Runo_Heat_time(3, false, v);
    h.Runo_Heat_Click_Time(3, v);
    h.RGB_Sample_Size(v);
    EXPECT_EQ(h.Runo_Heat_time(3, false), v);
    EXPECT_EQ(h.Runo_Heat_Click_Time(3), v);
    EXPECT_EQ(h.RGB_Sample_Size(), v);
  }
  // 2147483648 is one past the 32-bit maximum; the sample size read throws overflow for it, while
  // the click time read falls back to 0.
  Cls_XML_header other;
  load(other, "<RGB_sample_size>2147483648</RGB_sample_size><box id='1'><dog_heat_click_time>2147483648"
              "</dog_heat_click_time></box>");
  EXPECT_EQ(failure_number_of([&] { (void)other.RGB_Sample_Size(); }), failure_number::overflow);
  EXPECT_EQ(other.Runo_Heat_Click_Time(1), 0) << "an unreadable click time reads its fallback";
}

TEST_F(HeaderTest, goal_compensation_reads_zero_for_a_text_that_is_no_number) {
  // A numeric text comes back exactly as stored, so "12.5" stays "12.5"; a non-number, the empty
  // text or "20 0" with an inner space reads "0".
  const std::pair<const char*, const char*> cases[] = {
      {"200", "200"}, {"-40", "-40"}, {"12.5", "12.5"}, {"abc", "0"}, {"", "0"}, {"20 0", "0"},
  };
  for (const auto& [stored, read] : cases) {
    Cls_XML_header h;
    h.Create_Header();
    h.Goal_Compensation(stored);
    EXPECT_EQ(h.Goal_Compensation(), read) << stored;
  }
}

TEST_F(HeaderTest, goal_readout_sits_beside_the_compensations_only_when_set) {
  Cls_XML_header h;
  h.Create_Header();
  // The text before any readout is kept to check that removing the readout restores it exactly.
  const std::string plain = h.XML_string();
  EXPECT_EQ(h.Goal_Readout(), "") << "a fresh header has no readout";
  h.Goal_Readout("15.5");
  const std::string with = h.XML_string();
  // The readout is inserted directly after the split time offset and before the box delay, with CR
  // LF between elements.
  EXPECT_NE(with.find("<runo_split_time_offset>0000</runo_split_time_offset>\r\n<runo_goal_readout>15.5"
                      "</runo_goal_readout>\r\n<runo_box_delay>"),
            std::string::npos)
      << with;
  Cls_XML_header reread;
  reread.XML_string(with);
  EXPECT_EQ(reread.Goal_Readout(), "15.5");
  // Without top and rows attributes the row range reads as nullopt.
  EXPECT_EQ(reread.Goal_Readout_Rows(), std::nullopt) << "no placement: the stored picture is the camera's";
  // Setting rows adds top and rows attributes to the existing element; its text stays the same.
  reread.Goal_Readout_Rows(100, 1080);
  EXPECT_EQ(reread.Goal_Readout_Rows(), std::make_pair(100, 1080));
  EXPECT_NE(reread.XML_string().find("<runo_goal_readout top=\"100\" rows=\"1080\">15.5</runo_goal_readout>"),
            std::string::npos);
  reread.Goal_Readout("16");
  EXPECT_EQ(reread.Goal_Readout(), "16");
  // The empty text removes the element together with its attributes, and a second removal of an
  // absent element changes nothing.
  reread.Goal_Readout("");
  EXPECT_EQ(reread.XML_string(), plain) << "removing the readout gives back the header byte for byte";
  reread.Goal_Readout("");
  EXPECT_EQ(reread.XML_string(), plain);
}

TEST_F(HeaderTest, boolean_texts) {
  EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(true), "t");
  EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(false), "f");
  // Only lowercase "t" and uppercase "Y" convert to true; "True", "T", "y" and the empty text all
  // read false here.
  const std::pair<const char*, bool> cases[] = {
      {"t", true}, {"Y", true}, {"f", false}, {"True", false}, {"T", false}, {"y", false}, {"", false},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Cls_XML_header::XML_string_to_Bool(text), value) << text;

  // Each element keeps its own form: "True"/"False" for interlaced and dead heat, "t"/"f" for rotated.
  Cls_XML_header h;
  h.rgb(true);
  h.Create_Header();
  h.RGB_interlaced(true);
  h.RGB_Rotated(false);
  h.RGB_preview_on(false);
  h.Runo_dead_heat(2, true);
  const std::string xml = h.XML_string();
  EXPECT_NE(xml.find("<RGB_interlaced>True</RGB_interlaced>"), std::string::npos);
  EXPECT_NE(xml.find("<RGB_rotated>f</RGB_rotated>"), std::string::npos);
  EXPECT_NE(xml.find("<RGB_preview_on>False</RGB_preview_on>"), std::string::npos);
  EXPECT_NE(xml.find("<dog_dead_heat>True</dog_dead_heat>"), std::string::npos);
  Cls_XML_header t;
  // Lowercase "true" is not the "True" form interlaced uses, and "t" is not the dead heat form, so
  // both read false.
  load(t, "<RGB_interlaced>true</RGB_interlaced><box id='1'><dog_dead_heat>t</dog_dead_heat></box>");
  EXPECT_FALSE(t.RGB_interlaced());
  EXPECT_FALSE(t.Runo_dead_heat(1));
}

TEST_F(HeaderTest, every_heat_and_box_property_survives_serialise_and_parse) {
  Cls_XML_header h;
  h.rgb(true);
  h.Create_Header();
  h.Update_Time("2026-05-01 14:03:07");
  h.Update_Program("Runora_HDMI");
  h.Frames_no(1234);
  h.Segments_no(3);
  h.Phidget_serial("98765");
  h.Hdr_spare1("0");
  for (std::int16_t n = 1; n <= 5; ++n) h.comment(n, "comment " + std::to_string(n));
  h.RGB_X(1920);
  h.RGB_Y(-1080);
  h.RGB_Image_size(20000);
  h.RGB_Compressed_max_Size(19876);
  h.RGB_Compressed_min_Size(12345);
  h.RGB_Sample_Size(20058);
  h.RGB_fourcc("IJL");
  h.RGB_fps("50");
  h.RGB_JPEG_codec("Intel");
  h.RGB_JPEG_Quality("80");
  h.RGB_interlaced(true);
  h.RGB_preview_on(false);
  h.RGB_Rotated(false);
  // Non-ASCII letters and the markup characters <, & and " must survive storage and reparsing
  // unchanged.
  h.Runo_event("Frühjahrs-Cup <Åby> & \"Co\"");
  h.Runo_Heat_ID("3");
  h.Runo_Heat_Name("Final 480 m");
  h.Runo_Goal_Finish("960,10,961,1070");
  h.Runo_Goal_Split("400,0,410,1079");
  h.Runo_start_DateTime("2026-05-01 14:03:07");
  h.Runo_heat_start_Local_mill(50587000);
  // The PC mill value is stored as text, so a negative number round-trips as its own string.
  h.Runo_heat_start_PC_mill("-2100000000");
  h.Goal_Compensation("180");
  h.Split_Compensation("220");
  h.Runo_box_delay("120");
  for (std::int16_t box = 1; box <= 8; ++box) {
    h.Runo_Dog_name(box, "Dög " + std::to_string(box));
    h.Runo_Heat_time(box, false, 29870 + box);
    h.Runo_Heat_time(box, true, 12000 + box);
    h.Runo_Heat_Click_Time(box, -5000 * box);
    h.Runo_heat_frame(box, static_cast<std::int16_t>(100 + box));
    h.Runo_split_frame(box, static_cast<std::int16_t>(50 + box));
    h.Runo_dead_heat(box, box % 2 == 0);
  }
  const std::string stored = h.XML_string();

  Cls_XML_header r;
  r.XML_string(stored);
  // Parsing then serialising must give the same bytes, so no element order, spacing or escaping
  // changes on the way.
  EXPECT_EQ(r.XML_string(), stored) << "a parsed header serialises to the same bytes";
  EXPECT_EQ(r.Frames_no(), 1234);
  EXPECT_EQ(r.Segments_no(), 3);
  EXPECT_EQ(r.Phidget_serial(), "98765");
  EXPECT_EQ(r.Hdr_spare1(), "0");
  for (std::int16_t n = 1; n <= 5; ++n) EXPECT_EQ(r.comment(n), "comment " + std::to_string(n));
  EXPECT_EQ(r.RGB_X(), 1920);
  EXPECT_EQ(r.RGB_Y(), -1080);
  EXPECT_EQ(r.RGB_Image_size(), 20000);
  EXPECT_EQ(r.RGB_Compressed_max_Size(), 19876);
  EXPECT_EQ(r.RGB_Compressed_min_Size(), 12345);
  EXPECT_EQ(r.RGB_Sample_Size(), 20058);
  EXPECT_EQ(r.RGB_fourcc(), "IJL");
  EXPECT_EQ(r.RGB_fps(), "50");
  EXPECT_EQ(r.RGB_JPEG_codec(), "Intel");
  EXPECT_EQ(r.RGB_JPEG_Quality(), "80");
  EXPECT_TRUE(r.RGB_interlaced());
  EXPECT_FALSE(r.RGB_Rotated());
  EXPECT_EQ(r.Runo_event(), "Frühjahrs-Cup <Åby> & \"Co\"");
  EXPECT_EQ(r.Runo_Heat_ID(), "3");
  EXPECT_EQ(r.Runo_Heat_Name(), "Final 480 m");
  EXPECT_EQ(r.Runo_Goal_Finish(), "960,10,961,1070");
  EXPECT_EQ(r.Runo_Goal_Split(), "400,0,410,1079");
  EXPECT_EQ(r.Runo_start_DateTime(), "2026-05-01 14:03:07");
  EXPECT_EQ(r.Runo_heat_start_Local_mill(), 50587000);
  EXPECT_EQ(r.Runo_heat_start_PC_mill(), "-2100000000");
  EXPECT_EQ(r.Goal_Compensation(), "180");
  // These four elements are checked in the stored text, as no read is made through a property.
  EXPECT_NE(stored.find("<runo_split_time_offset>220</runo_split_time_offset>"), std::string::npos);
  EXPECT_NE(stored.find("<runo_box_delay>120</runo_box_delay>"), std::string::npos);
  EXPECT_NE(stored.find("<update_date>2026-05-01 14:03:07</update_date>"), std::string::npos);
  EXPECT_NE(stored.find("<update_program>Runora_HDMI</update_program>"), std::string::npos);
  for (std::int16_t box = 1; box <= 8; ++box) {
    SCOPED_TRACE(box);
    EXPECT_EQ(r.Runo_Dog_name(box), "Dög " + std::to_string(box));
    EXPECT_EQ(r.Runo_Heat_time(box, false), 29870 + box);
    EXPECT_EQ(r.Runo_Heat_time(box, true), 12000 + box);
    EXPECT_EQ(r.Runo_Heat_Click_Time(box), -5000 * box);
    EXPECT_EQ(r.Runo_heat_frame(box), 100 + box);
    EXPECT_EQ(r.Runo_split_frame(box), 50 + box);
    EXPECT_EQ(r.Runo_dead_heat(box), box % 2 == 0);
  }
  EXPECT_TRUE(failures.empty());
}

TEST_F(HeaderTest, stored_text_is_latin1_one_byte_per_character) {
  Cls_XML_header h;
  h.Create_Header();
  // ö is in Latin-1 and becomes the byte F6; the euro sign and each of the two CJK characters lie
  // outside it and each become one '?'.
  h.Runo_Dog_name(1, "Björn €5 日本");
  const std::string xml = h.XML_string();
  EXPECT_NE(xml.find("<dog_name>Bj\xF6rn ?5 ?" "?</dog_name>"), std::string::npos);
  EXPECT_EQ(h.Len_XML(), static_cast<std::int32_t>(xml.size()));

  // A stored header with Latin-1 bytes reads back as the program's UTF-8 text.
  Cls_XML_header r;
  r.XML_string(xml);
  // Reading converts the stored F6 byte back to the two-byte UTF-8 ö.
  EXPECT_EQ(r.Runo_Dog_name(1), "Björn ?5 ?" "?");

  // What a property reads right after a write is what the file will give: the stored form.
  h.Runo_Dog_name(2, "Spe\xF3\xF3" "dy \xC5\x81");
  // The read right after the write already gives the stored form, so it equals what a reparsed
  // file gives.
  EXPECT_EQ(h.Runo_Dog_name(2), "Spe??dy ?");
  Cls_XML_header again;
  again.XML_string(h.XML_string());
  EXPECT_EQ(again.Runo_Dog_name(2), h.Runo_Dog_name(2));

  // A lead byte without its continuation byte, an overlong encoding and the bytes FF and FE are
  // each replaced by one '?'.
  EXPECT_EQ(utf8_to_latin1("a\xC3"), "a?") << "a cut sequence";
  EXPECT_EQ(utf8_to_latin1("\xC0\x80x"), "?x") << "an overlong form";
  EXPECT_EQ(utf8_to_latin1("\xFF\xFE"), "?" "?");
  EXPECT_EQ(latin1_to_utf8("\xE5\xE4\xF6"), "åäö");
}

TEST_F(HeaderTest, repeated_elements_and_markup_inside_an_element) {
  Cls_XML_header h;
  load(h, "<runo_event>first</runo_event><runo_event>second</runo_event>"
          "<runo_heat_name>A<i>B</i>C</runo_heat_name>"
          "<box id='2'><dog_name>one</dog_name></box><box id='2'><dog_name>two</dog_name></box>");
  // With repeated elements the first one wins, both for plain elements and for boxes sharing an
  // id.
  EXPECT_EQ(h.Runo_event(), "first");
  // Nested markup contributes its text, so A<i>B</i>C reads as ABC.
  EXPECT_EQ(h.Runo_Heat_Name(), "ABC");
  EXPECT_EQ(h.Runo_Dog_name(2), "one");
  // Writing replaces the mixed content with plain text, dropping the nested element.
  h.Runo_Heat_Name("plain");
  EXPECT_EQ(h.Runo_Heat_Name(), "plain");
  EXPECT_NE(h.XML_string().find("<runo_heat_name>plain</runo_heat_name>"), std::string::npos);
}

TEST_F(HeaderTest, last_serialisation_length_changes_only_when_serialised) {
  Cls_XML_header h;
  h.Create_Header();
  // XML_len holds the length from the last serialisation only.
  const std::int16_t before = h.XML_len();
  h.Runo_event("A much longer event name than the default one");
  EXPECT_EQ(h.XML_len(), before);
  // Len_XML measures the current document without storing that length, so XML_len stays at its old
  // value.
  EXPECT_GT(h.Len_XML(), before);
  EXPECT_EQ(h.XML_len(), before) << "Len_XML does not replace the last serialisation";
  // Serialising explicitly brings the two lengths together again.
  h.DOM_serialize();
  EXPECT_EQ(h.XML_len(), h.Len_XML());
}

TEST_F(HeaderTest, dump_goes_into_the_log_folder) {
  test::TempDir dir;
  globals().app_data_folder = dir.path().string();
  Cls_XML_header h;
  h.Create_Header();
  h.Runo_event("Björn");
  const std::string path = dir.file("xmldump.xml");
  // The older file is longer than the dump, so a match shows the file is rewritten from scratch
  // rather than overwritten in place.
  test::write_file(path, "an older dump that is much longer than nothing at all");
  // An empty name writes xmldump.xml in the app data folder and shows its path through the
  // prompter.
  h.Dump_XML_to_File("");
  EXPECT_EQ(test::read_file(path), h.XML_string());
  EXPECT_TRUE(prompts->saw("XML header dumped to: " + path));

  h.Dump_XML_to_File("named.xml");
  EXPECT_EQ(test::read_file(dir.file("named.xml")), h.XML_string());
  EXPECT_TRUE(failures.empty());

  // A folder that does not exist makes the dump report one failure with this location instead of
  // throwing.
  globals().app_data_folder = dir.file("no such folder");
  h.Dump_XML_to_File("");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].location, "Dump_XML_to_File of Class Module Cls_XML_header");
}

// Cut and damaged headers must parse or leave an empty document, and every read must give its
// fallback or a Failure, never anything worse.
TEST_F(HeaderTest, cut_and_damaged_headers_never_break_the_reads) {
  Cls_XML_header source;
  source.rgb(true);
  source.Create_Header();
  const std::string good = source.XML_string();
  // A fixed seed makes the damaged inputs the same on every run, so a failure can be reproduced.
  std::mt19937 random(1234);
  std::vector<std::string> inputs;
  // Prefixes every 97 bytes, starting with the empty text, cut the header at many different
  // points.
  for (std::size_t cut = 0; cut < good.size(); cut += 97) inputs.push_back(good.substr(0, cut));
  for (int i = 0; i < 60; ++i) {
    std::string damaged = good;
    for (int k = 0; k < 8; ++k) {
      // Eight random bytes are overwritten with random values in each of 60 copies.
      damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
    }
    inputs.push_back(damaged);
  }
  // Five thousand zero bytes, and a heat time in exponent form, are added to the damaged inputs.
  inputs.push_back(std::string(5000, '\0'));
  inputs.push_back("<DAV_header><box id='1'><dog_heat_time>1e9</dog_heat_time></box></DAV_header>");
  for (const std::string& input : inputs) {
    Cls_XML_header h;
    h.XML_string(input);
    // Swallows only Failure, so any other exception or crash still ends the test.
    const auto survives = [](const std::function<void()>& read) {
      try {
        read();
      } catch (const Failure&) {
      }
    };
    survives([&] { (void)h.Frames_no(); });
    survives([&] { (void)h.RGB_Sample_Size(); });
    survives([&] { (void)h.RGB_interlaced(); });
    survives([&] { (void)h.Runo_event(); });
    // Box 9 is included so reads outside the eight boxes are tried on damaged documents too.
    for (std::int16_t box = 1; box <= 9; ++box) {
      survives([&] { (void)h.Runo_Heat_time(box, false); });
      survives([&] { (void)h.Runo_Dog_name(box); });
      (void)h.Runo_dead_heat(box);
      (void)h.Runo_Heat_Click_Time(box);
    }
    // Bounds how far reserialising can grow the text: a 100-byte input may give at most 664 bytes.
    EXPECT_LE(h.XML_string().size(), input.size() * 6 + 64);
  }
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace runora
