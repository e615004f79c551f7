// The dog-name import file on any bytes: the plan of steps the editor carries out. Every name goes
// to a heat of 1 to 100 and a box of 1 to 8 and is never empty; the text handed on is UTF-8.
#include <cstdlib>
#include <string>

#include "event/dog_name_import.h"
#include "fuzz_support.h"
#include "recording/latin1_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  fuzz::quiet_program();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = import_text_to_utf8(bytes);
  // Decoded text is well-formed UTF-8: nothing in it counts as a broken sequence.
  for (const std::string& c : characters_outside_latin1(text))
    if (c == "\xEF\xBF\xBD" && bytes.find("\xEF\xBF\xBD") == std::string_view::npos) std::abort();
  const ImportPlan plan = plan_dog_name_import(bytes);
  int names = 0;
  for (const ImportStep& step : plan.steps) {
    if (step.heat < 1 || step.heat > 100) std::abort();
    if (step.kind == ImportStep::Kind::Name) {
      ++names;
      if (step.box < 1 || step.box > 8 || step.name.empty()) std::abort();
    }
  }
  if (names != plan.names()) std::abort();
  return 0;
}
