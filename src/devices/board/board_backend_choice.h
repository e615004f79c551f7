#pragma once
// Which backend stands for the board: the choice in the settings file (section "board", key
// "backend": "sim", "vendor" or "gpio"), or when none is made, the vendor's library if it is
// installed and a board attaches to it, else the track simulator.
#include <string>
#include <string_view>

#include "board/board_library.h"

namespace runora {

inline constexpr std::string_view kSimBackend = "sim";
inline constexpr std::string_view kVendorBackend = "vendor";
inline constexpr std::string_view kGpioBackend = "gpio";
// How long start-up waits for a board on the vendor's library before it settles for the simulator.
inline constexpr int kVendorProbeMs = 1000;

// Registers the vendor library and GPIO backends.
void add_device_backends(BoardLibrary& library);

// Chooses the backend in `library` as described above and returns its name. `probe` says whether
// a board attaches to the vendor's library (the real probe waits up to kVendorProbeMs).
std::string choose_board_backend(BoardLibrary& library);
std::string choose_board_backend(BoardLibrary& library, bool (*probe)());

// The words the control box shows for a backend: "Track simulator", "Phidget21 library",
// "GPIO lines"; the name itself for any other.
std::string board_backend_display_name(std::string_view name);
// The display name of the program's chosen backend.
std::string active_backend_name();

}  // namespace runora
