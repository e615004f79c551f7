/*
 * Wraps the ini_file reads and writes with the program's defaults and messages. A read turns empty
 * text into the caller's default or "N/A"; a failed write shows a critical message with the error
 * number. read_setting and write_setting use globals().ini_file_path, so before Init_Globals they
 * see an empty path.
 */
#include "infra/settings_store.h"

#include "infra/ini_file.h"
#include "infra/program_globals.h"
#include "platform/prompter.h"

namespace runora {

std::string Read_Ini_Value(std::string_view section, std::string_view key, std::string_view file,
                           std::string_view default_value) {
  if (file.empty()) {
    prompter().message("Ini_file_path is empty!");
    return {};
  }
  std::string stored = ini_read_value(std::string(file), section, key);
  // A stored empty value cannot be told from a missing key; both give the default.
  if (!stored.empty()) return stored;
  return default_value.empty() ? std::string("N/A") : std::string(default_value);
}

std::int16_t Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                             std::string_view file) {
  const IniWriteResult r = ini_write_value(std::string(file), section, key, value);
  if (r.ok()) return 1;
  prompter().message("Writing to INI file failed! Path = " + std::string(file) + "\n Error = " +
                         std::to_string(r.error_number) + " " + r.description,
                     " DAV Error", MessageKind::Critical);
  return 0;
}

std::string read_setting(std::string_view section, std::string_view key, std::string_view default_value) {
  return Read_Ini_Value(section, key, globals().ini_file_path, default_value);
}

std::int16_t write_setting(std::string_view section, std::string_view key, std::string_view value) {
  return Write_Ini_Value(section, key, value, globals().ini_file_path);
}

}  // namespace runora
