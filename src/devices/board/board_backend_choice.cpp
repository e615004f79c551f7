/*
 * Registers the vendor-library and GPIO backends with a board library and picks the backend the
 * program uses. A backend named in the settings wins; otherwise a probe of the vendor library
 * decides between it and the simulator. The control box's wording for each backend name is also
 * derived here.
 */
#include "board/board_backend_choice.h"

#include "board/gpio_board.h"
#include "board/gpio_board_config.h"
#include "board/phidget21_library.h"
#include "board/vendor_board.h"
#include "infra/failure.h"
#include "infra/settings_store.h"

namespace runora {
namespace {

bool vendor_board_attaches() { return Phidget21Library::load()->board_attaches(kVendorProbeMs); }

}  // namespace

void add_device_backends(BoardLibrary& library) {
  library.add_backend({std::string(kVendorBackend), [] { return Phidget21Library::load()->available(); },
                       [] { return std::unique_ptr<BoardObject>(std::make_unique<VendorBoard>(Phidget21Library::load())); }});
  // GPIO counts as available whenever the settings parse. Creation reads them again and turns the
  // parse problem into Failure 429, so settings that stopped parsing between the two reads surface
  // as that failure.
  library.add_backend({std::string(kGpioBackend), [] { return read_gpio_board_config().has_value(); },
                       []() -> std::unique_ptr<BoardObject> {
                         std::string problem;
                         std::optional<GpioBoardConfig> config = read_gpio_board_config(&problem);
                         if (!config) throw Failure(BoardLibrary::kCannotCreateObject, problem);
                         return std::make_unique<GpioBoard>(std::move(*config));
                       }});
}

std::string choose_board_backend(BoardLibrary& library) { return choose_board_backend(library, vendor_board_attaches); }

std::string choose_board_backend(BoardLibrary& library, bool (*probe)()) {
  const std::string stored = read_setting("board", "backend", "");
  // Only the three known names are taken from the settings; any other stored text, an empty one
  // included, falls through to the probe.
  for (const std::string_view name : {kSimBackend, kVendorBackend, kGpioBackend}) {
    if (stored == name) {
      library.choose(stored);
      return stored;
    }
  }
  // A null probe is never called and leads to the simulator. GPIO is never picked here without the
  // setting naming it.
  const std::string chosen(probe && probe() ? kVendorBackend : kSimBackend);
  library.choose(chosen);
  return chosen;
}

std::string board_backend_display_name(std::string_view name) {
  if (name == kSimBackend) return "Track simulator";
  if (name == kVendorBackend) return "Phidget21 library";
  if (name == kGpioBackend) return "GPIO lines";
  return std::string(name);
}

// Shows the name stored in the program-wide library, "sim" until something else is chosen.
std::string active_backend_name() { return board_backend_display_name(board_library().chosen()); }

}  // namespace runora
