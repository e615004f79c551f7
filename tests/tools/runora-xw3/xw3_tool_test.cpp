// runora-xw3 end to end: a recording made with `make`, read back with `info`, `frames` and
// `export`, shows the synthetic frames upright and in order; `click` and `results` time a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace runora {
namespace {

using test::read_file;
using test::TempDir;

using test::run_tool;
using test::ToolRun;

// Each test gets its own fixture and so a fresh TempDir. tool() runs the executable named by
// RUNORA_XW3_TOOL, so every call overwrites the previous call's stdout.txt and stderr.txt.
class Xw3ToolTest : public ::testing::Test {
 protected:
  ToolRun tool(const std::string& arguments) { return run_tool(RUNORA_XW3_TOOL, arguments, dir_); }
  TempDir dir_;
};

// The pixels of a PNG written with stored deflate blocks, as RGB rows from the top.
struct Png {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // at() indexes three bytes per pixel, row after row, with channel 0 as red. For width 320, x 3
  // and y 1, the red byte is at (320 + 3) * 3 = 969. There is no bounds check, so x and y must lie
  // inside width and height.
  std::uint8_t at(std::uint32_t x, std::uint32_t y, int channel) const { return rgb[(y * width + x) * 3 + static_cast<std::uint32_t>(channel)]; }
};

// Reads four bytes as a big-endian number, the way PNG stores its lengths and sizes. Each char
// goes through unsigned char first so bytes of 0x80 and above are not sign-extended. For example,
// bytes 00 00 01 40 give 320.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Walks the chunks after the 8-byte signature. Each chunk is a 4-byte length n, a 4-byte type, n
// data bytes and a 4-byte CRC, hence the step of 12 + n. Width and height are read from the start
// of IHDR's data, and the data of every IDAT is joined in order; CRCs are not checked.
Png read_stored_png(const std::string& bytes) {
  Png png;
  std::string z;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t n = be32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IHDR") {
      png.width = be32(bytes, at + 8);
      png.height = be32(bytes, at + 12);
    }
    if (type == "IDAT") z += bytes.substr(at + 8, n);
    at += 12 + n;
  }
  std::string raw;
  // Skips the 2-byte zlib header, then copies stored blocks. Each block is one header byte whose
  // bit 0 marks the last block, a little-endian 16-bit length, two bytes of its complement, then
  // the bytes themselves. Only stored blocks are read correctly, which is the precondition of this
  // reader.
  for (std::size_t at = 2; at + 5 <= z.size();) {
    const bool last = z[at] & 1;
    const std::size_t len = static_cast<unsigned char>(z[at + 1]) | (static_cast<std::size_t>(static_cast<unsigned char>(z[at + 2])) << 8);
    raw += z.substr(at + 5, len);
    at += 5 + len;
    if (last) break;
  }
  // Each row is one filter byte followed by 3 * width pixel bytes; the filter byte is skipped, so
  // rows are taken as unfiltered. For width 320, row y starts at y * 961 and its pixels at y * 961
  // + 1.
  for (std::uint32_t y = 0; y < png.height; ++y) {
    const std::size_t row = y * (1 + 3 * static_cast<std::size_t>(png.width));
    png.rgb.insert(png.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + 3 * png.width));
  }
  return png;
}

// Returns the x where the first run of four pixels with both red and green below 60 starts, or -1
// if the row has none; blue is ignored. With dark pixels at 100 to 103, the run reaches 4 at x 103
// and 100 is returned. Shorter dark runs never count.
int bar_left(const Png& png, std::uint32_t y) {
  int run = 0;
  for (std::uint32_t x = 0; x < png.width; ++x) {
    run = (png.at(x, y, 0) < 60 && png.at(x, y, 1) < 60) ? run + 1 : 0;
    if (run == 4) return static_cast<int>(x) - 3;
  }
  return -1;
}

TEST_F(Xw3ToolTest, made_recording_reads_back_upright_and_in_order) {
  const std::string rec = dir_.file("synthetic.xw3");
  // Eight frames of 320x240 at 25 fps, so the frame times below step by 1000 / 25 = 40 ms.
  ASSERT_EQ(0, tool("make " + rec + " --frames 8 --size 320x240 --fps 25").status);

  const ToolRun info = tool("info " + rec);
  ASSERT_EQ(0, info.status) << info.err;
  EXPECT_NE(std::string::npos, info.out.find("Frames : 8\n"));
  EXPECT_NE(std::string::npos, info.out.find("Dimensions : 320*240\n"));
  EXPECT_NE(std::string::npos, info.out.find("Measured fps : 25\n"));

  const ToolRun frames = tool("frames " + rec);
  ASSERT_EQ(0, frames.status) << frames.err;
  std::istringstream lines(frames.out);
  // Each line of frames holds six numbers. Only the frame number, the time in ms, the quality and
  // the size are checked.
  std::int64_t number = 0, mill = 0, delta = 0, local = 0, quality = 0, size = 0;
  std::int64_t previous_mill = 0;
  int count = 0;
  while (lines >> number >> mill >> delta >> local >> quality >> size) {
    ++count;
    EXPECT_EQ(count, number);
    if (count > 1) {
      EXPECT_EQ(40, mill - previous_mill);
    }
    previous_mill = mill;
    EXPECT_EQ(80, quality);
    EXPECT_GT(size, 0);
  }
  EXPECT_EQ(8, count);

  // Checks the first, middle and last frames. The tool numbers frames from 1, while
  // synthetic_bar_left takes the zero-based index, hence n - 1.
  for (int n : {1, 4, 8}) {
    const std::string png_path = dir_.file("frame" + std::to_string(n) + ".png");
    const ToolRun ex = tool("export " + rec + " " + std::to_string(n) + " " + png_path);
    ASSERT_EQ(0, ex.status) << ex.err;
    const Png png = read_stored_png(read_file(png_path));
    ASSERT_EQ(320u, png.width);
    ASSERT_EQ(240u, png.height);
    // Row 120 is the middle of the 240 rows. The bar's left edge must match field 1 of the
    // synthetic picture to within 2 pixels.
    EXPECT_NEAR(synthetic_bar_left(320, n - 1, 1), bar_left(png, 120), 2) << "frame " << n;
    EXPECT_GT(png.at(3, 3, 0), 200);    // the white marker is at the top left ...
    // Row 236 lies four rows above the bottom, so these two checks together tell an upright frame
    // from one turned upside down.
    EXPECT_LT(png.at(3, 236, 0), 200);  // ... not at the bottom left
  }
}

TEST_F(Xw3ToolTest, fields_of_an_interlaced_recording_export_separately) {
  const std::string rec = dir_.file("fields.xw3");
  ASSERT_EQ(0, tool("make " + rec + " --frames 4 --size 320x240 --interlaced").status);
  for (int field : {1, 2}) {
    const std::string png_path = dir_.file("field" + std::to_string(field) + ".png");
    // Frame 3 is index 2 for synthetic_bar_left. Each field is exported on its own and compared
    // with that field's bar.
    ASSERT_EQ(0, tool("export " + rec + " 3 " + png_path + " --field " + std::to_string(field)).status);
    const Png png = read_stored_png(read_file(png_path));
    // Rows 100 and 101 are neighbouring even and odd rows, and both must show this field's bar, so
    // lines of the other field are not woven in.
    for (std::uint32_t y : {100u, 101u})
      EXPECT_NEAR(synthetic_bar_left(320, 2, field), bar_left(png, y), 2) << "field " << field << " row " << y;
  }
  const std::string jpg = dir_.file("frame.jpg");
  // The .jpg extension alone selects JPEG output; FF D8 is the JPEG start-of-image marker.
  EXPECT_EQ(0, tool("export " + rec + " 1 " + jpg).status);
  EXPECT_EQ("\xFF\xD8", read_file(jpg).substr(0, 2));
}

TEST_F(Xw3ToolTest, click_stores_times_that_results_rank) {
  const std::string rec = dir_.file("click.xw3");
  ASSERT_EQ(0, tool("make " + rec + " --frames 5 --size 64x48").status);
  // make starts the heat 25 s before the first frame; frames are 20 ms apart; +2 ms as the review adds.
  const ToolRun first = tool("click " + rec + " 4 3");
  ASSERT_EQ(0, first.status) << first.err;
  // Box 4 at position 3 is two 20 ms steps in: 25 s + 40 ms + 2 ms = 25.042 s, printed in
  // hundredths as 25,04.
  EXPECT_EQ("25,04\n", first.out);
  // Position 5 gives 25 s + 80 ms + 2 ms = 25.082 s; with one hundredth added it becomes 25,09, as
  // the second results row shows.
  EXPECT_EQ(0, tool("click " + rec + " 2 5 --plus-hundredth").status);
  // Box 6 gets the DSQ mark instead of a time, and its row comes after the timed ones with --- in
  // place of a rank.
  EXPECT_EQ(0, tool("click " + rec + " 6 1 --no-time DSQ").status);
  const ToolRun results = tool("results " + rec);
  ASSERT_EQ(0, results.status) << results.err;
  // Results are tab-separated: rank, box, dog, time and a fifth column, which reads 00,00 for both
  // timed boxes here.
  std::istringstream rows(results.out);
  std::string row;
  std::getline(rows, row);
  EXPECT_EQ("1\t4\tDog 4\t25,04\t00,00", row);
  std::getline(rows, row);
  EXPECT_EQ("2\t2\tDog 2\t25,09\t00,00", row);
  std::getline(rows, row);
  // A find result of 0 only checks that the row begins this way; the rest of the row is not
  // checked.
  EXPECT_EQ(0u, row.find("---\t6\tDog 6\tDSQ"));
}

// The results file's JSON and the CSV of a heat, and the day's table of a folder with a file
// that is no recording in it.
TEST_F(Xw3ToolTest, results_as_json_and_csv_and_the_event_table_of_a_folder) {
  const std::string folder = dir_.file("day");
  std::filesystem::create_directory(folder);
  const std::string rec = folder + "/h.xw3";
  ASSERT_EQ(0, tool("make " + rec + " --frames 5 --size 64x48").status);
  ASSERT_EQ(0, tool("click " + rec + " 4 3").status);
  // Box 2 is clicked at the same position as box 4, with --dead-heat, so both share 25.042 s and
  // box 2 stands 0 ms behind.
  ASSERT_EQ(0, tool("click " + rec + " 2 3 --dead-heat").status);
  ASSERT_EQ(0, tool("click " + rec + " 6 1 --no-time DNF").status);

  const ToolRun json = tool("results " + rec + " --json");
  ASSERT_EQ(0, json.status) << json.err;
  // A find result of 0 means the JSON starts with the format name and version 1 at exactly this
  // indentation.
  EXPECT_EQ(0u, json.out.find("{\n  \"format\": \"runora-heat-results\",\n  \"version\": 1,"));
  // The recording is named by its file name alone, without the folder path.
  EXPECT_NE(std::string::npos, json.out.find("\"recording\": \"h.xw3\""));
  EXPECT_NE(std::string::npos, json.out.find("\"box\": 2,\n      \"dog\": \"Dog 2\",\n      \"status\": \"time\""));
  EXPECT_NE(std::string::npos, json.out.find("\"dead_heat\": true,\n      \"behind_ms\": 0,"));
  EXPECT_NE(std::string::npos, json.out.find("\"status\": \"did_not_finish\""));

  const ToolRun csv = tool("results " + rec + " --csv");
  ASSERT_EQ(0, csv.status) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  // CSV rows end in CR LF; getline splits at LF, so each line still carries the \r.
  EXPECT_EQ("Rank,Box,Dog,Status,Time,Time (s),Time (ms),Split,Split (s),Split (ms),Dead heat,Behind (s),Margin\r", line);
  std::getline(lines, line);
  // The comma time is quoted because it holds the separator. Time (s) uses a point, and Time (ms)
  // keeps 25 s + 40 + 2 = 25042; the split columns stay empty.
  EXPECT_EQ("1,4,Dog 4,Time,\"25,04\",25.04,25042,,,,,,\r", line);

  test::write_file(folder + "/stray.xw3", "hello");
  const ToolRun day = tool("event " + folder + " --csv");
  ASSERT_EQ(0, day.status) << day.err;
  // The stray file adds no rows and still leaves status 0. Its refusal goes to stderr with the
  // reason and the byte count, and into the JSON as a reason field.
  EXPECT_EQ(7, std::count(day.out.begin(), day.out.end(), '\n'));  // a header row and six boxes
  EXPECT_NE(std::string::npos, day.err.find("unreadable recording stray.xw3: too short for a recording (5 bytes)"));
  const ToolRun day_json = tool("event " + folder + " --json");
  EXPECT_NE(std::string::npos, day_json.out.find("\"reason\": \"too short for a recording (5 bytes)\""));
  // Across these tests, status 1 is for refused arguments such as an unknown output format, and
  // status 2 is for a file, folder or recording that cannot be used.
  EXPECT_EQ(0, tool("event " + folder).status);
  EXPECT_EQ(1, tool("event " + folder + " --xml").status);
  EXPECT_EQ(1, tool("results " + rec + " --yaml").status);
  EXPECT_EQ(2, tool("event " + dir_.file("no-such-folder")).status);
}

TEST_F(Xw3ToolTest, strip_along_a_line_shows_the_bar_passing_it) {
  const std::string rec = dir_.file("strip.xw3");
  ASSERT_EQ(0, tool("make " + rec + " --frames 8 --size 320x240").status);
  // make stores no goal line: the strip needs one given.
  const ToolRun no_line = tool("strip " + rec + " " + dir_.file("none.png"));
  EXPECT_EQ(2, no_line.status);
  EXPECT_NE(std::string::npos, no_line.err.find("stores no goal line"));
  // A zero column width and a line of three numbers instead of four are usage errors.
  EXPECT_EQ(1, tool("strip " + rec + " " + dir_.file("s.png") + " --column-width 0").status);
  EXPECT_EQ(1, tool("strip " + rec + " " + dir_.file("s.png") + " --line 1,2,3").status);

  const std::string png_path = dir_.file("strip.png");
  // The line runs down column 28 from row 20 to row 220, giving 220 - 20 + 1 = 201 samples per
  // frame, drawn as a column 4 pixels wide.
  const ToolRun run = tool("strip " + rec + " " + png_path + " --column-width 4 --line 28,20,28,220");
  ASSERT_EQ(0, run.status) << run.err;
  const Png png = read_stored_png(read_file(png_path));
  ASSERT_EQ(8u * 4u, png.width);
  ASSERT_GT(png.height, 201u);  // 201 samples and the time scale under them
  const int bar = synthetic_bar_width(320);
  for (std::uint32_t frame = 0; frame < 8; ++frame) {
    const int left = synthetic_bar_left(320, static_cast<int>(frame), 1);
    // The bar covers x from left up to, but not including, left + bar, so it is on the line when
    // 28 falls in that range.
    const bool on_line = left <= 28 && 28 < left + bar;
    // x = frame * 4 + 1 lies inside the frame's column, and strip row 100 is the sample taken at
    // picture row 120. Red below 60 means the dark bar; above 60 means the track.
    const int red = png.at(frame * 4 + 1, 100, 0);
    if (on_line) EXPECT_LT(red, 60) << "frame " << frame + 1 << " has the bar on the line";
    else EXPECT_GT(red, 60) << "frame " << frame + 1 << " has the track on the line";
  }
}

TEST_F(Xw3ToolTest, autoread_prints_box_time_and_confidence_or_why_not) {
  const std::string rec = dir_.file("heat.xw3");
  // A camera with a global shutter: the simulated recording stores no readout.
  const ToolRun simulated = tool("simulate " + rec + " --format 1280x720@50 --crop 600x720 --length 60 --seed 7 --readout 0");
  ASSERT_EQ(0, simulated.status) << simulated.err;
  std::vector<double> truth;
  std::istringstream truths(simulated.out);
  // Reads box and ms pairs until the output ends. The times are later indexed by box - 1, so they
  // must come in box order, 1 to 6.
  for (int box = 0, ms = 0; truths >> box >> ms;) truth.push_back(ms);
  ASSERT_EQ(truth.size(), 6u);

  const ToolRun run = tool("autoread " + rec);
  ASSERT_EQ(0, run.status) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int boxes = 0;
  int read = 0;
  // Each line holds the box, then the stored ms or -, then the shown time, the confidence, a %
  // sign and a position. A - is followed by the reason the box was not read.
  while (std::getline(lines, line)) {
    ++boxes;
    std::istringstream fields(line);
    int box = 0;
    std::string ms;
    fields >> box >> ms;
    EXPECT_EQ(box, boxes);
    if (ms == "-") {
      EXPECT_NE(line.find("not read: "), std::string::npos) << line;
      continue;
    }
    ++read;
    std::string shown, percent_sign;
    int confidence = -1, position = 0;
    fields >> shown >> confidence >> percent_sign >> position;
    // Stored milliseconds: the true crossing plus the elapsed-time rule's 2 ms, to within 3 ms.
    EXPECT_NEAR(std::stod(ms), truth[static_cast<std::size_t>(box - 1)] + 2.0, 3.0) << line;
    EXPECT_TRUE(confidence >= 0 && confidence <= 100) << line;
    EXPECT_EQ(percent_sign, "%");
    EXPECT_GT(position, 0);
  }
  EXPECT_EQ(boxes, 6);
  // One box of the six may stay unread; the count is also summed up on stderr.
  EXPECT_GE(read, 5);
  EXPECT_NE(run.err.find("of 6 boxes read"), std::string::npos) << run.err;

  // A recording with no goal line stored needs one given; a track without dogs reads no box.
  const std::string plain = dir_.file("plain.xw3");
  ASSERT_EQ(0, tool("make " + plain + " --frames 8 --size 320x240").status);
  const ToolRun no_line = tool("autoread " + plain);
  EXPECT_EQ(2, no_line.status);
  EXPECT_NE(std::string::npos, no_line.err.find("stores no goal line"));
  EXPECT_EQ(1, tool("autoread " + plain + " --line 1,2").status);
  // A vertical line down the middle of the 320x240 picture. With no dogs in it, each of the six
  // boxes prints a - line.
  const ToolRun empty = tool("autoread " + plain + " --line 160,0,160,239");
  ASSERT_EQ(0, empty.status) << empty.err;
  EXPECT_EQ(std::count(empty.out.begin(), empty.out.end(), '\n'), 6);
  // The not-read text at offset 1 means the output starts with the one-digit box 1 and a tab.
  EXPECT_EQ(empty.out.find("\t-\tnot read: "), 1u) << empty.out;
}

TEST_F(Xw3ToolTest, click_counts_positions_as_the_review_window_does) {
  // Frames 1000 / fps ms apart, 25 s after the start; + 2 ms as the review adds, + 20 for a second field.
  struct Case {
    const char* make_options;
    const char* stored;  // at slider position 4
  };
  // At 40 fps, position 4 is three 25 ms steps in: 75 + 2 = 77 ms, which is printed as 25,08,
  // rounded to the hundredth.
  const Case cases[] = {
      {"--fps 50 --interlaced", "25,06\n"},  // a 50 fps recording is stepped frame by frame: frame 4
      {"--fps 50", "25,06\n"},
      {"--fps 40", "25,08\n"},                // written progressive at 40 fps: frame 4
      {"--fps 25 --interlaced", "25,06\n"},  // fields: frame 2's second field, 40 + 20 ms
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string rec = dir_.file("rate" + std::to_string(++n) + ".xw3");
    // Five 64x48 frames at the case's rate and scan; click then times box 1 at slider position 4.
    ASSERT_EQ(0, tool("make " + rec + " --frames 5 --size 64x48 " + c.make_options).status);
    const ToolRun click = tool("click " + rec + " 1 4");
    ASSERT_EQ(0, click.status) << c.make_options << ": " << click.err;
    EXPECT_EQ(c.stored, click.out) << c.make_options;
  }
}

TEST_F(Xw3ToolTest, info_shows_frames_past_the_count_and_recover_adds_them) {
  const std::string rec = dir_.file("past.xw3");
  ASSERT_EQ(0, tool("make " + rec + " --frames 6 --size 32x32").status);
  // The header counts 4 of the 6 whole records, as after an append that was interrupted.
  std::string bytes = read_file(rec);
  const auto at = bytes.find("<num_frames>6</num_frames>");
  ASSERT_NE(std::string::npos, at);
  // 26 is the length of the searched text. The replacement has the same length, so no byte after
  // it moves and every frame record keeps its offset.
  bytes.replace(at, 26, "<num_frames>4</num_frames>");
  test::write_file(rec, bytes);

  const ToolRun info = tool("info " + rec);
  ASSERT_EQ(0, info.status) << info.err;
  EXPECT_NE(std::string::npos, info.out.find("Frames : 4\n"));
  EXPECT_NE(std::string::npos, info.out.find("Frames past the count : 2\n"));
  const ToolRun recover = tool("recover " + rec);
  ASSERT_EQ(0, recover.status) << recover.err;
  // recover finds the two whole records past the count and raises the count to 6.
  EXPECT_EQ("2 frames past the count added: 6 frames\n", recover.out);
  const ToolRun after = tool("info " + rec);
  EXPECT_NE(std::string::npos, after.out.find("Frames : 6\n"));
  EXPECT_NE(std::string::npos, after.out.find("Frames past the count : 0\n"));
}

// The readout of simulated rolling-shutter cameras, measured on the lure's post as the track
// camera recorded it: frames of a crop of a 720-row camera, and the first fields of an interlaced one.
TEST_F(Xw3ToolTest, readout_is_measured_on_an_upright_edge_moving_across) {
  struct Case {
    const char* format;
    const char* readout;
    double expected_ms;
    const char* camera_rows;
    bool readout_in_header;  // false: recorded while the setting was still 0, as before measuring
  };
  // The interlaced camera has 576 rows but each field holds 288. With the header's readout
  // cleared, the tool has to take that figure from the capture format.
  const Case cases[] = {{"1280x720@50", "8", 8.0, "Camera rows  : 720 (header)", true},
                        {"720x576@25i", "12", 12.0, "Camera rows  : 288 (capture format)", false}};
  for (const Case& c : cases) {
    const std::string rec = dir_.file(std::string("rolling_") + c.readout + ".xw3");
    ASSERT_EQ(0, tool(std::string("simulate ") + rec + " --format " + c.format + " --picture clean --lure --readout " +
                      c.readout + " --seed 5")
                     .status);
    if (!c.readout_in_header) {
      // Opens the recording directly, empties its stored readout and writes the header back, so
      // the header no longer holds a readout.
      cls_VideoFile_handler recording;
      ASSERT_TRUE(recording.Open_File(rec));
      ASSERT_FALSE(recording.Runo_Goal_readout().empty()) << "the simulated camera's readout is stored";
      recording.Runo_Goal_readout("");
      ASSERT_TRUE(recording.Write_XML_Header());
    }
    const ToolRun run = tool("readout " + rec);
    ASSERT_EQ(0, run.status) << run.err;
    const std::string first = run.out.substr(0, run.out.find('\n'));
    ASSERT_EQ(first.rfind("Readout time : ", 0), 0U) << run.out;
    // 15 is the length of "Readout time : ". stod reads the number and stops at the unit, and the
    // result must be within 1 ms of the expected readout.
    EXPECT_NEAR(std::stod(first.substr(15)), c.expected_ms, 1.0) << run.out;
    EXPECT_NE(run.out.find(c.camera_rows), std::string::npos) << run.out;
  }
  // A camera that exposes every row at once: the moving bar of a made recording stands upright.
  const std::string global = dir_.file("global.xw3");
  ASSERT_EQ(0, tool("make " + global + " --frames 20 --size 160x240").status);
  const ToolRun upright = tool("readout " + global);
  ASSERT_EQ(0, upright.status) << upright.err;
  // The made recording's bar stands upright in every frame, so the measured readout is 0 ms.
  EXPECT_EQ(upright.out.rfind("Readout time : 0 ms\n", 0), 0U) << upright.out;

  // Dogs alone show no straight upright edge; the tool says what to record instead.
  const std::string dogs = dir_.file("dogs.xw3");
  // Without --lure, the picture holds only dogs.
  ASSERT_EQ(0, tool("simulate " + dogs + " --format 720x576@25i --picture clean --readout 12").status);
  const ToolRun nothing = tool("readout " + dogs);
  EXPECT_EQ(2, nothing.status);
  EXPECT_NE(nothing.err.find("the lure's post, a pole carried across"), std::string::npos) << nothing.err;
  // A camera height that is not a number is a usage error. A number below the picture's own row
  // count is refused with status 2.
  EXPECT_EQ(1, tool("readout " + dogs + " --camera-height x").status);
  EXPECT_EQ(2, tool("readout " + dogs + " --camera-height 100").status) << "smaller than the stored picture";
}

TEST_F(Xw3ToolTest, usage_errors_and_refused_files) {
  EXPECT_EQ(1, tool("").status);
  EXPECT_EQ(1, tool("info").status);
  EXPECT_EQ(1, tool("make " + dir_.file("x.xw3")).status);
  EXPECT_EQ(1, tool("make " + dir_.file("x.xw3") + " --frames 2").status);
  // The argument is refused before a.xw3 is looked at: the file does not exist, yet the status is
  // 1 and not 2. The same holds for box 7, outside the six boxes used throughout.
  EXPECT_EQ(1, tool("export a.xw3 1 out.bmp").status);
  EXPECT_EQ(1, tool("click a.xw3 7 1").status);
  EXPECT_EQ(2, tool("info " + dir_.file("missing.xw3")).status);
  // Four bytes are too short for a recording, so info refuses the file with status 2.
  test::write_file(dir_.file("tiny.xw3"), "DAV3");
  const ToolRun tiny = tool("info " + dir_.file("tiny.xw3"));
  EXPECT_EQ(2, tiny.status);
  EXPECT_NE(std::string::npos, tiny.err.find("Corrupt file, (Invalid file length)"));
  const std::string rec = dir_.file("small.xw3");
  ASSERT_EQ(0, tool("make " + rec + " --frames 3 --size 32x32").status);
  // Frame 4 and slider position 4 both lie past the end of a three-frame recording.
  EXPECT_EQ(2, tool("export " + rec + " 4 " + dir_.file("o.png")).status);
  EXPECT_EQ(2, tool("click " + rec + " 1 4").status);
  // An option where the file belongs is refused before anything is written; --help shows the usage.
  const ToolRun slip = tool("simulate --seed 3");
  EXPECT_EQ(1, slip.status);
  EXPECT_NE(std::string::npos, slip.err.find("not the option \"--seed\"")) << slip.err;
  // exists looks in the working directory, which shows the option was not taken as the output file
  // name and created there.
  EXPECT_FALSE(std::filesystem::exists("--seed"));
  const ToolRun help = tool("make --help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.err.find("usage: runora-xw3 COMMAND")) << help.err;
  EXPECT_FALSE(std::filesystem::exists("--help"));
}

}  // namespace
}  // namespace runora
