#pragma once
// The date and time texts of reports and logs.
#include <ctime>
#include <string>

namespace runora {

// The system's default date and time text, "yyyy-mm-dd hh:nn:ss" in local time; also the form of
// the report's time stamp.
std::string default_date_time_text(std::time_t t);

// The program's build date and time, "yyyy-mm-dd hh:nn", fixed when this file was compiled.
std::string compile_date_text();

// "Mmm dd yyyy" and "hh:mm:ss" as the compiler writes them -> "yyyy-mm-dd hh:nn"; empty when the
// texts have another form.
std::string compile_date_text(const char* date, const char* time);

}  // namespace runora
