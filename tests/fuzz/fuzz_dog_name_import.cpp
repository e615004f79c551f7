// The dog-name import on any bytes: the plan names only heats 1 to 100 and boxes 1 to 8, never an
// empty name, stops at its fault, and holds no more names than the file has lines.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "event/dog_name_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ImportPlan plan = plan_dog_name_import(bytes);
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  if (plan.steps.size() > lines) std::abort();
  for (const ImportStep& step : plan.steps) {
    if (step.heat < 1 || step.heat > 100) std::abort();
    if (step.kind == ImportStep::Kind::Name && (step.box < 1 || step.box > 8 || step.name.empty())) std::abort();
  }
  if (plan.names() > kImport_max_names) std::abort();
  return 0;
}
