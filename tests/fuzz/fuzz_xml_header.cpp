// The recording's header document: any Latin-1 text as the stored header, every typed read, then a
// write-read round trip. A text that parses must serialise to a text that parses to the same
// document, and a name written through a property must read back the same after that round trip.
#include <cstdlib>
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "recording/latin1_text.h"
#include "recording/xml_header.h"

namespace {

using runora::Cls_XML_header;

template <class F>
void read_quietly(F&& read) {
  try {
    (void)read();
  } catch (const std::exception&) {
    // Missing or unreadable elements are reported as failures; that is their documented way.
  }
}

void read_every_property(Cls_XML_header& h) {
  read_quietly([&] { return h.Creation_date(); });
  read_quietly([&] { return h.Frames_no(); });
  read_quietly([&] { return h.Segments_no(); });
  read_quietly([&] { return h.Comp_Name(); });
  read_quietly([&] { return h.Phidget_serial(); });
  read_quietly([&] { return h.OS_version(); });
  read_quietly([&] { return h.Hdr_spare1(); });
  read_quietly([&] { return h.comment(1); });
  read_quietly([&] { return h.RGB_X(); });
  read_quietly([&] { return h.RGB_Y(); });
  read_quietly([&] { return h.RGB_Image_size(); });
  read_quietly([&] { return h.RGB_Compressed_max_Size(); });
  read_quietly([&] { return h.RGB_Compressed_min_Size(); });
  read_quietly([&] { return h.JPG_Reduced_Qual_num(); });
  read_quietly([&] { return h.RGB_Sample_Size(); });
  read_quietly([&] { return h.RGB_fourcc(); });
  read_quietly([&] { return h.RGB_fps(); });
  read_quietly([&] { return h.RGB_JPEG_codec(); });
  read_quietly([&] { return h.RGB_JPEG_Quality(); });
  read_quietly([&] { return h.RGB_interlaced(); });
  read_quietly([&] { return h.RGB_Rotated(); });
  read_quietly([&] { return h.Runo_event(); });
  read_quietly([&] { return h.Runo_Heat_ID(); });
  read_quietly([&] { return h.Runo_Heat_Name(); });
  read_quietly([&] { return h.Runo_Heat_Length(); });
  read_quietly([&] { return h.Runo_Goal_Finish(); });
  read_quietly([&] { return h.Runo_start_DateTime(); });
  read_quietly([&] { return h.Runo_heat_start_Local_mill(); });
  read_quietly([&] { return h.Runo_heat_start_PC_mill(); });
  read_quietly([&] { return h.Goal_Compensation(); });
  for (std::int16_t box = 0; box <= 9; ++box) {
    read_quietly([&] { return h.Runo_Dog_name(box); });
    read_quietly([&] { return h.Runo_Heat_time(box, false); });
    read_quietly([&] { return h.Runo_Heat_time(box, true); });
    read_quietly([&] { return h.Runo_Heat_Click_Time(box); });
    read_quietly([&] { return h.Runo_heat_frame(box); });
    read_quietly([&] { return h.Runo_split_frame(box); });
    read_quietly([&] { return h.Runo_dead_heat(box); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runora::fuzz::quiet_program();
  runora::fuzz::InputReader input(data, size);
  const std::uint8_t box = static_cast<std::uint8_t>(input.byte() % 8 + 1);
  const std::string name = input.text(64);
  const std::string stored(input.rest());

  Cls_XML_header first;
  first.XML_string(stored);
  read_every_property(first);

  // The document as this program would store it, read back by a fresh header.
  const std::string once = first.XML_string();
  Cls_XML_header second;
  second.XML_string(once);
  if (second.XML_string() != once) std::abort();  // a stored header must read back as itself

  // A name put in through the property survives the trip through the stored text.
  try {
    first.Runo_Dog_name(box, name);
    const std::string shown = first.Runo_Dog_name(box);
    Cls_XML_header third;
    third.XML_string(first.XML_string());
    if (third.Runo_Dog_name(box) != shown) std::abort();
  } catch (const std::exception&) {
    // No box element in this document: the write is refused, which is its documented way.
  }
  return 0;
}
