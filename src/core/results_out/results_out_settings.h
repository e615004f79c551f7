#pragma once
// The settings of results for other systems (section "results_out"): the results file beside
// every recording (on unless switched off) and the live results board (off unless switched on,
// 127.0.0.1:8470 unless set).
#include <cstdint>
#include <string>

namespace runora {

inline constexpr const char* kResultsOutSection = "results_out";

struct ResultsOutSettings {
  bool write_results_files = true;           // "results_file"
  bool board = false;                        // "board"
  std::string board_address = "127.0.0.1";   // "board_address"
  std::int32_t board_port = 8470;            // "board_port", 1 to 65535
};

// Reads the section; a value that is not understood gives the default of its key.
ResultsOutSettings read_results_out_settings();

// The parsing rule on texts already read ("N/A" for a key not set).
ResultsOutSettings results_out_settings_from_texts(const std::string& results_file, const std::string& board,
                                                   const std::string& address, const std::string& port);

}  // namespace runora
