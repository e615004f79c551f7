/*
 * Keeps a recording's header as a pugixml document. Create_Header builds it from ordered templates
 * of named elements, the XML_string setter parses stored Latin-1 text into it, and the typed
 * getters and setters find element texts by XPath and read or replace them. Serialising gives
 * UTF-8, which is converted to Latin-1. XML_string, DOM_serialize and Create_Header refresh the
 * cached text that XML_len measures, while Len_XML and Dump_XML_to_File serialise afresh.
 * Whole-document methods report failures and return; element access throws when a required element
 * is missing.
 */
#include "recording/xml_header.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "infra/error_handler.h"
#include "infra/failure.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "recording/decimal_text.h"
#include "recording/header_machine_texts.h"
#include "recording/latin1_text.h"
#include "timing/display_mill_time.h"

namespace runora {
namespace {

// The class name handed to report_failure by the catch blocks of this file.
const Container kCls_XML_header{"Class Module", "Cls_XML_header"};

constexpr const char* kLine_break = "\r\n";
constexpr const char* kCompile_date = "2019-04-11 09:49";
// Create_Header builds boxes with ids 1 to this count; per-box accessors with any other id find no
// element.
constexpr int kBox_count = 8;

// Line breaks between elements are text nodes of their own and must survive a parse, so that a
// header read from a file and written back keeps its layout; declaration and comment are kept too.
constexpr unsigned kParse_options =
    (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_comments) &
    ~pugi::parse_eol;

// A function-local static, so set_development_mode switches parse-failure prompts for every header
// object at once.
bool& development_mode_flag() {
  static bool on = false;
  return on;
}

// The text of an element as the DOM reports it: all text below it, in document order.
std::string element_text(const pugi::xml_node& node) {
  // Walks the children in order and recurses into elements, so "<a>1<b>2</b>3</a>" gives "123";
  // comments and other node types add nothing.
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    switch (n.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        text += n.value();
        break;
      case pugi::node_element:
        text += element_text(n);
        break;
      default:
        break;
    }
  }
  return text;
}

// Replaces everything below an element by one text (none for the empty text). The document holds
// the text as the recording will store it (Latin-1, "?" for anything else, no NUL), so a property
// read right after a write gives what a later opening of the file gives.
void set_element_text(pugi::xml_node node, std::string_view text) {
  while (pugi::xml_node child = node.first_child()) node.remove_child(child);
  // Text after the first NUL is dropped before the Latin-1 round trip, so "ab\0cd" stores "ab"; an
  // empty result leaves the element with no children, and reading it gives "".
  const std::string stored = latin1_to_utf8(utf8_to_latin1(text.substr(0, text.find('\0'))));
  if (!stored.empty()) node.append_child(pugi::node_pcdata).set_value(stored.c_str());
}

// These CRLF text nodes are the only layout in the output, since serialising adds no indentation
// of its own.
void append_line_break(pugi::xml_node parent) { parent.append_child(pugi::node_pcdata).set_value(kLine_break); }

void append_element(pugi::xml_node parent, const char* name, const std::string& text) {
  pugi::xml_node e = parent.append_child(name);
  set_element_text(e, text);
  append_line_break(parent);
}

// Box 3 and "dog_name" give "//box[@id='3']/dog_name"; the box number is not checked, so a missing
// box only shows when the lookup fails.
std::string box_path(std::int16_t box, std::string_view element) {
  return "//box[@id='" + std::to_string(box) + "']/" + std::string(element);
}

// The "True"/"False" form used by interlaced, preview and dead heat; rotated uses "t"/"f" through
// Bool_to_XML_string instead.
std::string true_false(bool value) { return value ? "True" : "False"; }

class StringWriter : public pugi::xml_writer {
 public:
  // pugixml may call this several times per node; each piece is appended to the one growing
  // string.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

// The document as UTF-8 text: each top-level node followed by a line break, elements as built.
std::string serialise_utf8(const pugi::xml_document& doc) {
  StringWriter writer;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    // format_raw keeps the built text nodes as they are and adds no indentation; each top-level
    // node (declaration, comment, root element) is then followed by one CRLF.
    n.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    writer.text += kLine_break;
  }
  return std::move(writer.text);
}

// "XML parse failed! reason = ... line = <column> srctext = <the line>" for development mode.
std::string parse_failure_text(const pugi::xml_parse_result& result, const std::string& utf8) {
  // The parser's offset is clamped into the text so the searches below stay inside it.
  const auto offset = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
      result.offset, 0, static_cast<std::ptrdiff_t>(utf8.size())));
  const std::size_t line_start = [&] {
    // Offset 0 skips the search, since offset - 1 would wrap around; the line then starts at 0.
    const std::size_t nl = offset == 0 ? std::string::npos : utf8.rfind('\n', offset - 1);
    return nl == std::string::npos ? std::size_t{0} : nl + 1;
  }();
  // For "ab\ncd" and offset 4 the line runs from 3 to the end, source is "cd" and the reported
  // column is 4 - 3 + 1 = 2.
  std::size_t line_end = utf8.find('\n', offset);
  if (line_end == std::string::npos) line_end = utf8.size();
  std::string source = utf8.substr(line_start, line_end - line_start);
  // Drops the carriage return of a CRLF line so the quoted source ends with its last character.
  if (!source.empty() && source.back() == '\r') source.pop_back();
  return "XML parse failed! reason = " + std::string(result.description()) +
         " line = " + std::to_string(offset - line_start + 1) + " srctext = " + source;
}

}  // namespace

// ---- construction and switches ----------------------------------------------------------------

Cls_XML_header::Cls_XML_header() = default;

Cls_XML_header::~Cls_XML_header() { Trace_Text("Cls_XML_header_Terminate"); }

void Cls_XML_header::set_development_mode(bool on) { development_mode_flag() = on; }
bool Cls_XML_header::development_mode() { return development_mode_flag(); }

// Read only by Create_Header, so both switches must be set before it runs; changing them later
// leaves the built document as it is.
void Cls_XML_header::rgb(bool on) { rgb_section_ = on; }
void Cls_XML_header::Runora(bool on) { runora_section_ = on; }

// ---- whole document ---------------------------------------------------------------------------

void Cls_XML_header::Create_Header(const CaptureTexts& capture) {
  try {
    // Drops any header parsed or built before, so the new document holds only what is appended
    // below.
    doc_.reset();
    const ProgramGlobals& g = globals();

    pugi::xml_node declaration = doc_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // The declaration names Latin-1 because serialised_ is converted to Latin-1 before it is
    // stored.
    declaration.append_attribute("encoding") = "iso-8859-1";
    doc_.append_child(pugi::node_comment).set_value("XML file containing DAV XW3 header");
    pugi::xml_node root = doc_.append_child("DAV_header");
    append_line_break(root);

    // Creation date comes from the wall clock; program uptime is the millisecond difference
    // between now and the program's recorded start.
    const std::time_t now = std::time(nullptr);
    const std::int32_t program_uptime = mill_diff(timeGetTime(), g.program_start_mill);
    // The vector's order is the order of the elements in the file, each followed by a CRLF by
    // append_element.
    const std::vector<std::pair<const char*, std::string>> file_data = {
        {"update_program", "program name"},
        {"creation_date", header_creation_date_text(now)},
        {"update_date", "not updated"},
        {"last_capture_time", "0000"},
        {"last_append_time", ""},
        {"num_streams", "1"},
        {"frame_header_size", "000"},
        {"num_frames", "000"},
        {"num_segments", "000"},
        {"timing_bias", "000"},
        {"b_rotated", "f"},
        {"comp_name", g.computer_name},
        {"comp_captureinfo", "Unknown capture info!"},
        {"capture_sample_size", "Unknown capture info!"},
        {"comp_cpuinfo", g.cpu_description},
        {"comp_cpubitness", g.cpu_bitness},
        {"comp_physram", g.memory_text},
        {"comp_osbitness", g.os_bitness},
        {"capture_property", capture.source},
        {"capture_source", ""},
        {"actual_sample", capture.format},
        {"comp_manufacturer_model", ""},
        {"phidget_serial", capture.board_serial},
        {"prog_id", std::string(kProgram_ID)},
        {"exe_name", executable_base_name()},
        {"prog_version", "Compiled"},
        {"prog_major", std::to_string(RUNORA_VERSION_MAJOR)},
        {"prog_minor", std::to_string(RUNORA_VERSION_MINOR)},
        {"prog_revision", std::to_string(RUNORA_VERSION_PATCH)},
        {"compile_date", kCompile_date},
        {"computer_uptime", Display_Mill_Time(computer_uptime_mill(), false)},
        {"program_uptime", Display_Mill_Time(program_uptime, false)},
        {"exe_filedate", executable_file_date_text()},
        {"os_version", g.windows_version},
        {"subject_name", "0000"},
        {"file_comment1", "0000"},
        {"file_comment2", "0000"},
        {"file_comment3", "0000"},
        {"file_comment4", "0000"},
        {"file_comment5", "0000"},
        {"specapp1", ""},
        {"specapp2", ""},
        {"hdr_spare1", "0000"},
        {"hdr_spare2", "0000"},
        {"hdr_spare3", "0000"},
        {"hdr_spare4", "0000"},
        {"hdr_spare5", "0000"},
    };
    pugi::xml_node file_section = root.append_child("file_data");
    for (const auto& [name, text] : file_data) append_element(file_section, name, text);
    // One more CRLF after the closing of each section keeps sections on lines of their own.
    append_line_break(root);

    if (rgb_section_) {
      // Static text templates; RGB_compressed_min_size starts high so that the writer's first
      // smaller compressed size replaces it.
      static const std::pair<const char*, const char*> rgb_data[] = {
          {"RGB_X", "000"},
          {"RGB_Y", "000"},
          {"RGB_image_size", "0000000"},
          {"RGB_max_seen_size", "0000000"},
          {"RGB_comp_threshold", "0000000"},
          {"RGB_compressed_max_size", "0000000"},
          {"RGB_compressed_buffer_size", "0000000"},
          {"RGB_compressed_min_size", "99999999"},
          {"RGB_sample_size", "0000000"},
          {"RGB_interlaced", "Y"},
          {"RGB_rotated", "Y"},
          {"RGB_preview_on", "Y"},
          {"RGB_fourcc", "none"},
          {"RGB_JPEG_Codec", "none"},
          {"RGB_fps", "000"},
          {"RGB_JPEG_Quality", "0000"},
          {"RGB_JPEG_Quality_num_reduced", "0000"},
      };
      pugi::xml_node rgb_section = root.append_child("RGB_data");
      for (const auto& [name, text] : rgb_data) append_element(rgb_section, name, text);
      append_line_break(root);
    }

    if (runora_section_) {
      static const std::pair<const char*, const char*> heat_data[] = {
          {"runo_event", "Runo event name"},
          {"runo_heat_ID", "Runo heat ID"},
          {"runo_heat_name", "Runo heat name"},
          {"runo_heat_length", "000"},
          {"runo_goal_finish", "Runo goal finish"},
          {"runo_goal_split", "Runo goal split"},
          {"runo_start_datetime", "runo start date time"},
          {"runo_start_local_mill", "runo_start_local_mill"},
          {"runo_start_HDMI_events", "runo_start_HDMI_events"},
          {"runo_start_PC_mill", "runo_start_PC_mill"},
          {"runo_goal_time_offset", "0000"},
          {"runo_split_time_offset", "0000"},
          {"runo_box_delay", "0000"},
          {"runo_split_firewire_ID", "000"},
          {"runo_goal_firewire_ID", "000"},
          {"runo_ph_serial", "000"},
      };
      static const std::pair<const char*, const char*> box_data[] = {
          {"dog_name", "dog name"},
          {"dog_weight", "dog weight"},
          {"dog_heat_time", "000000"},
          {"dog_heat_click_time", "000000"},
          {"dog_heat_frame", "000000"},
          {"dog_split_time", "000000"},
          {"dog_split_click_time", "000000"},
          {"dog_split_frame", "000000"},
          {"dog_heat_rank", "00"},
          {"dog_split_rank", "00"},
          {"dog_dead_heat", "f"},
          {"dog_heat_spare1", "00000"},
          {"dog_heat_spare2", "00000"},
      };
      pugi::xml_node heat_section = root.append_child("runora");
      for (const auto& [name, text] : heat_data) append_element(heat_section, name, text);
      // Each box gets an id attribute of 1 to kBox_count, which the box paths select on, and a
      // CRLF after it inside the section.
      for (int box = 1; box <= kBox_count; ++box) {
        pugi::xml_node box_node = heat_section.append_child("box");
        box_node.append_attribute("id") = std::to_string(box).c_str();
        for (const auto& [name, text] : box_data) append_element(box_node, name, text);
        append_line_break(heat_section);
      }
      append_line_break(root);
    }
    // Refreshes the cached text only when the whole build succeeded; after an exception the
    // document may be half built and the cache stale.
    serialised_ = utf8_to_latin1(serialise_utf8(doc_));
  } catch (const std::exception& e) {
    report_failure(kCls_XML_header, "Create_Header", e);
  }
}

std::string Cls_XML_header::XML_string() {
  // Serialises each time, so edits made through the setters since the last call are included.
  DOM_serialize();
  return serialised_;
}

void Cls_XML_header::XML_string(std::string_view latin1_text) {
  try {
    // Stored bytes are Latin-1; converting first lets pugixml parse them as UTF-8.
    const std::string utf8 = latin1_to_utf8(latin1_text);
    // The text is converted to UTF-8 above, whatever its declaration says.
    const pugi::xml_parse_result result =
        doc_.load_buffer(utf8.data(), utf8.size(), kParse_options, pugi::encoding_utf8);
    // A failed parse leaves an empty document: the cached text becomes empty and every required
    // element is missing until a new header is built or parsed.
    if (!result) {
      doc_.reset();
      if (development_mode()) prompter().message(parse_failure_text(result, utf8));
    }
    serialised_ = utf8_to_latin1(serialise_utf8(doc_));
  } catch (const std::exception& e) {
    report_failure(kCls_XML_header, "XML_string", e);
  }
}

// Serialises afresh without updating the cache, clamping the length to the int32 range; on failure
// it reports and returns 0.
std::int32_t Cls_XML_header::Len_XML() {
  try {
    const std::string text = utf8_to_latin1(serialise_utf8(doc_));
    return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
  } catch (const std::exception& e) {
    report_failure(kCls_XML_header, "Len_XML", e);
    return 0;
  }
}

// Measures the cached text only, so it reflects the last serialise, parse or build; a 40000-byte
// header gives 32767.
std::int16_t Cls_XML_header::XML_len() const {
  return static_cast<std::int16_t>(
      std::min<std::size_t>(serialised_.size(), static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())));
}

void Cls_XML_header::DOM_serialize() {
  try {
    serialised_ = utf8_to_latin1(serialise_utf8(doc_));
  } catch (const std::exception& e) {
    report_failure(kCls_XML_header, "DOM_serialize", e);
  }
}

void Cls_XML_header::Dump_XML_to_File(std::string_view file_name) {
  try {
    // An unknown folder is refused rather than dumping relative to the working directory.
    const std::string& folder = globals().app_data_folder;
    if (folder.empty()) throw Failure(failure_number::path_access, "Path/File access error: the log folder is not known");
    const std::filesystem::path path =
        std::filesystem::path(folder) / (file_name.empty() ? std::string("xmldump.xml") : std::string(file_name));
    std::error_code ec;
    // Any earlier dump is removed first; a failed removal is ignored, and the truncating open
    // below still replaces the file.
    std::filesystem::remove(path, ec);
    const std::string text = utf8_to_latin1(serialise_utf8(doc_));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checked after close, so a failed open, write or flush all land here and no success message
    // is shown.
    if (!out) throw Failure(failure_number::path_access, "Path/File access error: " + path.string());
    prompter().message("XML header dumped to: " + path.string());
  } catch (const std::exception& e) {
    report_failure(kCls_XML_header, "Dump_XML_to_File", e);
  }
}

std::string Cls_XML_header::Bool_to_XML_string(bool value) { return value ? "t" : "f"; }

// Accepts "t" and also "Y", the value the RGB template starts with; anything else, "True"
// included, reads false.
bool Cls_XML_header::XML_string_to_Bool(std::string_view text) { return text == "t" || text == "Y"; }

// ---- element access ---------------------------------------------------------------------------

pugi::xml_node Cls_XML_header::find(std::string_view xpath) const {
  // Returns the first match in document order, or an empty node when nothing matches.
  return doc_.select_node(std::string(xpath).c_str()).node();
}

pugi::xml_node Cls_XML_header::require(std::string_view xpath) const {
  pugi::xml_node node = find(xpath);
  if (!node) {
    // Readers and writers that go through require throw this for a header without the element,
    // such as one whose parse failed.
    throw Failure(header_failure::missing_element,
                  "Object variable or With block variable not set: no header element " + std::string(xpath));
  }
  return node;
}

std::string Cls_XML_header::read_text(std::string_view xpath) const { return element_text(require(xpath)); }

void Cls_XML_header::write_text(std::string_view xpath, std::string_view text) { set_element_text(require(xpath), text); }

// For elements a header may lack: the write is skipped and false returned instead of a throw.
bool Cls_XML_header::write_text_if_present(std::string_view xpath, std::string_view text) {
  pugi::xml_node node = find(xpath);
  if (!node) return false;
  set_element_text(node, text);
  return true;
}

// ---- section "file_data" ----------------------------------------------------------------------

void Cls_XML_header::Update_Time(std::string_view text) { write_text("//update_date", text); }
void Cls_XML_header::Update_Program(std::string_view text) { write_text("//update_program", text); }
std::string Cls_XML_header::Creation_date() const { return read_text("//creation_date"); }

std::int16_t Cls_XML_header::G_Frames_no() const { return Frames_no(); }
std::int16_t Cls_XML_header::Frames_no() const { return decimal_to_int16(read_text("//num_frames"), "num_frames"); }
void Cls_XML_header::Frames_no(std::int16_t value) { write_text("//num_frames", std::to_string(value)); }
std::int16_t Cls_XML_header::Segments_no() const {
  return decimal_to_int16(read_text("//num_segments"), "num_segments");
}
void Cls_XML_header::Segments_no(std::int16_t value) { write_text("//num_segments", std::to_string(value)); }

// Readers like this one return a fixed fallback when the element is absent instead of throwing.
std::string Cls_XML_header::Comp_Name() const {
  const pugi::xml_node node = find("//comp_name");
  return node ? element_text(node) : std::string("Unknown computer name");
}

std::string Cls_XML_header::Phidget_serial() const {
  const pugi::xml_node node = find("//phidget_serial");
  return node ? element_text(node) : std::string("Not known!");
}
void Cls_XML_header::Phidget_serial(std::string_view text) { write_text("//phidget_serial", text); }

std::string Cls_XML_header::prog_id() const { return read_text("//prog_id"); }
std::string Cls_XML_header::Exe_Name() const { return read_text("//exe_name"); }
std::string Cls_XML_header::Capture_property() const { return read_text("//capture_property"); }
std::string Cls_XML_header::Actual_sample() const {
  const pugi::xml_node node = find("//actual_sample");
  return node ? element_text(node) : std::string();
}
std::string Cls_XML_header::Prog_Major() const { return read_text("//prog_major"); }
std::string Cls_XML_header::Prog_Minor() const { return read_text("//prog_minor"); }
std::string Cls_XML_header::Prog_Revision() const { return read_text("//prog_revision"); }

std::string Cls_XML_header::OS_version() const {
  const pugi::xml_node node = find("//os_version");
  return node ? element_text(node) : std::string();
}

std::string Cls_XML_header::Hdr_spare1() const { return read_text("//hdr_spare1"); }
void Cls_XML_header::Hdr_spare1(std::string_view text) { write_text("//hdr_spare1", text); }

// Only file_comment1 to file_comment5 exist in the template; any other n makes require throw.
std::string Cls_XML_header::comment(std::int16_t n) const { return read_text("//file_comment" + std::to_string(n)); }
void Cls_XML_header::comment(std::int16_t n, std::string_view text) {
  write_text("//file_comment" + std::to_string(n), text);
}

// ---- section "RGB_data" -----------------------------------------------------------------------

std::int16_t Cls_XML_header::RGB_X() const { return decimal_to_int16(read_text("//RGB_X"), "RGB_X"); }
void Cls_XML_header::RGB_X(std::int16_t value) { write_text("//RGB_X", std::to_string(value)); }
std::int16_t Cls_XML_header::RGB_Y() const { return decimal_to_int16(read_text("//RGB_Y"), "RGB_Y"); }
void Cls_XML_header::RGB_Y(std::int16_t value) { write_text("//RGB_Y", std::to_string(value)); }

std::int32_t Cls_XML_header::RGB_Image_size() const {
  return decimal_to_int32(read_text("//RGB_image_size"), "RGB_image_size");
}
void Cls_XML_header::RGB_Image_size(std::int32_t value) { write_text("//RGB_image_size", std::to_string(value)); }
std::int32_t Cls_XML_header::RGB_Compressed_max_Size() const {
  return decimal_to_int32(read_text("//RGB_compressed_max_size"), "RGB_compressed_max_size");
}
void Cls_XML_header::RGB_Compressed_max_Size(std::int32_t value) {
  write_text("//RGB_compressed_max_size", std::to_string(value));
}
std::int32_t Cls_XML_header::RGB_Compressed_min_Size() const {
  return decimal_to_int32(read_text("//RGB_compressed_min_size"), "RGB_compressed_min_size");
}
void Cls_XML_header::RGB_Compressed_min_Size(std::int32_t value) {
  write_text("//RGB_compressed_min_size", std::to_string(value));
}
std::string Cls_XML_header::RGB_Max_Seen_size() const { return read_text("//RGB_max_seen_size"); }
std::string Cls_XML_header::RGB_Comp_Threshold() const { return read_text("//RGB_comp_threshold"); }
std::int16_t Cls_XML_header::JPG_Reduced_Qual_num() const {
  return decimal_to_int16(read_text("//RGB_JPEG_Quality_num_reduced"), "RGB_JPEG_Quality_num_reduced");
}
std::int32_t Cls_XML_header::RGB_Sample_Size() const {
  return decimal_to_int32(read_text("//RGB_sample_size"), "RGB_sample_size");
}
void Cls_XML_header::RGB_Sample_Size(std::int32_t value) { write_text("//RGB_sample_size", std::to_string(value)); }
std::int32_t Cls_XML_header::L_RGB_Sample_Size() const { return RGB_Sample_Size(); }
void Cls_XML_header::L_RGB_Sample_Size(std::int32_t value) { RGB_Sample_Size(value); }

std::string Cls_XML_header::RGB_fourcc() const { return read_text("//RGB_fourcc"); }
void Cls_XML_header::RGB_fourcc(std::string_view text) { write_text("//RGB_fourcc", text); }
std::string Cls_XML_header::RGB_fps() const { return read_text("//RGB_fps"); }
void Cls_XML_header::RGB_fps(std::string_view text) { write_text("//RGB_fps", text); }

std::string Cls_XML_header::RGB_JPEG_codec() const {
  const pugi::xml_node node = find("//RGB_JPEG_Codec");
  return node ? element_text(node) : std::string("unknown");
}
void Cls_XML_header::RGB_JPEG_codec(std::string_view text) { write_text("//RGB_JPEG_Codec", text); }
std::string Cls_XML_header::RGB_JPEG_Quality() const {
  const pugi::xml_node node = find("//RGB_JPEG_Quality");
  return node ? element_text(node) : std::string("0000");
}
void Cls_XML_header::RGB_JPEG_Quality(std::string_view text) { write_text("//RGB_JPEG_Quality", text); }

// Only the exact text "True" reads as true, so the template's "Y" reads false until a value is
// written.
bool Cls_XML_header::RGB_interlaced() const { return read_text("//RGB_interlaced") == "True"; }
void Cls_XML_header::RGB_interlaced(bool value) { write_text("//RGB_interlaced", true_false(value)); }
void Cls_XML_header::RGB_preview_on(bool value) { write_text("//RGB_preview_on", true_false(value)); }
// Reads through XML_string_to_Bool, so "t" and the template's "Y" both read true.
bool Cls_XML_header::RGB_Rotated() const { return XML_string_to_Bool(read_text("//RGB_rotated")); }
void Cls_XML_header::RGB_Rotated(bool value) { write_text("//RGB_rotated", Bool_to_XML_string(value)); }

// ---- section "runora" -------------------------------------------------------------------------

std::string Cls_XML_header::Runo_event() const { return read_text("//runo_event"); }
void Cls_XML_header::Runo_event(std::string_view text) { write_text("//runo_event", text); }
std::string Cls_XML_header::Runo_Heat_ID() const { return read_text("//runo_heat_ID"); }
void Cls_XML_header::Runo_Heat_ID(std::string_view text) { write_text("//runo_heat_ID", text); }
std::string Cls_XML_header::Runo_Heat_Name() const { return read_text("//runo_heat_name"); }
void Cls_XML_header::Runo_Heat_Name(std::string_view text) { write_text("//runo_heat_name", text); }

std::string Cls_XML_header::Runo_Heat_Length() const {
  const pugi::xml_node node = find("//runo_heat_length");
  return node ? element_text(node) : std::string();
}

std::string Cls_XML_header::Runo_Goal_Finish() const { return read_text("//runo_goal_finish"); }
// Goal and split setters skip a header without the element rather than throwing.
void Cls_XML_header::Runo_Goal_Finish(std::string_view text) { write_text_if_present("//runo_goal_finish", text); }
std::string Cls_XML_header::Runo_Goal_Split() const { return read_text("//runo_goal_split"); }
void Cls_XML_header::Runo_Goal_Split(std::string_view text) { write_text_if_present("//runo_goal_split", text); }

std::string Cls_XML_header::Runo_start_DateTime() const { return read_text("//runo_start_datetime"); }
void Cls_XML_header::Runo_start_DateTime(std::string_view text) { write_text("//runo_start_datetime", text); }

std::int32_t Cls_XML_header::Runo_heat_start_Local_mill() const {
  return decimal_to_int32(read_text("//runo_start_local_mill"), "runo_start_local_mill");
}
void Cls_XML_header::Runo_heat_start_Local_mill(std::int32_t value) {
  write_text("//runo_start_local_mill", std::to_string(value));
}

std::string Cls_XML_header::Runo_heat_start_PC_mill() const { return read_text("//runo_start_PC_mill"); }
void Cls_XML_header::Runo_heat_start_PC_mill(std::string_view text) { write_text("//runo_start_PC_mill", text); }

// Falls back to "0" both when the element is absent and when its text is not a decimal number.
std::string Cls_XML_header::Goal_Compensation() const {
  const pugi::xml_node node = find("//runo_goal_time_offset");
  if (!node) return "0";
  std::string text = element_text(node);
  return is_decimal_number(text) ? text : std::string("0");
}
void Cls_XML_header::Goal_Compensation(std::string_view text) { write_text("//runo_goal_time_offset", text); }
void Cls_XML_header::Split_Compensation(std::string_view text) { write_text("//runo_split_time_offset", text); }
void Cls_XML_header::Runo_box_delay(std::string_view text) { write_text("//runo_box_delay", text); }

std::string Cls_XML_header::Goal_Readout() const {
  const pugi::xml_node node = find("//runo_goal_readout");
  return node ? element_text(node) : std::string();
}

// Both attributes must be present and decimal within the int32 range; top="12" with rows="x" gives
// no value at all.
std::optional<std::pair<std::int32_t, std::int32_t>> Cls_XML_header::Goal_Readout_Rows() const {
  const pugi::xml_node node = find("//runo_goal_readout");
  if (!node) return std::nullopt;
  const auto whole = [&](const char* name) -> std::optional<std::int32_t> {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    const auto value = decimal_text_value(a.value());
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(*value);
  };
  const auto top = whole("top");
  const auto rows = whole("rows");
  if (!top || !rows) return std::nullopt;
  return std::make_pair(*top, *rows);
}

void Cls_XML_header::Goal_Readout_Rows(std::int32_t top, std::int32_t rows) {
  // Throws unless Goal_Readout has created the element; existing attributes are overwritten,
  // missing ones appended.
  pugi::xml_node node = require("//runo_goal_readout");
  const auto set = [&](const char* name, std::int32_t value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(std::to_string(value).c_str());
  };
  set("top", top);
  set("rows", rows);
}

// Empty text deletes the element, non-empty text replaces its content or creates it; an absent
// element with empty text changes nothing.
void Cls_XML_header::Goal_Readout(std::string_view text) {
  constexpr const char* kName = "runo_goal_readout";
  pugi::xml_node node = find("//runo_goal_readout");
  if (node) {
    if (!text.empty()) {
      set_element_text(node, text);
      return;
    }
    pugi::xml_node parent = node.parent();
    pugi::xml_node after = node.next_sibling();
    // The CRLF node compares equal because the parse options keep "\r\n" instead of normalising
    // it, so the element leaves no empty line behind.
    if (after.type() == pugi::node_pcdata && std::string_view(after.value()) == kLine_break) parent.remove_child(after);
    parent.remove_child(node);
    return;
  }
  if (text.empty()) return;
  // Beside the compensations, so a person reading the header finds the camera's figures together.
  pugi::xml_node anchor = find("//runo_split_time_offset");
  // Without the split offset element the readout goes at the end of the runora section; a header
  // built without that section makes require throw.
  pugi::xml_node section = anchor ? anchor.parent() : require("//runora");
  // Stepping past the anchor's CRLF puts the new element on its own line after it.
  if (anchor && anchor.next_sibling().type() == pugi::node_pcdata &&
      std::string_view(anchor.next_sibling().value()) == kLine_break) {
    anchor = anchor.next_sibling();
  }
  pugi::xml_node added = anchor ? section.insert_child_after(kName, anchor) : section.append_child(kName);
  set_element_text(added, text);
  // Gives the inserted element its own trailing CRLF, matching elements built by append_element.
  section.insert_child_after(pugi::node_pcdata, added).set_value(kLine_break);
}

// ---- per box ----------------------------------------------------------------------------------

std::string Cls_XML_header::Runo_Dog_name(std::int16_t box) const { return read_text(box_path(box, "dog_name")); }
void Cls_XML_header::Runo_Dog_name(std::int16_t box, std::string_view text) {
  write_text(box_path(box, "dog_name"), text);
}

std::int32_t Cls_XML_header::Runo_Heat_time(std::int16_t box, bool split) const {
  // The split flag picks between the split and heat time elements of the same box.
  const char* element = split ? "dog_split_time" : "dog_heat_time";
  return decimal_to_int32(read_text(box_path(box, element)), element);
}
void Cls_XML_header::Runo_Heat_time(std::int16_t box, bool split, std::int32_t value) {
  write_text(box_path(box, split ? "dog_split_time" : "dog_heat_time"), std::to_string(value));
}

// Returns 0 when the element is absent, not decimal, or outside the int32 range.
std::int32_t Cls_XML_header::Runo_Heat_Click_Time(std::int16_t box) const {
  const pugi::xml_node node = find(box_path(box, "dog_heat_click_time"));
  if (!node) return 0;
  const auto value = decimal_text_value(element_text(node));
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(*value);
}
void Cls_XML_header::Runo_Heat_Click_Time(std::int16_t box, std::int32_t value) {
  write_text_if_present(box_path(box, "dog_heat_click_time"), std::to_string(value));
}

std::int16_t Cls_XML_header::Runo_heat_frame(std::int16_t box) const {
  return decimal_to_int16(read_text(box_path(box, "dog_heat_frame")), "dog_heat_frame");
}
void Cls_XML_header::Runo_heat_frame(std::int16_t box, std::int16_t value) {
  write_text(box_path(box, "dog_heat_frame"), std::to_string(value));
}
std::int16_t Cls_XML_header::Runo_split_frame(std::int16_t box) const {
  return decimal_to_int16(read_text(box_path(box, "dog_split_frame")), "dog_split_frame");
}
void Cls_XML_header::Runo_split_frame(std::int16_t box, std::int16_t value) {
  write_text(box_path(box, "dog_split_frame"), std::to_string(value));
}

std::string Cls_XML_header::Runo_reading(std::int16_t box, bool split) const {
  const pugi::xml_node node = find(box_path(box, split ? "dog_split_reading" : "dog_heat_reading"));
  return node ? element_text(node) : std::string();
}

// Readings are optional per box: empty text removes the element together with its CRLF, other text
// replaces or appends it; a missing box makes require throw.
void Cls_XML_header::Runo_reading(std::int16_t box, bool split, std::string_view text) {
  const char* name = split ? "dog_split_reading" : "dog_heat_reading";
  pugi::xml_node box_node = require("//box[@id='" + std::to_string(box) + "']");
  pugi::xml_node node = box_node.child(name);
  if (text.empty()) {
    if (!node) return;
    // The line break written after the element goes with it.
    pugi::xml_node after = node.next_sibling();
    if (after.type() == pugi::node_pcdata && std::string_view(after.value()) == kLine_break) box_node.remove_child(after);
    box_node.remove_child(node);
    return;
  }
  if (node) set_element_text(node, text);
  else append_element(box_node, name, std::string(text));
}

// True only for the exact text "True", so the template's "f" and an absent element both read
// false.
bool Cls_XML_header::Runo_dead_heat(std::int16_t box) const {
  const pugi::xml_node node = find(box_path(box, "dog_dead_heat"));
  return node && element_text(node) == "True";
}
// A header without the element takes no dead-heat value and raises nothing.
void Cls_XML_header::Runo_dead_heat(std::int16_t box, bool value) {
  write_text_if_present(box_path(box, "dog_dead_heat"), true_false(value));
}

}  // namespace runora
