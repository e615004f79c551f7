/*
 * Builds recording headers and header-only recording files for the results tests from HeatEntry
 * values, using the header object's own setters.
 */
#include "results_fixture.h"

#include <fstream>

#include "recording/xw3_layout.h"
#include "timing/time_codes.h"

namespace runora::test {

void fill_header(Cls_XML_header& header, const HeatEntry& heat) {
  // Called first, so the setters below write into a newly created header.
  header.Create_Header();
  header.Runo_event(heat.event);
  header.Runo_Heat_ID(heat.heat_id);
  header.Runo_Heat_Name(heat.heat_name);
  header.Runo_start_DateTime(heat.started);
  header.Runo_heat_start_Local_mill(heat.start_local);
  header.Runo_box_delay(std::to_string(heat.box_delay));
  // Every box gets a name first; a BoxEntry's own dog name then replaces it.
  for (std::int16_t box = 1; box <= 6; ++box) header.Runo_Dog_name(box, "Dog " + std::to_string(box));
  for (const BoxEntry& b : heat.boxes) {
    // The flag picks the goal time (false) or the split (true); 0 stores none.
    header.Runo_Heat_time(b.box, false, b.time);
    header.Runo_Heat_time(b.box, true, b.split);
    header.Runo_Heat_Click_Time(b.box, b.click);
    header.Runo_dead_heat(b.box, b.dead_heat);
    if (!b.dog.empty()) header.Runo_Dog_name(b.box, b.dog);
  }
}

HeatEntry every_status_heat() {
  HeatEntry heat;
  // Listed in rank order: two boxes sharing 29'870 ms, then one box per status code, then a box
  // with no time.
  heat.boxes = {
      {2, 29'870, 12'340, 101, false, "Bella \"B\" Zo\xC3\xAB"},  // first, with a split
      {6, 29'870, 0, 102, true, "Mirror Image"},                  // dead heat with box 2
      {3, time_code::did_not_finish, 0, 103},
      {5, time_code::disqualified, 0, 104},
      {1, time_code::no_rank, 0, 105},
      {4, 0, 0, 0},  // never clicked: no time
  };
  return heat;
}

void write_recording(const std::string& path, const HeatEntry& heat) {
  Cls_XML_header header;
  fill_header(header, heat);
  const std::vector<std::uint8_t> block = xw3::build_top_header_block(header.XML_string());
  // Opened binary and truncating, so an existing file is fully replaced by the block's bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
}

}  // namespace runora::test
