#pragma once
// Facts about this run that a new recording header records beside the program-wide machine
// description: dates in the header's two forms, the executable's name and date, the uptime.
#include <cstdint>
#include <ctime>
#include <string>

namespace runora {

// "yy-mm-dd hh:mm:ss" in local time (two-digit year, 24-hour clock): the header's creation date.
std::string header_creation_date_text(std::time_t when);

// The program's general date and time form, "yyyy-mm-dd hh:mm:ss" in local time.
std::string general_date_time_text(std::time_t when);

// Base name of the running executable without its extension; "runora" when it cannot be found.
std::string executable_base_name();

// Modification date and time of the running executable in the general form; empty when unknown.
std::string executable_file_date_text();

// Milliseconds since the computer started, wrapping like the multimedia timer.
std::int32_t computer_uptime_mill();

}  // namespace runora
