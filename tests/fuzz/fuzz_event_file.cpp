// The race card (event file) on any bytes: the bounded load from a file, every read of the editor,
// and a write-read round trip. A card this program saved must load back, and saving it again must
// give the same bytes (the first save may normalise a card another tool wrote); a name written into
// it must read back the same after the save.
#include <cstdlib>
#include <string>

#include "event/event_document.h"
#include "event/event_file.h"
#include "fuzz_support.h"
#include "recording/latin1_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  fuzz::quiet_program();
  fuzz::InputReader input(data, size);
  const int heat = input.byte() % 102;
  const int box = input.byte() % 10;
  // Names reach the card as UTF-8 (the editor's fields, the import's decoded text).
  const std::string name = latin1_to_utf8(input.text(40));
  const std::string path = fuzz::scratch_path("card.xml");
  fuzz::write_bytes(path, input.rest());

  EventDocument card;
  (void)Validate_XML_file(path);
  if (load_event_file(path, card) != EventFileCheck::Valid) {
    if (!card.empty()) std::abort();  // a refused file leaves nothing to show or write back
    return 0;
  }
  (void)card.Event_name();
  (void)card.Get_day();
  for (int h = 0; h <= 101; h += 1 + h / 10) {
    (void)card.Heat_Name(h);
    (void)card.Heat_Length(h);
    (void)card.Heat_time(h);
    (void)card.Has_heat(h);
    for (int b = 0; b <= 9; ++b) (void)card.Reg_Dog_Name(h, b);
  }

  EventDocument again;
  if (!again.load(card.serialise())) std::abort();  // a saved card loads
  const std::string saved = again.serialise();
  EventDocument third;
  if (!third.load(saved) || third.serialise() != saved) std::abort();  // and then saves as itself

  try {
    card.Reg_Dog_Name(heat, box, name);
  } catch (const std::exception&) {
    return 0;  // no such heat or box in this card: refused, its documented way
  }
  const std::string shown = card.Reg_Dog_Name(heat, box);
  EventDocument reread;
  if (!reread.load(card.serialise()) || reread.Reg_Dog_Name(heat, box) != shown) std::abort();
  return 0;
}
