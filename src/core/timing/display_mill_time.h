#pragma once
// The one elapsed-time text of the program: hours (when any), minutes, seconds and hundredths,
// e.g. " 00:29,87" in full form and "29,87" compact. Used by the heat clock, the frame display,
// the results, the prints and the recording header.
#include <cstdint>
#include <string>

namespace runora {

// Full form: a leading "-" for negative times, else a blank, then "[h:]mm:ss,cc".
// Compact: leading zeros and colons dropped down to 4 characters ("5,12", "1:02,50"), "-" prefixed
// for negative times. Times are taken modulo one day; hundredths are rounded half to even, and a
// remainder of 995 ms or more carries into the next second.
std::string Display_Mill_Time(std::int32_t mill, bool compact);

}  // namespace runora
