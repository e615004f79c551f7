// GPIO board pieces that need no chip: edge records decoded from a pipe standing in for a line's
// event descriptor, the line lists of the settings file, and the backend choice.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "board/board_backend_choice.h"
#include "board/gpio_board_config.h"
#include "board/gpio_event_stream.h"
#include "infra/failure.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// Owns both ends of a pipe. A test writes raw bytes into the write end, and GpioEventStream reads
// the read end.
class Pipe {
 public:
  Pipe() {
    // Non-blocking, so a read with nothing waiting returns at once; the idle read in the first
    // test relies on this.
    EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0);
  }
  ~Pipe() {
    ::close(fds_[0]);
    // close_write_end sets the descriptor to -1, so it is not closed a second time here.
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  void write(const void* bytes, std::size_t size) {
    ASSERT_EQ(::write(fds_[1], bytes, size), static_cast<ssize_t>(size));
  }
  void close_write_end() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Lays out one gpioevent_data as raw bytes with the given time stamp and event id, in the form a
// line event descriptor delivers.
std::vector<std::uint8_t> record(std::uint64_t timestamp, std::uint32_t id) {
  gpioevent_data data{};
  data.timestamp = timestamp;
  data.id = id;
  std::vector<std::uint8_t> bytes(sizeof data);
  std::memcpy(bytes.data(), &data, sizeof data);
  return bytes;
}

TEST(GpioEventStream, decodes_rising_and_falling_edges_and_skips_unknown_records) {
  Pipe pipe;
  GpioEventStream stream(pipe.read_end());
  // Three records go in one write: rising, an id of 7 that is neither edge, and falling.
  std::vector<std::uint8_t> bytes = record(1000, GPIOEVENT_EVENT_RISING_EDGE);
  const std::vector<std::uint8_t> unknown = record(1500, 7);
  const std::vector<std::uint8_t> falling = record(2000, GPIOEVENT_EVENT_FALLING_EDGE);
  bytes.insert(bytes.end(), unknown.begin(), unknown.end());
  bytes.insert(bytes.end(), falling.begin(), falling.end());
  pipe.write(bytes.data(), bytes.size());

  const GpioEventStream::ReadResult result = stream.read_ready();
  ASSERT_EQ(result.edges.size(), 2u);
  EXPECT_EQ(result.edges[0].timestamp_ns, 1000u);
  EXPECT_TRUE(result.edges[0].rising);
  EXPECT_EQ(result.edges[1].timestamp_ns, 2000u);
  EXPECT_FALSE(result.edges[1].rising);
  // The unknown record yields no edge but is counted.
  EXPECT_EQ(stream.unknown_records(), 1u);
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(result.error, 0);

  // Nothing more to read is no end and no error.
  const GpioEventStream::ReadResult idle = stream.read_ready();
  EXPECT_TRUE(idle.edges.empty());
  EXPECT_FALSE(idle.ended);
  EXPECT_EQ(idle.error, 0);
}

TEST(GpioEventStream, a_record_split_across_reads_is_kept_until_whole) {
  Pipe pipe;
  GpioEventStream stream(pipe.read_end());
  const std::vector<std::uint8_t> bytes = record(42, GPIOEVENT_EVENT_FALLING_EDGE);
  // Only 5 bytes of the record arrive first; read_ready holds them until the rest comes, then
  // returns one whole edge.
  pipe.write(bytes.data(), 5);
  EXPECT_TRUE(stream.read_ready().edges.empty());
  pipe.write(bytes.data() + 5, bytes.size() - 5);
  const GpioEventStream::ReadResult result = stream.read_ready();
  ASSERT_EQ(result.edges.size(), 1u);
  EXPECT_EQ(result.edges[0].timestamp_ns, 42u);
  EXPECT_FALSE(result.edges[0].rising);
}

TEST(GpioEventStream, the_end_of_the_descriptor_means_the_line_is_gone) {
  Pipe pipe;
  GpioEventStream stream(pipe.read_end());
  const std::vector<std::uint8_t> bytes = record(7, GPIOEVENT_EVENT_RISING_EDGE);
  pipe.write(bytes.data(), bytes.size());
  // With the writer closed, the read hits end of file after the pending record.
  pipe.close_write_end();
  const GpioEventStream::ReadResult result = stream.read_ready();
  EXPECT_EQ(result.edges.size(), 1u) << "edges before the end still count";
  EXPECT_TRUE(result.ended);
}

TEST(GpioEventStream, a_chattering_line_cannot_hold_the_event_loop) {
  Pipe pipe;
  GpioEventStream stream(pipe.read_end());
  std::vector<std::uint8_t> many;
  // 1000 records wait at once. Each read_ready must return fewer than all of them, and at most 100
  // calls may drain the rest.
  for (int i = 0; i < 1000; ++i) {
    const std::vector<std::uint8_t> r = record(static_cast<std::uint64_t>(i), GPIOEVENT_EVENT_RISING_EDGE);
    many.insert(many.end(), r.begin(), r.end());
  }
  pipe.write(many.data(), many.size());
  std::size_t total = 0;
  std::size_t reads = 0;
  for (; reads < 100 && total < 1000; ++reads) {
    const std::size_t got = stream.read_ready().edges.size();
    EXPECT_LT(got, 1000u);
    total += got;
  }
  EXPECT_EQ(total, 1000u) << "the rest comes on the next wake-ups";
  EXPECT_GT(reads, 1u);
}

TEST(GpioLines, lists_of_line_offsets) {
  struct Case {
    const char* text;
    std::optional<std::vector<int>> expected;
  } const cases[] = {
      {"17,27,-,22", std::vector<int>{17, 27, -1, 22}},
      {" 5 , 6 ,-1", std::vector<int>{5, 6, -1}},
      {"", std::vector<int>{}},
      {"4,4", std::nullopt},         // one line for two inputs
      {"4,x", std::nullopt},
      {"4,,5", std::nullopt},
      {"70000", std::nullopt},
      {"-2", std::nullopt},
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", std::nullopt},  // more inputs than a board has
  };
  // "-" and -1 both mark an input with no line, and spaces around entries are skipped. Duplicates,
  // empty entries, text, -2 and 70000 are refused.
  for (const Case& c : cases) EXPECT_EQ(parse_gpio_lines(c.text), c.expected) << c.text;
  // -1 is written back as "-".
  EXPECT_EQ(gpio_lines_text({17, -1, 22}), "17,-,22");
}

// Points the settings path at a file in a temporary directory and restores the old path after each
// test.
class BoardSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = globals().ini_file_path;
    globals().ini_file_path = dir_.file("Runora_HDMI.ini");
  }
  void TearDown() override { globals().ini_file_path = saved_; }

  test::TempDir dir_;
  std::string saved_;
};

TEST_F(BoardSettings, gpio_configuration_from_the_settings_file) {
  std::string problem;
  // With no stored lines, reading fails and names the problem through the pointer passed in.
  EXPECT_FALSE(read_gpio_board_config(&problem));
  EXPECT_EQ(problem, "No GPIO lines are set up for the board inputs");

  // The board section holds the chip number, the input lines with one unused, the lamp line and
  // the active-low flag.
  write_setting("board", "gpio_chip", "1");
  write_setting("board", "gpio_lines", "5,6,-,13,19");
  write_setting("board", "gpio_lamp_line", "26");
  write_setting("board", "gpio_active_low", "1");
  const std::optional<GpioBoardConfig> config = read_gpio_board_config(&problem);
  ASSERT_TRUE(config) << problem;
  EXPECT_EQ(config->chip, 1u);
  EXPECT_EQ(config->input_lines, (std::vector<int>{5, 6, -1, 13, 19}));
  EXPECT_EQ(config->lamp_line, 26);
  EXPECT_TRUE(config->active_low);

  // A lamp line equal to an input line is refused.
  write_setting("board", "gpio_lamp_line", "13");
  EXPECT_FALSE(read_gpio_board_config(&problem));
  EXPECT_EQ(problem, "GPIO line 13 cannot be both an input and the lamp");
  // With the lamp cleared, the failure reported next is the non-numeric chip.
  write_setting("board", "gpio_lamp_line", "");
  write_setting("board", "gpio_chip", "chip0");
  EXPECT_FALSE(read_gpio_board_config(&problem));
  EXPECT_EQ(problem, "GPIO chip \"chip0\" is not a chip number");
}

TEST_F(BoardSettings, the_stored_backend_wins_else_the_vendor_board_if_one_attaches) {
  BoardLibrary library;
  add_device_backends(library);
  // With nothing stored, the probe decides: vendor if a board attaches, else sim. The library
  // records the choice.
  EXPECT_EQ(choose_board_backend(library, [] { return false; }), "sim");
  EXPECT_EQ(choose_board_backend(library, [] { return true; }), "vendor");
  EXPECT_EQ(library.chosen(), "vendor");
  // A stored backend wins over the probe's result, and an unknown stored name counts as none.
  write_setting("board", "backend", "gpio");
  EXPECT_EQ(choose_board_backend(library, [] { return true; }), "gpio");
  EXPECT_EQ(board_backend_display_name(library.chosen()), "GPIO lines");
  write_setting("board", "backend", "sim");
  EXPECT_EQ(choose_board_backend(library, [] { return true; }), "sim");
  write_setting("board", "backend", "serial port");
  EXPECT_EQ(choose_board_backend(library, [] { return false; }), "sim") << "an unknown name counts as no choice";

  // A GPIO choice without lines cannot create a board: the start-up check reports no drivers.
  library.choose("gpio");
  // The expected Failure carries kCannotCreateObject.
  try {
    library.create_board_object();
    FAIL() << "no lines, no board";
  } catch (const Failure& e) {
    EXPECT_EQ(e.number(), BoardLibrary::kCannotCreateObject);
  }
}

}  // namespace
}  // namespace runora
