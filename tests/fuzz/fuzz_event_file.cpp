// The race card document on any bytes: a load either refuses or gives a document whose every read
// answers (missing nodes read empty, out-of-range heats and boxes too); a saved document always
// loads again, and once saved (texts outside Latin-1 then stand as "?") a further save changes
// nothing the race card says.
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
  (void)doc.Event_name();
  (void)doc.Reg_Dog_Name(heat, box);
  (void)doc.Get_day();
  (void)doc.Heat_Name(heat);
  (void)doc.Heat_Length(heat);
  (void)doc.Heat_time(heat);
  (void)doc.Has_heat(heat);

  EventDocument saved;
  if (!saved.load(doc.serialise())) std::abort();
  EventDocument again;
  if (!again.load(saved.serialise())) std::abort();
  if (again.Event_name() != saved.Event_name() || again.Reg_Dog_Name(heat, box) != saved.Reg_Dog_Name(heat, box))
    std::abort();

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
