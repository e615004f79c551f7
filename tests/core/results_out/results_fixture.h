#pragma once
// Recording headers and recording files for the results tests, built with the header object.
#include <cstdint>
#include <string>
#include <vector>

#include "recording/xml_header.h"

namespace runora::test {

struct BoxEntry {
  std::int16_t box;
  std::int32_t time;   // stored goal time or code; 0 none
  std::int32_t split;  // 0 none
  std::int32_t click;
  bool dead_heat = false;
  std::string dog = {};
};

struct HeatEntry {
  std::string event = "Spring Derby";
  std::string heat_id = "3";
  std::string heat_name = "Puppy Stakes";
  std::string started = "01.05.2024 14:32:10";
  std::int32_t start_local = 14 * 3'600'000 + 32 * 60'000 + 10'000;
  std::int32_t box_delay = 120;
  std::vector<BoxEntry> boxes;
};

// A fresh default header with the heat's texts and box results (names "Dog <box>" unless given).
void fill_header(Cls_XML_header& header, const HeatEntry& heat);

// The heat of the JSON fixture: every status and a dead heat.
HeatEntry every_status_heat();

// A recording file holding only the header block, which is all that results are read from.
void write_recording(const std::string& path, const HeatEntry& heat);

}  // namespace runora::test
