#pragma once
// Cls_XML_header: the XML document every recording carries (capture, file, heat and per-box data)
// and the typed properties through which the rest of the program reads and writes its elements.
//
// Texts handed to and returned by the properties are UTF-8 (the program's internal encoding). The
// serialised text (XML_string) is ISO-8859-1, one byte per character, as the recording stores it:
// characters outside Latin-1 become "?" on the way out, and Latin-1 bytes are read back as such.
//
// Property reads whose element is missing or unreadable either return a fallback (named in the
// comment) or throw runora::Failure; the recording object wraps those calls. Writes to a missing
// element throw, except the writes marked "errors ignored". The whole-document operations trap
// their own failures and report them as "<operation> of Class Module Cls_XML_header".
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include <pugixml.hpp>

#include "recording/capture_texts.h"

namespace runora {

// The identifier of this program in headers ("prog_id", and "update_program" at every write).
inline constexpr std::string_view kProgram_ID = "Runora_HDMI";

// Failure numbers the header raises.
namespace header_failure {
inline constexpr int missing_element = 91;  // "Object variable or With block variable not set"
}  // namespace header_failure

class Cls_XML_header {
 public:
  Cls_XML_header();
  ~Cls_XML_header();  // traces "Cls_XML_header_Terminate"
  Cls_XML_header(const Cls_XML_header&) = delete;
  Cls_XML_header& operator=(const Cls_XML_header&) = delete;

  // Development mode (the program runs without error trapping): a failed parse shows its reason.
  // Program-wide; off by default.
  static void set_development_mode(bool on);
  static bool development_mode();

  // ---- whole document ------------------------------------------------------------------------
  // Section switches for the next Create_Header: "RGB_data" (off by default), "runora" (on).
  void rgb(bool on);
  void Runora(bool on);

  // Discards the document and builds the default one with the capture's texts; refreshes the
  // serialised text.
  void Create_Header(const CaptureTexts& capture = {});
  // A fresh serialisation (ISO-8859-1 bytes).
  std::string XML_string();
  // Parses ISO-8859-1 text into the document, replacing it. Text that is not well-formed XML leaves
  // the document empty (in development mode the reason is shown through the prompter).
  void XML_string(std::string_view latin1_text);
  // Length in characters (bytes) of a fresh serialisation.
  std::int32_t Len_XML();
  // Length of the last serialisation without serialising again; 32767 for anything longer.
  std::int16_t XML_len() const;
  // Refreshes the serialised text.
  void DOM_serialize();
  // Saves the document (ISO-8859-1) into the log folder under `file_name` ("xmldump.xml" when
  // empty), replacing a file of that name, and shows "XML header dumped to: <path>".
  void Dump_XML_to_File(std::string_view file_name);
  // The last serialisation, as DOM_serialize left it.
  const std::string& serialised_text() const { return serialised_; }
  // Read access for inspection tools.
  const pugi::xml_document& document() const { return doc_; }

  // "t" for true, "f" otherwise.
  static std::string Bool_to_XML_string(bool value);
  // "t" or "Y" are true; anything else is false.
  static bool XML_string_to_Bool(std::string_view text);

  // ---- section "file_data" -------------------------------------------------------------------
  void Update_Time(std::string_view text);     // //update_date
  void Update_Program(std::string_view text);  // //update_program
  std::string Creation_date() const;           // //creation_date
  std::int16_t G_Frames_no() const;            // //num_frames (same as Frames_no)
  std::int16_t Frames_no() const;
  void Frames_no(std::int16_t value);
  std::int16_t Segments_no() const;  // //num_segments
  void Segments_no(std::int16_t value);
  std::string Comp_Name() const;  // //comp_name; fallback "Unknown computer name"
  std::string Phidget_serial() const;  // //phidget_serial; fallback "Not known!"
  void Phidget_serial(std::string_view text);
  std::string prog_id() const;           // //prog_id
  std::string Exe_Name() const;          // //exe_name
  std::string Capture_property() const;  // //capture_property
  std::string Actual_sample() const;     // //actual_sample: the camera's picture size and rate, "1920*1080, 50 fps"
  std::string Prog_Major() const;        // //prog_major
  std::string Prog_Minor() const;        // //prog_minor
  std::string Prog_Revision() const;     // //prog_revision
  std::string OS_version() const;        // //os_version; fallback empty text
  std::string Hdr_spare1() const;        // //hdr_spare1 (top delimiter line of the picture)
  void Hdr_spare1(std::string_view text);
  std::string comment(std::int16_t n) const;  // //file_comment<n>
  void comment(std::int16_t n, std::string_view text);

  // ---- section "RGB_data" --------------------------------------------------------------------
  std::int16_t RGB_X() const;  // //RGB_X
  void RGB_X(std::int16_t value);
  std::int16_t RGB_Y() const;  // //RGB_Y
  void RGB_Y(std::int16_t value);
  std::int32_t RGB_Image_size() const;  // //RGB_image_size
  void RGB_Image_size(std::int32_t value);
  std::int32_t RGB_Compressed_max_Size() const;  // //RGB_compressed_max_size
  void RGB_Compressed_max_Size(std::int32_t value);
  std::int32_t RGB_Compressed_min_Size() const;  // //RGB_compressed_min_size
  void RGB_Compressed_min_Size(std::int32_t value);
  std::string RGB_Max_Seen_size() const;     // //RGB_max_seen_size
  std::string RGB_Comp_Threshold() const;    // //RGB_comp_threshold
  std::int16_t JPG_Reduced_Qual_num() const;  // //RGB_JPEG_Quality_num_reduced
  std::int32_t RGB_Sample_Size() const;      // //RGB_sample_size (same as L_RGB_Sample_Size)
  void RGB_Sample_Size(std::int32_t value);
  std::int32_t L_RGB_Sample_Size() const;
  void L_RGB_Sample_Size(std::int32_t value);
  std::string RGB_fourcc() const;  // //RGB_fourcc
  void RGB_fourcc(std::string_view text);
  std::string RGB_fps() const;  // //RGB_fps
  void RGB_fps(std::string_view text);
  std::string RGB_JPEG_codec() const;  // //RGB_JPEG_Codec; fallback "unknown"
  void RGB_JPEG_codec(std::string_view text);
  std::string RGB_JPEG_Quality() const;  // //RGB_JPEG_Quality; fallback "0000"
  void RGB_JPEG_Quality(std::string_view text);
  bool RGB_interlaced() const;  // //RGB_interlaced: true only for exactly "True"
  void RGB_interlaced(bool value);  // "True"/"False"
  void RGB_preview_on(bool value);  // //RGB_preview_on: "True"/"False"
  bool RGB_Rotated() const;         // //RGB_rotated: XML_string_to_Bool
  void RGB_Rotated(bool value);     // Bool_to_XML_string

  // ---- section "runora": the heat ------------------------------------------------------------
  std::string Runo_event() const;  // //runo_event
  void Runo_event(std::string_view text);
  std::string Runo_Heat_ID() const;  // //runo_heat_ID
  void Runo_Heat_ID(std::string_view text);
  std::string Runo_Heat_Name() const;  // //runo_heat_name
  void Runo_Heat_Name(std::string_view text);
  std::string Runo_Heat_Length() const;  // //runo_heat_length; fallback empty text
  std::string Runo_Goal_Finish() const;  // //runo_goal_finish
  void Runo_Goal_Finish(std::string_view text);  // errors ignored
  std::string Runo_Goal_Split() const;  // //runo_goal_split
  void Runo_Goal_Split(std::string_view text);  // errors ignored
  std::string Runo_start_DateTime() const;  // //runo_start_datetime
  void Runo_start_DateTime(std::string_view text);
  std::int32_t Runo_heat_start_Local_mill() const;  // //runo_start_local_mill
  void Runo_heat_start_Local_mill(std::int32_t value);
  std::string Runo_heat_start_PC_mill() const;  // //runo_start_PC_mill (text)
  void Runo_heat_start_PC_mill(std::string_view text);
  // //runo_goal_time_offset; a text that is no number, or a missing element, reads "0".
  std::string Goal_Compensation() const;
  void Goal_Compensation(std::string_view text);
  void Split_Compensation(std::string_view text);  // //runo_split_time_offset
  void Runo_box_delay(std::string_view text);      // //runo_box_delay
  // //runo_goal_readout: the readout time in milliseconds of the camera that made the recording
  // (timing/row_time), an element of this program's own placed after the compensations; empty
  // text when the header has none. Writing an empty text removes it (with its line break), so a
  // recording made by a camera without a readout keeps exactly the header it always had.
  std::string Goal_Readout() const;
  void Goal_Readout(std::string_view text);
  // Where the stored picture's rows lie in the camera's picture (a crop of its middle): attributes
  // "top" (the camera row of the stored row 0) and "rows" (the camera picture's height) of
  // runo_goal_readout. Nothing when the element or either attribute is missing or is no whole
  // number; writing needs the element and throws without it.
  std::optional<std::pair<std::int32_t, std::int32_t>> Goal_Readout_Rows() const;
  void Goal_Readout_Rows(std::int32_t top, std::int32_t rows);

  // ---- per starting box (//box[@id='<box>']/...) -----------------------------------------------
  std::string Runo_Dog_name(std::int16_t box) const;  // dog_name
  void Runo_Dog_name(std::int16_t box, std::string_view text);
  // dog_split_time when split, else dog_heat_time.
  std::int32_t Runo_Heat_time(std::int16_t box, bool split) const;
  void Runo_Heat_time(std::int16_t box, bool split, std::int32_t value);
  std::int32_t Runo_Heat_Click_Time(std::int16_t box) const;  // dog_heat_click_time; fallback 0
  void Runo_Heat_Click_Time(std::int16_t box, std::int32_t value);  // errors ignored
  std::int16_t Runo_heat_frame(std::int16_t box) const;  // dog_heat_frame
  void Runo_heat_frame(std::int16_t box, std::int16_t value);
  std::int16_t Runo_split_frame(std::int16_t box) const;  // dog_split_frame
  void Runo_split_frame(std::int16_t box, std::int16_t value);
  bool Runo_dead_heat(std::int16_t box) const;  // dog_dead_heat: exactly "True"; fallback false
  void Runo_dead_heat(std::int16_t box, bool value);  // "True"/"False"; errors ignored
  // dog_heat_reading (dog_split_reading when split): how the time was read when it was not a plain
  // click on a frame, e.g. "interpolated". An element of this program's own that older readers
  // never look for; empty text when the box has none. Writing an empty text removes the element,
  // so a header whose times were all clicked stays exactly as it always was. Throws for a box the
  // header does not have.
  std::string Runo_reading(std::int16_t box, bool split) const;
  void Runo_reading(std::int16_t box, bool split, std::string_view text);

 private:
  pugi::xml_node find(std::string_view xpath) const;
  pugi::xml_node require(std::string_view xpath) const;
  std::string read_text(std::string_view xpath) const;
  void write_text(std::string_view xpath, std::string_view text);
  bool write_text_if_present(std::string_view xpath, std::string_view text);

  pugi::xml_document doc_;
  std::string serialised_;
  bool rgb_section_ = false;
  bool runora_section_ = true;
};

}  // namespace runora
