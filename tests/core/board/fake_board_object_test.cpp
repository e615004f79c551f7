// The fake board the start-switch tests play: events only once opened and attached, reads refused
// while detached, output writes kept in order.
#include "board/fake_board_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infra/failure.h"

namespace runora {
namespace {

TEST(FakeBoardObject, plays_attach_inputs_and_detach) {
  FakeBoardObject board;
  std::vector<std::string> events;
  board.set_event_handlers({[&] { events.push_back("attach"); }, [&] { events.push_back("detach"); },
                            [&](std::int32_t i, bool s) { events.push_back(std::to_string(i) + (s ? "+" : "-")); }});
  board.attach();  // not opened yet: no board to attach
  EXPECT_TRUE(events.empty());
  board.open(0);
  EXPECT_EQ(board.opened_with(), 0);
  board.change_input(2, true);  // nobody listening yet
  board.attach();
  board.change_input(2, true);  // no change
  board.change_input(3, true);
  EXPECT_TRUE(board.input_state(2));
  board.set_output_state(0, true);
  board.set_output_state(0, false);
  board.detach();
  board.change_input(3, false);
  EXPECT_EQ(events, (std::vector<std::string>{"attach", "3+", "detach"}));
  EXPECT_EQ(board.output_writes(), (std::vector<std::pair<std::int32_t, bool>>{{0, true}, {0, false}}));
  EXPECT_THROW(board.input_state(3), Failure);
}

TEST(FakeBoardObject, version_text_can_lack_one_of_the_expected_texts) {
  FakeBoardObject board;
  EXPECT_NE(board.library_version().find("Phidget COM Library 2.1.8"), std::string::npos);
  board.set_version("Phidget21 - Version 2.1.8");
  EXPECT_EQ(board.library_version(), "Phidget21 - Version 2.1.8");
}

}  // namespace
}  // namespace runora
