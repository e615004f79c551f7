#pragma once
// Read_Ini_Value / Write_Ini_Value: the one settings file of the program (see infra/ini_file.h for
// the format rules). Every caller passes globals().ini_file_path as the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace runora {

// The stored text (at most 511 characters). An empty stored text (file, section or key absent,
// or an empty value) gives `default_value`; an empty default gives "N/A", which callers test for
// "not set". An empty `file` shows "Ini_file_path is empty!" and returns empty text.
std::string Read_Ini_Value(std::string_view section, std::string_view key, std::string_view file,
                           std::string_view default_value);

// 1 on success. On failure the critical " DAV Error" message ("Writing to INI file failed! ...")
// has been shown and 0 is returned; the caller goes on with the value it holds in memory.
std::int16_t Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                             std::string_view file);

// Shorthands on the program's settings file, globals().ini_file_path.
std::string read_setting(std::string_view section, std::string_view key, std::string_view default_value);
std::int16_t write_setting(std::string_view section, std::string_view key, std::string_view value);

}  // namespace runora
