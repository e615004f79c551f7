// The race card document on any bytes: a load either refuses or gives a document whose every read
// answers (missing nodes read empty, out-of-range heats and boxes too), and a document written back
// and loaded again reads the same texts, so a save never changes what the race card says.
#include <cstdlib>
#include <string>

#include "event/event_document.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  fuzz::quiet_program();
  fuzz::InputReader input(data, size);
  const int heat = static_cast<int>(input.byte()) - 10;  // out of range at both ends as well
  const int box = static_cast<int>(input.byte() % 12) - 1;
  const std::string name = input.text(64);
  const std::string bytes(input.rest());

  EventDocument doc;
  if (!doc.load(bytes)) return 0;
  const std::string event = doc.Event_name();
  const std::string dog = doc.Reg_Dog_Name(heat, box);
  (void)doc.Get_day();
  (void)doc.Heat_Name(heat);
  (void)doc.Heat_Length(heat);
  (void)doc.Heat_time(heat);
  (void)doc.Has_heat(heat);

  EventDocument again;
  if (!again.load(doc.serialise())) std::abort();
  if (again.Event_name() != event || again.Reg_Dog_Name(heat, box) != dog) std::abort();

  // A write goes where its path says or fails as a missing element; either way the document stays
  // one that serialises and loads.
  try {
    again.Reg_Dog_Name(heat, box, name);
  } catch (const std::exception&) {
  }
  EventDocument third;
  if (!third.load(again.serialise())) std::abort();
  return 0;
}
