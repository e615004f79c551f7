/*
 * Turns the four stored texts of the results_out section into settings. Each text is read on its
 * own; a text that does not parse, or lies out of range, leaves that field at the default set in
 * ResultsOutSettings.
 */
#include "results_out/results_out_settings.h"

#include <optional>

#include "infra/settings_store.h"
#include "infra/whole_number.h"

namespace runora {
namespace {

std::optional<long long> whole(const std::string& text) { return parse_whole_number<long long>(text, {}).if_ok(); }

}  // namespace

ResultsOutSettings results_out_settings_from_texts(const std::string& results_file, const std::string& board,
                                                   const std::string& address, const std::string& port) {
  ResultsOutSettings s;
  // Any whole number other than zero switches it on, so "2" counts as on and "0" as off.
  if (const auto v = whole(results_file)) s.write_results_files = *v != 0;
  if (const auto v = whole(board)) s.board = *v != 0;
  if (!address.empty() && address != "N/A") s.board_address = address;
  // A port outside 1 to 65535, such as 0 or 70000, keeps 8470.
  if (const auto v = whole(port); v && *v >= 1 && *v <= 65535) s.board_port = static_cast<std::int32_t>(*v);
  return s;
}

ResultsOutSettings read_results_out_settings() {
  // The fallback texts parse to the same values as the struct's defaults.
  return results_out_settings_from_texts(read_setting(kResultsOutSection, "results_file", "1"),
                                         read_setting(kResultsOutSection, "board", "0"),
                                         read_setting(kResultsOutSection, "board_address", "127.0.0.1"),
                                         read_setting(kResultsOutSection, "board_port", "8470"));
}

}  // namespace runora
