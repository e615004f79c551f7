#pragma once
// How the operator reaches the maker's support: used by the error report's "Send mail" and
// "Print report". Set these for the installation that ships.
#include <array>
#include <string_view>

namespace runora {

inline constexpr std::string_view kSupportMailAddress = "support@runora.example";

inline constexpr std::array<std::string_view, 3> kSupportPostalAddress = {
    "Runora Support", "1 Example Street", "00000 Example Town"};

inline constexpr std::array<std::string_view, 1> kSupportTelephone = {"+00 000 000 0000"};

}  // namespace runora
