// What survives when the writer is cut off: a click or an append replayed with a cut at every 512
// bytes of what it writes, the header journal, frames past the count, damaged headers, stubs of a
// failed create, and read-only recordings.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "recording/header_journal.h"
#include "recording/write_cut.h"
#include "core/recording/recording_fixture.h"

namespace runora {
namespace {

using test::read_file;
using test::write_file;

constexpr std::int32_t kEarlierTime = 11111;  // box 1's result before the write under test
constexpr std::int32_t kClickTime = 22222;    // box 3's result the click sets
const SyntheticFrameFormat kFormat{96, 64, false};

class Durability : public test::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    skip_syncs(true);  // the cuts stand for kills, which syncs do not change
  }
  void TearDown() override {
    disarm_write_cut();
    skip_syncs(false);
    observe_recording_writes(nullptr);
    RecordingTest::TearDown();
  }

  // A recording of `frames` counted frames whose box 1 already has a result.
  std::string timed_recording(const std::string& name, int frames) {
    const std::string path = dir_.file(name);
    cls_VideoFile_handler h;
    initiate(h, path, kFormat);
    append_run(h, kFormat, frames);
    h.Runo_Heat_time(1, false, kEarlierTime);
    EXPECT_TRUE(h.Write_XML_Header());
    h.Close_File();
    return path;
  }

  void click_box_3(const std::string& path) {
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    h.Runo_Heat_time(3, false, kClickTime);
    h.Write_XML_Header();
  }

  // Appends frames 1..n of the heat window to a recording opened afresh, counting every 4.
  void append(const std::string& path, int n) {
    cls_VideoFile_handler h;
    h.File_name(path);
    h.Cropped_X(kFormat.width);
    h.Cropped_Y(kFormat.height);
    h.Count_Frames_Every(4, 1'000'000);
    h.Open_xw3_for_Append();
    for (int k = 1; k <= n; ++k)
      if (!h.Append_RGB_Frame(k)) break;  // as the heat road ends an append at the first failure
    h.Close_File();
  }

  // Opens as the operator would, answering the offer of frames past the count.
  std::unique_ptr<cls_VideoFile_handler> open_answering(const std::string& path, Answer offer) {
    prompter_->answers.clear();
    prompter_->answers.push_back(offer);
    auto h = std::make_unique<cls_VideoFile_handler>();
    if (!h->Open_File(path)) return nullptr;
    return h;
  }

  // A fresh file rather than a truncated one: the file system flushes a file rewritten after a
  // truncation on its close, and a replay of hundreds of cuts would wait for the disk each time.
  static void restore(const std::string& path, const std::string& bytes) {
    std::filesystem::remove(path);
    write_file(path, bytes);
  }

  std::int32_t sample_size_of(const std::string& path) {
    cls_VideoFile_handler h;
    EXPECT_TRUE(h.Open_File(path));
    return h.Header().RGB_Sample_Size();
  }
};

TEST_F(Durability, a_click_cut_off_at_any_512_bytes_leaves_the_old_results_or_the_new_ones) {
  const std::string path = timed_recording("click.xw3", 4);
  const std::string before = read_file(path);
  std::int64_t total = 0;
  observe_recording_writes([&](const WriteRecord& w) { total += w.size; });
  click_box_3(path);
  observe_recording_writes(nullptr);
  ASSERT_EQ(2 * 32016 + 24, total);  // the journal with the old block, then the new block in place

  for (std::int64_t cut = 0; cut <= total; cut += 512) {
    SCOPED_TRACE(cut);
    restore(path, before);
    arm_write_cut(cut);
    click_box_3(path);
    disarm_write_cut();
    cls_VideoFile_handler reader;
    ASSERT_TRUE(reader.Open_File(path));
    EXPECT_EQ(4, reader.Num_Frames());
    EXPECT_EQ(kEarlierTime, reader.Runo_Heat_time(1, false));
    // The old header until the journal is whole; then the old or the new one, never a mix (the
    // new one once its changed bytes are all in place); the new one once the write is done.
    const std::int32_t box_3 = reader.Runo_Heat_time(3, false);
    if (cut < 32040) {
      EXPECT_EQ(0, box_3);
    }
    if (cut >= total) {
      EXPECT_EQ(kClickTime, box_3);
    }
    EXPECT_TRUE(box_3 == 0 || box_3 == kClickTime) << box_3;
    EXPECT_FALSE(std::filesystem::exists(xw3::header_journal_path(path)));
  }
  // The full write once more: the journal is gone and the block holds the click.
  click_box_3(path);
  EXPECT_FALSE(std::filesystem::exists(xw3::header_journal_path(path)));
}

TEST_F(Durability, an_append_cut_off_at_any_512_bytes_keeps_every_result_and_every_whole_record) {
  const std::string path = timed_recording("append.xw3", 3);
  const std::string before = read_file(path);
  const std::int32_t sample_size = sample_size_of(path);
  g_Heat_frames().clear();
  add_synthetic_frames(g_Heat_frames(), kFormat, 8, 50, 5000, 36'000'000);

  // Where each record ends in the stream of everything the append writes.
  std::vector<std::int64_t> record_ends;
  std::int64_t total = 0;
  observe_recording_writes([&](const WriteRecord& w) {
    total += w.size;
    if (w.path == path && w.offset >= 32016 && w.size == sample_size) record_ends.push_back(total);
  });
  append(path, 8);
  observe_recording_writes(nullptr);
  ASSERT_EQ(8u, record_ends.size());
  ASSERT_GT(total, 8 * sample_size + 2 * 32016);  // the header counted the records during the run

  for (std::int64_t cut = 0; cut <= total; cut += 512) {
    SCOPED_TRACE(cut);
    restore(path, before);
    arm_write_cut(cut);
    append(path, 8);
    disarm_write_cut();
    const auto whole = static_cast<std::int32_t>(
        std::count_if(record_ends.begin(), record_ends.end(), [&](std::int64_t end) { return end <= cut; }));
    const auto reader = open_answering(path, Answer::Yes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(3 + whole, reader->Num_Frames());
    EXPECT_EQ(kEarlierTime, reader->Runo_Heat_time(1, false));
    EXPECT_FALSE(reader->Read_only());
    if (whole > 0) {
      reader->Read_RGB_sample(3 + whole, false);
      EXPECT_EQ(5000 + (whole - 1) * 20, reader->Timestamp_long());
    }
  }
  g_Heat_frames().clear();
}

TEST_F(Durability, the_count_follows_the_records_during_an_append) {
  struct Case {
    const char* name;
    std::int32_t records, milliseconds;
    std::int32_t counted_after_seven;
  };
  for (const Case c : {Case{"every 5 records", 5, 1'000'000, 5}, Case{"whenever more than 2 wait", 1000, 0, 6}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file(std::string("follow ") + c.name + ".xw3");
    cls_VideoFile_handler h;
    initiate(h, path, kFormat);
    g_Heat_frames().clear();
    add_synthetic_frames(g_Heat_frames(), kFormat, 9, 50, 1000, 36'000'000);
    h.Calculate_Compressed_Size(g_Heat_frames());
    h.Close_File();
    h.Count_Frames_Every(c.records, c.milliseconds);
    h.Open_xw3_for_Append();
    for (int k = 1; k <= 7; ++k) ASSERT_TRUE(h.Append_RGB_Frame(k));
    {  // what a crash now would leave: the count on the disk, the rest offered
      const auto reader = open_answering(path, Answer::No);
      ASSERT_TRUE(reader);
      EXPECT_EQ(c.counted_after_seven, reader->Num_Frames());
      EXPECT_EQ(7 - c.counted_after_seven, reader->Frames_Past_Count());
    }
    for (int k = 8; k <= 9; ++k) ASSERT_TRUE(h.Append_RGB_Frame(k));
    h.Close_File();
    EXPECT_EQ(9, h.Header().Frames_no());
    EXPECT_EQ(1, h.Header().Segments_no());  // one append run, however often it was counted
  }
  g_Heat_frames().clear();
}

class FramesPastCount : public Durability {
 protected:
  // 8 whole records of which the header counts 5, and half a ninth record behind them.
  void SetUp() override {
    Durability::SetUp();
    path = timed_recording("past.xw3", 8);
    {
      cls_VideoFile_handler h;
      ASSERT_TRUE(h.Open_File(path));
      h.Header().Frames_no(5);
      ASSERT_TRUE(h.Write_XML_Header());
    }
    sample_size = sample_size_of(path);
    std::string bytes = read_file(path);
    bytes += bytes.substr(32016, static_cast<std::size_t>(sample_size / 2));
    write_file(path, bytes);
    prompter_->shown.clear();
  }
  std::string path;
  std::int32_t sample_size = 0;
};

TEST_F(FramesPastCount, are_offered_and_the_recording_is_read_only_until_the_operator_adds_them) {
  const std::string before = read_file(path);
  {
    const auto h = open_answering(path, Answer::No);
    ASSERT_TRUE(h);
    EXPECT_NE(std::string::npos, prompter_->last_text().find("This recording counts 5 frames, but 3 more whole frames"));
    EXPECT_EQ(5, h->Num_Frames());
    EXPECT_EQ(3, h->Frames_Past_Count());
    EXPECT_TRUE(h->Read_only());
    EXPECT_FALSE(h->Write_XML_Header());
  }
  EXPECT_EQ(before, read_file(path));
  {
    const auto h = open_answering(path, Answer::Yes);
    ASSERT_TRUE(h);
    EXPECT_EQ(8, h->Num_Frames());
    EXPECT_EQ(0, h->Frames_Past_Count());
    EXPECT_FALSE(h->Read_only());
    h->Read_RGB_sample(8, false);
    EXPECT_EQ(1000 + 7 * 20, h->Timestamp_long());
  }
  prompter_->shown.clear();
  const auto again = open_answering(path, Answer::No);
  ASSERT_TRUE(again);
  EXPECT_EQ(8, again->Num_Frames());
  EXPECT_EQ(2, again->Header().Segments_no());
  EXPECT_EQ(kEarlierTime, again->Runo_Heat_time(1, false));
  EXPECT_TRUE(prompter_->shown.empty());
}

TEST_F(FramesPastCount, of_a_read_only_recording_are_shown_as_counted_without_a_question) {
  ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
  const auto h = open_answering(path, Answer::Yes);
  ASSERT_TRUE(h);
  EXPECT_TRUE(prompter_->shown.empty());
  EXPECT_EQ(5, h->Num_Frames());
  EXPECT_EQ(3, h->Frames_Past_Count());
  EXPECT_TRUE(h->Read_only());
}

TEST_F(FramesPastCount, are_counted_by_the_next_append_which_lands_behind_the_last_whole_record) {
  g_Heat_frames().clear();
  add_synthetic_frames(g_Heat_frames(), kFormat, 4, 50, 9000, 36'000'000);
  append(path, 4);
  g_Heat_frames().clear();
  EXPECT_EQ(32016u + 12u * static_cast<std::size_t>(sample_size), read_file(path).size());  // half record cut off
  const auto h = open_answering(path, Answer::No);
  ASSERT_TRUE(h);
  EXPECT_EQ(12, h->Num_Frames());
  EXPECT_EQ(0, h->Frames_Past_Count());
  h->Read_RGB_sample(8, false);
  EXPECT_EQ(1000 + 7 * 20, h->Timestamp_long());
  h->Read_RGB_sample(9, false);
  EXPECT_EQ(9000, h->Timestamp_long());
}

TEST_F(Durability, a_torn_header_of_a_read_only_recording_is_read_from_its_journal) {
  const std::string path = timed_recording("torn.xw3", 3);
  arm_write_cut(32040 + 1000);  // the journal whole, the new block cut after 1000 bytes
  click_box_3(path);
  disarm_write_cut();
  ASSERT_TRUE(std::filesystem::exists(xw3::header_journal_path(path)));
  const std::string torn = read_file(path);

  ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
  {
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    EXPECT_TRUE(h.Read_only());
    EXPECT_EQ(kEarlierTime, h.Runo_Heat_time(1, false));
    EXPECT_EQ(3, h.Num_Frames());
  }
  EXPECT_EQ(torn, read_file(path));
  EXPECT_TRUE(std::filesystem::exists(xw3::header_journal_path(path)));

  ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_EQ(kEarlierTime, h.Runo_Heat_time(1, false));
  EXPECT_FALSE(std::filesystem::exists(xw3::header_journal_path(path)));
  EXPECT_NE(torn, read_file(path));
}

TEST_F(Durability, a_damaged_header_is_said_so_and_its_frames_stay_reachable) {
  const std::string good = read_file(timed_recording("good.xw3", 4));
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    bool frames_reachable;
  };
  const Case cases[] = {
      {"text that is no XML", [](std::string& b) { std::fill_n(b.begin() + 300, 600, 'x'); }, true},
      {"text length above 32000", [](std::string& b) { test::put_le32(b, 8, 32001); }, true},
      {"negative text length", [](std::string& b) { test::put_le32(b, 8, -7); }, true},
      {"text that is no XML and no frames",
       [](std::string& b) {
         b.resize(32016);
         std::fill_n(b.begin() + 12, 600, '\0');
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    const std::string path = dir_.file("damaged.xw3");
    write_file(path, bytes);
    prompter_->shown.clear();
    cls_VideoFile_handler h;
    EXPECT_EQ(c.frames_reachable, h.Open_File(path));
    ASSERT_FALSE(prompter_->shown.empty());
    EXPECT_EQ(0u, prompter_->last_text().find("Corrupt file, (the recording's header is damaged)"));
    if (!c.frames_reachable) continue;
    EXPECT_TRUE(h.Header_Damaged());
    EXPECT_TRUE(h.Read_only());
    ASSERT_EQ(4, h.Num_Frames());
    EXPECT_EQ(96, h.Width());
    SurfacePictureBox box;
    h.Draw_RGB_frame(3, box);
    EXPECT_EQ(1040, h.Timestamp_long());
    EXPECT_NE((Bgr{255, 0, 0}), box.surface().pixel(2, 2));  // a decoded picture, not the replacement
    EXPECT_EQ(bytes, read_file(path));                        // nothing written
  }
}

TEST_F(Durability, a_create_that_fails_half_way_leaves_no_stub) {
  const std::string path = dir_.file("stub.xw3");
  rlimit saved{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  rlimit limited = saved;
  limited.rlim_cur = 16384;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
  cls_VideoFile_handler h;
  bool failed = false;
  try {
    initiate(h, path, kFormat);
  } catch (const std::exception&) {
    failed = true;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(h.File_open());
}

}  // namespace
}  // namespace runora
