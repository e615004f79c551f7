// The vendor board object against a stub library of our own with the same C functions, whose events
// come from threads of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QThread>

#include "board/board_library.h"
#include "board/vendor_board.h"
#include "support/core_app.h"
#include "infra/failure.h"

namespace runora {
namespace {

// Pointers to the stub library's stub_* functions, looked up by name in the loaded module, through
// which a test plays the board: plug, toggle inputs, unplug, and wait for the library's threads.
struct StubControls {
  int (*opened_with)() = nullptr;
  int (*deleted_count)() = nullptr;
  void (*plug)(int serial, const int* inputs) = nullptr;
  void (*flip)(int index, int count, int detach_after) = nullptr;
  void (*unplug)() = nullptr;
  void (*settle)() = nullptr;
};

// Looks up a C symbol and casts it to the slot's pointer type. A fatal ASSERT inside a helper only
// returns from the helper, but the missing name still fails the test.
template <class F>
void bind(void* module, const char* name, F& slot) {
  slot = reinterpret_cast<F>(dlsym(module, name));
  ASSERT_NE(slot, nullptr) << name;
}

// One recorded handler call. on_ui_thread tells whether the call ran on the application's thread,
// because the stub raises its callbacks on threads of its own.
struct Event {
  std::string what;  // "attach", "detach" or "input"
  std::int32_t index = -1;
  bool state = false;
  bool on_ui_thread = false;
};

class VendorBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::core_app();
    // Loads the stub through the same loader the program uses. available() is false when the file
    // or one of its functions is missing, and problem() says which.
    library_ = Phidget21Library::load(RUNORA_STUB_PHIDGET21);
    ASSERT_TRUE(library_->available()) << library_->problem();
    // The same module the loader already holds: the stub's own controls.
    void* module = dlopen(RUNORA_STUB_PHIDGET21, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    bind(module, "stub_opened_with", stub_.opened_with);
    bind(module, "stub_deleted_count", stub_.deleted_count);
    bind(module, "stub_plug", stub_.plug);
    bind(module, "stub_flip", stub_.flip);
    bind(module, "stub_unplug", stub_.unplug);
    bind(module, "stub_settle", stub_.settle);
    dlclose(module);  // drops only the reference taken here
    board_ = std::make_unique<VendorBoard>(library_);
    board_->set_event_handlers({[this] { record("attach"); }, [this] { record("detach"); },
                                [this](std::int32_t i, bool s) { record("input", i, s); }});
  }

  // Compares the running thread with qApp's thread, which shows whether a library callback was
  // moved onto the UI thread before the handler ran.
  void record(std::string what, std::int32_t index = -1, bool state = false) {
    events_.push_back({std::move(what), index, state, QThread::currentThread() == qApp->thread()});
  }

  // Waits for the library's threads, then lets the queued calls run.
  void deliver() {
    // The stub's settle joins every event thread, including ones spawned meanwhile. Each callback
    // has therefore queued its call before processEvents runs them.
    stub_.settle();
    QCoreApplication::processEvents();
  }

  // The stub copies exactly eight input states, so the vector is padded with zeros, or cut, to
  // eight before its data is passed.
  void plug(int serial, std::vector<int> inputs) {
    inputs.resize(8);
    stub_.plug(serial, inputs.data());
    deliver();
  }

  std::shared_ptr<const Phidget21Library> library_;
  StubControls stub_;
  std::unique_ptr<VendorBoard> board_;
  std::vector<Event> events_;
};

// The per-input reports the library sends right after attach set the starting states without
// raising input changes. Only "attach" is recorded, and reads return the plugged states.
TEST_F(VendorBoardTest, attach_takes_the_following_burst_as_the_starting_state) {
  board_->open(0);
  // The board object passes open(0) to the library as -1, which the stub records as the serial it
  // was opened with.
  EXPECT_EQ(stub_.opened_with(), -1) << "0 asks the library for any board";
  EXPECT_FALSE(board_->is_attached());
  EXPECT_THROW(board_->serial_number(), Failure);

  plug(4242, {1, 0, 1, 0, 0, 0, 0, 1});
  ASSERT_EQ(events_.size(), 1u) << "the burst raises no input changes";
  EXPECT_EQ(events_[0].what, "attach");
  EXPECT_TRUE(events_[0].on_ui_thread);
  EXPECT_TRUE(board_->is_attached());
  EXPECT_EQ(board_->serial_number(), 4242);
  EXPECT_EQ(board_->device_name(), "Stub InterfaceKit 8/8/8");
  EXPECT_EQ(board_->label(), "Finish");
  EXPECT_EQ(board_->input_count(), 8);
  const bool expected[] = {true, false, true, false, false, false, false, true};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(board_->input_state(i), expected[i]) << "input " << i;

  const std::string version = board_->library_version();
  EXPECT_NE(version.find("Phidget COM Library 2.1.8"), std::string::npos);
  EXPECT_NE(version.find("Phidget21 - Version 2.1.8 - Built stub"), std::string::npos);
}

// Five toggles of input 3 starting from off give on, off, on, off, on. So even-numbered changes
// are on, the last leaves the input on, and all arrive in order on the UI thread.
TEST_F(VendorBoardTest, changes_from_the_library_thread_arrive_in_order_on_the_ui_thread) {
  board_->open(77);
  EXPECT_EQ(stub_.opened_with(), 77);
  plug(77, {0, 0, 0, 0, 0, 0, 0, 0});
  events_.clear();
  stub_.flip(3, 5, 0);
  deliver();
  ASSERT_EQ(events_.size(), 5u);
  for (std::size_t i = 0; i < events_.size(); ++i) {
    EXPECT_EQ(events_[i].what, "input");
    EXPECT_EQ(events_[i].index, 3);
    EXPECT_EQ(events_[i].state, i % 2 == 0) << "change " << i;
    EXPECT_TRUE(events_[i].on_ui_thread);
  }
  EXPECT_TRUE(board_->input_state(3));

  board_->set_output_state(0, true);
  EXPECT_TRUE(board_->output_state(0));
  board_->set_output_state(0, false);
  EXPECT_FALSE(board_->output_state(0));
  try {
    board_->set_output_state(8, true);
    FAIL() << "output 8 does not exist";
  } catch (const Failure& e) {
    EXPECT_EQ(e.number(), failure_number::out_of_range);
  }
}

// One stub thread sends up to 3000 changes while a second detaches once 200 have been sent. The
// log must end with the detach and hold nothing but inputs before it.
TEST_F(VendorBoardTest, a_detach_while_changes_are_in_flight_ends_them_and_a_replug_starts_afresh) {
  board_->open(0);
  plug(1, {0, 0, 0, 0, 0, 0, 0, 0});
  events_.clear();
  stub_.flip(2, 3000, 200);
  deliver();
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back().what, "detach") << "nothing is raised after the detach";
  // The detach thread waits until 200 changes have been sent, so at least 200 inputs precede the
  // detach: 201 entries or more.
  EXPECT_GE(events_.size(), 201u);
  for (std::size_t i = 0; i + 1 < events_.size(); ++i) ASSERT_EQ(events_[i].what, "input") << i;
  EXPECT_FALSE(board_->is_attached());
  try {
    board_->input_state(2);
    FAIL() << "a detached board has no inputs to read";
  } catch (const Failure& e) {
    EXPECT_EQ(e.number(), failure_number::io_error);
  }

  events_.clear();
  // On replug, the new burst makes input 2 on the starting state and raises only the attach.
  plug(1, {0, 0, 1, 0, 0, 0, 0, 0});
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].what, "attach");
  EXPECT_TRUE(board_->input_state(2));
}

// Resetting the board while a stub thread still sends 5000 changes deletes the library object: the
// stub's delete count rises by one. Calls already queued are discarded, so processEvents records
// nothing.
TEST_F(VendorBoardTest, a_board_object_destroyed_while_events_are_in_flight_receives_none) {
  board_->open(0);
  plug(1, {0, 0, 0, 0, 0, 0, 0, 0});
  events_.clear();
  const int deleted_before = stub_.deleted_count();
  stub_.flip(4, 5000, 0);
  board_.reset();  // closes the library's object while its thread still sends changes
  EXPECT_EQ(stub_.deleted_count(), deleted_before + 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(events_.empty());
}

// A library without setOutputState loads but is unavailable, and problem() names the missing
// function. Building a board from it throws kCannotCreateObject carrying the same text as
// problem().
TEST(VendorBoardLibrary, a_library_lacking_a_function_is_unavailable_with_the_reason) {
  const auto library = Phidget21Library::load(RUNORA_STUB_PHIDGET21_WITHOUT_SET_OUTPUT);
  EXPECT_FALSE(library->available());
  EXPECT_EQ(library->problem(), std::string(RUNORA_STUB_PHIDGET21_WITHOUT_SET_OUTPUT) +
                                    " lacks CPhidgetInterfaceKit_setOutputState; the board library cannot be used");
  try {
    VendorBoard board(library);
    FAIL() << "no board object from an unusable library";
  } catch (const Failure& e) {
    EXPECT_EQ(e.number(), BoardLibrary::kCannotCreateObject);
    EXPECT_EQ(e.description(), library->problem());
  }
}

// A missing file gives a problem text that starts with the path and "is not installed (". Loading
// the same path again returns the very same shared object.
TEST(VendorBoardLibrary, a_library_that_is_not_installed_says_so) {
  const auto library = Phidget21Library::load("/nonexistent/libphidget21.so.0");
  EXPECT_FALSE(library->available());
  EXPECT_EQ(library->problem().rfind("/nonexistent/libphidget21.so.0 is not installed (", 0), 0u) << library->problem();
  EXPECT_EQ(Phidget21Library::load("/nonexistent/libphidget21.so.0"), library) << "loaded once per process";
}

}  // namespace
}  // namespace runora
