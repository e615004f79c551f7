#pragma once
// Read_Ini_Value / Write_Ini_Value: the one settings file of the program (see infra/ini_file.h for
// the format rules). Every caller passes globals().ini_file_path as the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace runora {

// The stored text; an empty stored text gives `default_value`, an empty default gives "N/A".
std::string Read_Ini_Value(std::string_view section, std::string_view key, std::string_view file,
                           std::string_view default_value);

// 1 on success; otherwise the failure message has been shown and 0 is returned.
std::int16_t Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                             std::string_view file);

// Shorthands on the program's settings file.
std::string read_setting(std::string_view section, std::string_view key, std::string_view default_value);
std::int16_t write_setting(std::string_view section, std::string_view key, std::string_view value);

}  // namespace runora
