// The board layer over the track simulator: events arrive through the event queue in the order the
// contacts moved, attach comes after open, and reads need an attached board.
#include "board/sim_board.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "board/board_library.h"
#include "support/core_app.h"
#include "infra/error_handler.h"
#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

// Each test gets a fresh simulator built with seed 12 and board serial 4711, a board object over
// it, and a log of handler calls as strings, so a test can compare the whole sequence of events in
// one expectation.
class SimBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::core_app();
    // The board and simulator read time from this installed test clock, so a test moves the race
    // by setting clock_.mill. TearDown removes it so no later test reads a clock that belonged to
    // a destroyed fixture.
    install_test_clock(&clock_);
    // The handlers are, in order, attach, detach and input change. Each appends one line such as
    // "attach serial 4711" or "input 2 on".
    board_.set_event_handlers({
        [this] { events_.push_back("attach serial " + std::to_string(board_.serial_number())); },
        [this] { events_.push_back("detach"); },
        [this](std::int32_t index, bool state) {
          events_.push_back("input " + std::to_string(index) + (state ? " on" : " off"));
        },
    });
  }
  void TearDown() override { install_test_clock(nullptr); }

  // Lets the queued board events run, as the user-interface thread does between window events.
  void run_events() { QCoreApplication::processEvents(); }
  // Opens for any serial (0), lets the queued attach run, then clears the log so a test's own
  // expectations start after "attach serial 4711".
  void open_and_attach() {
    board_.open(0);
    run_events();
    events_.clear();
  }

  TestClock clock_{2'000'000, 0};
  // The serial must be 4711 to match the attach text and the open(4711) the tests expect. Opening
  // with any other nonzero serial leaves the board detached.
  TrackSimulator track_{TrackSettings{.seed = 12, .board_serial = 4711}};
  // Declared after track_, so it is built on a constructed simulator and destroyed before it.
  SimBoard board_{track_};
  std::vector<std::string> events_;
};

// The version text must start with kBoardLibraryVersionTexts, contain both library texts, and then
// add text of its own that mentions the simulator.
TEST_F(SimBoardTest, version_text_holds_both_expected_texts_then_its_own) {
  const std::string v = board_.library_version();
  EXPECT_NE(v.find("Phidget COM Library 2.1.8"), std::string::npos);
  EXPECT_NE(v.find("Phidget21 - Version 2.1.8"), std::string::npos);
  // rfind starting at position 0 can only match at the very start, so this checks a prefix.
  EXPECT_EQ(v.rfind(std::string(kBoardLibraryVersionTexts), 0), 0u);
  EXPECT_GT(v.size(), kBoardLibraryVersionTexts.size());
  EXPECT_NE(v.find("simulator"), std::string::npos);
}

// open() only queues the attach. Handlers run and is_attached() turns true only when the event
// loop runs, so code that reads right after open() must first let events run.
TEST_F(SimBoardTest, attaches_after_open_through_the_event_queue) {
  EXPECT_FALSE(board_.is_attached());
  board_.open(0);
  EXPECT_TRUE(events_.empty()) << "never raised inside open";
  EXPECT_FALSE(board_.is_attached());
  run_events();
  EXPECT_EQ(events_, std::vector<std::string>{"attach serial 4711"});
  EXPECT_TRUE(board_.is_attached());
  EXPECT_FALSE(board_.device_name().empty());
  EXPECT_EQ(board_.label(), "Track");
  EXPECT_EQ(board_.input_count(), 8);
  EXPECT_EQ(board_.output_count(), 8);
}

// Serial 1234 is not the simulator's 4711, so nothing attaches. A later open() with the matching
// serial still attaches, so a failed open leaves the object usable.
TEST_F(SimBoardTest, a_board_with_another_serial_never_attaches) {
  board_.open(1234);
  run_events();
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(board_.is_attached());
  board_.open(4711);
  run_events();
  EXPECT_TRUE(board_.is_attached());
}

// Four contact moves made before the queue runs arrive afterwards in the same order.
// start_switch(true) shows up as input 2. The remote contact turned on and then off gives two
// separate events, not one merged change.
TEST_F(SimBoardTest, input_changes_arrive_later_and_in_the_order_made) {
  open_and_attach();
  track_.set_input(TrackSimulator::kArmingSwitch, true);
  track_.set_input(TrackSimulator::kRemoteContact, true);
  track_.start_switch(true);
  track_.set_input(TrackSimulator::kRemoteContact, false);
  EXPECT_TRUE(events_.empty()) << "not inside the call that moved the contact";
  run_events();
  EXPECT_EQ(events_, (std::vector<std::string>{"input 1 on", "input 0 on", "input 2 on", "input 0 off"}));
  EXPECT_TRUE(board_.input_state(1));
  EXPECT_FALSE(board_.input_state(0));
}

// After the start, input 3 closes at capture_close_ms and opens at capture_open_ms measured from
// the start time. The clock is moved to each point, and poll() turns the race's position into
// queued events.
TEST_F(SimBoardTest, the_race_drives_the_capture_contact) {
  open_and_attach();
  track_.start_switch(true);
  const std::int32_t start = clock_.mill;
  run_events();
  clock_.mill = mill_add(start, track_.capture_close_ms());
  board_.poll();
  run_events();
  EXPECT_TRUE(board_.input_state(3));
  clock_.mill = mill_add(start, track_.capture_open_ms());
  // input_state() reads the simulator at the present clock, so it already reports open before
  // poll() has queued the "input 3 off" event.
  EXPECT_FALSE(board_.input_state(3)) << "a read sees the contact where the race has it now";
  board_.poll();
  run_events();
  EXPECT_EQ(events_, (std::vector<std::string>{"input 2 on", "input 3 on", "input 3 off"}));
}

// Output 0 drives the track's lamp output and reads back its state. Index 8 (past the eight
// outputs) or a negative index throws Failure, and the -1 read gives out_of_range.
TEST_F(SimBoardTest, lamp_output_reaches_the_track) {
  open_and_attach();
  board_.set_output_state(0, true);
  EXPECT_TRUE(track_.output(TrackSimulator::kLampOutput));
  EXPECT_TRUE(board_.output_state(0));
  board_.set_output_state(0, false);
  EXPECT_FALSE(track_.output(TrackSimulator::kLampOutput));
  EXPECT_THROW(board_.set_output_state(8, true), Failure);
  try {
    board_.input_state(-1);
    ADD_FAILURE() << "no input -1";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), failure_number::out_of_range);
  }
}

// Once the board is pulled out, every read and write throws io_error and input moves are not
// reported. Reconnecting raises a fresh attach, after which reads show the state reached
// meanwhile: input 2 is on from the start switch.
TEST_F(SimBoardTest, pulled_out_board_detaches_and_goes_quiet) {
  open_and_attach();
  track_.set_board_connected(false);
  run_events();
  EXPECT_EQ(events_, std::vector<std::string>{"detach"});
  EXPECT_FALSE(board_.is_attached());
  // The unary + turns each captureless lambda into a plain function pointer, so all three share
  // one type in the initializer list.
  for (auto read : {+[](SimBoard& b) { b.serial_number(); }, +[](SimBoard& b) { b.input_state(0); },
                    +[](SimBoard& b) { b.set_output_state(0, true); }}) {
    try {
      read(board_);
      ADD_FAILURE() << "read of a detached board";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), failure_number::io_error);
    }
  }
  track_.start_switch(true);
  run_events();
  EXPECT_EQ(events_.size(), 1u) << "a detached board reports no inputs";
  track_.set_board_connected(true);
  run_events();
  EXPECT_EQ(events_.back(), "attach serial 4711");
  EXPECT_TRUE(board_.input_state(2));
}

// An unplug before the queued attach is delivered cancels it. Neither attach nor detach reaches
// the handlers, and the board ends detached.
TEST_F(SimBoardTest, plug_and_unplug_before_the_queue_runs_ends_detached) {
  board_.open(0);
  track_.set_board_connected(false);
  run_events();
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(board_.is_attached());
}

// A Failure thrown by an input handler is caught around the queued call and passed to the error
// report sink with its number and a location naming the handler, rather than escaping
// processEvents.
TEST_F(SimBoardTest, a_failing_handler_goes_to_the_error_handler_not_the_event_loop) {
  std::vector<FailureRecord> reports;
  ErrorReportSink previous = install_error_report_sink([&](const FailureRecord& r) { reports.push_back(r); });
  open_and_attach();
  board_.set_event_handlers({nullptr, nullptr, [](std::int32_t, bool) { throw Failure(6, "Overflow"); }});
  track_.start_switch(true);
  EXPECT_NO_THROW(run_events());
  // The previous sink is put back before the ASSERT below, because a failing ASSERT returns at
  // once and would otherwise leave installed a lambda that captures this test's local vector.
  install_error_report_sink(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, 6);
  EXPECT_EQ(reports[0].location, "OnInputChange of Class Module BoardObject");
}

TEST_F(SimBoardTest, closing_the_board_object_drops_its_queued_events) {
  auto board = std::make_unique<SimBoard>(track_);
  int calls = 0;
  // Attach and input both count into the same variable, so any input change delivered after
  // reset() would push calls above 1.
  board->set_event_handlers({[&] { ++calls; }, nullptr, [&](std::int32_t, bool) { ++calls; }});
  board->open(0);
  run_events();
  track_.start_switch(true);  // queued, not yet delivered
  board.reset();
  run_events();
  EXPECT_EQ(calls, 1) << "only the attach, handled before the board object went";
}

// With no backend chosen, board_library() makes a simulator board, and its version text still
// carries the library text.
TEST(BoardLibrary, creates_the_simulator_board_by_default) {
  test::core_app();
  auto board = board_library().create_board_object();
  ASSERT_NE(board, nullptr);
  EXPECT_NE(board->library_version().find("Phidget21 - Version 2.1.8"), std::string::npos);
}

// A fresh BoardLibrary holds only the backends added to it. "sim" is unknown here, and "gpio"
// reports itself unusable, so both fail with kCannotCreateObject.
TEST(BoardLibrary, a_backend_that_is_missing_or_cannot_work_here_fails_like_a_missing_library) {
  BoardLibrary library;
  library.add_backend({"gpio", [] { return false; }, [] { return std::unique_ptr<BoardObject>(); }});
  for (const char* name : {"sim", "gpio"}) {
    library.choose(name);
    try {
      library.create_board_object();
      ADD_FAILURE() << name;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), BoardLibrary::kCannotCreateObject) << name;
    }
  }
  // Adding under an existing name replaces the entry, so only one name is listed. This backend is
  // usable but its factory returns null, which create_board_object() also reports as a Failure.
  library.add_backend({"gpio", [] { return true; }, [] { return std::unique_ptr<BoardObject>(); }});
  EXPECT_EQ(library.backend_names(), std::vector<std::string>{"gpio"}) << "same name replaces";
  EXPECT_THROW(library.create_board_object(), Failure) << "a backend that makes no object";
}

}  // namespace
}  // namespace runora
