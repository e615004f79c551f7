/*
 * Builds the plain-text report of the open recording line by line from its header getters, then a
 * table with one row per box from 1 to 6. Times are zero-padded to fixed digits and dog names
 * padded to a fixed count of characters, so the columns after them line up when every character
 * takes one column.
 */
#include "main_window/recordings/file_properties_report.h"

#include <cmath>
#include <cstdio>

#include "recording/video_file_handler.h"
#include "timing/display_mill_time.h"

namespace runora {

namespace {

// For example zero_padded(42, 6) gives "000042"; a value wider than digits is printed in full, and
// the buffer holds any 64-bit value.
std::string zero_padded(std::int64_t value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", digits, static_cast<long long>(value));
  return buffer;
}

}  // namespace

std::string padded_name(const std::string& name, std::size_t width) {
  // Names are UTF-8: "Ö" is two bytes but one column. Counting characters (bytes that start one)
  // keeps the columns after the name in line, and a cut never splits a character.
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // UTF-8 continuation bytes have 10 in their top two bits; every other byte begins a character.
    const bool starts_character = (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
    // The cut happens at the first byte of the character after the last one allowed, so the last
    // kept character keeps all its bytes.
    if (starts_character && characters == width) break;
    if (starts_character) ++characters;
    out += name[i];
  }
  // characters never exceeds width here, so this cannot wrap; e.g. "Öla" in width 6 is 4 bytes, 3
  // characters and gets 3 blanks.
  out.append(width - characters, ' ');
  return out;
}

std::string file_properties_report(cls_VideoFile_handler& recording) {
  std::string r;
  r += "File name = " + recording.File_name() + "\n";
  r += "Heat start at : " + Display_Mill_Time(recording.Runo_heat_start_local(), false) + "\n";
  char size_text[32];
  // Bytes divided by 1048576 (bytes per mebibyte); 3670016 bytes shows as "3.5".
  std::snprintf(size_text, sizeof size_text, "%.1f", static_cast<double>(recording.File_size()) / 1048576.0);
  r += std::string("File Size: ") + size_text + " megaByte\n";
  r += "Image Size: " + std::to_string(recording.Width()) + "*" + std::to_string(recording.Height()) + "\n";
  r += "Capture computer: " + recording.Computer_name() + " Program: " + recording.Program_ID() + " Version " +
       recording.Program_Major() + "." + recording.Program_Minor() + "." + recording.Program_Revision() +
       " Os version: " + recording.OS_version() + "\n";
  r += "Number of frames/fields = " + std::to_string(recording.Num_Frames()) + "/" +
       std::to_string(recording.Num_fields()) + "\n";
  r += "Event/Head number/Heat name " + recording.Runo_event() + "/" + recording.Runo_Heat_ID() + "/" +
       recording.Runo_Heat_Name() + "\n";
  r += "Dog Name                  Time  Split Click Time\n";
  r += "________________________________________________\n";
  // Each row: box number, three blanks, the name in 20 columns, time and split in 6 digits, click
  // time in 10, and " dh" for a dead heat.
  for (std::int16_t box = 1; box <= 6; ++box) {
    r += std::to_string(box) + "   " + padded_name(recording.Runo_Dog_name(box), 20) +
         zero_padded(recording.Runo_Heat_time(box, false), 6) + " " + zero_padded(recording.Runo_Heat_time(box, true), 6) +
         " " + zero_padded(recording.Runo_Heat_Click_Time(box), 10) + (recording.Runo_dead_heat(box) ? " dh" : "") + "\n";
  }
  return r;
}

}  // namespace runora
