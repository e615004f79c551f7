// The recording object's shared state: creation, closing with the frame count, the header
// properties it offers and the properties text. Writing and reading live in their own files.
#include "recording/video_file_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "infra/error_handler.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "infra/whole_number.h"

namespace runora {

namespace {

// The module and class name under which every failure of this file is reported.
const Container kAviHandler{"Class Module", "cls_AVI_handler"};

// Runs a header access; a failure is reported under the property's name and the fallback returned.
template <class T, class F>
T guarded(const char* property, F&& access, T fallback) {
  // Only std::exception is caught; anything else propagates to the caller.
  try {
    return access();
  } catch (const std::exception& e) {
    report_failure(kAviHandler, property, e);
    return fallback;
  }
}

template <class F>
void guarded_write(const char* property, F&& access) {
  // The write form: a failure is reported and nothing is returned.
  try {
    access();
  } catch (const std::exception& e) {
    report_failure(kAviHandler, property, e);
  }
}

// The header's whole-number texts that read 0 when they are not numeric.
template <class Int>
Int whole_or_zero(const std::string& text) {
  // A leading plus or minus is accepted. For example, "25" gives 25, while "abc" or an
  // out-of-range text gives 0.
  return parse_whole_number<Int>(text, {.sign = SignRule::plus_or_minus}).if_ok().value_or(0);
}

std::string number_text(double value, int decimals) {
  // Rounded to `decimals` places, halves to even, shown without trailing zeros.
  const double scale = std::pow(10.0, decimals);
  // Example: 12.25 with one decimal scales to 122.5, which rounds to the even 122 and gives
  // "12.2". 3.0 prints as "3.0" and is trimmed to "3".
  const double rounded = std::nearbyint(value * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string s = buffer;
  // Zeros are stripped only after a decimal point, so a whole number such as "120" keeps its
  // zeros.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

cls_VideoFile_handler::cls_VideoFile_handler()
    : m_Header(std::make_unique<Cls_XML_header>()), m_Work_Buffer(static_cast<std::size_t>(kWorkBufferSize) + 1, 0) {
  // Starts with an empty sample record and 720 by 576 pictures until a recording sets its own
  // size.
  xw3::init_sample_record(m_Sample_Record, 0);
  recreate_pictures(720, 576);
}

cls_VideoFile_handler::~cls_VideoFile_handler() {
  // Close_File can throw from outside its own try block, and a destructor must not let that
  // escape.
  try {
    Close_File();
  } catch (...) {  // closing on destruction must not throw
  }
}

void cls_VideoFile_handler::recreate_pictures(std::int32_t width, std::int32_t height) {
  m_Decoded_Picture.Create(width, height);
  m_Field_Picture.Create(width, height);
  // The rotation picture has width and height swapped, to receive a picture turned by a quarter.
  m_Rotation_Picture.Create(height, width);
}

void cls_VideoFile_handler::reset_reading_state() {
  // After a reset no frame is held, so Held_JPEG returns empty until a record is read again.
  m_Last_Read_Frame = 0;
  m_Held_Decoded = false;
  m_Held_Check = xw3::RecordCheck::NoSampleMagic;
  m_Read_Fields = {};
  m_Record_Error = false;
  m_Frames_Past_Count = 0;
}

void cls_VideoFile_handler::Close_File() {
  // Traces 1 for an open file and 0 for a closed one.
  Trace_Items("*Close_File m_File_Num = ", m_File.is_open() ? 1 : 0);
  if (!m_File.is_open()) return;
  try {
    Trace_Items("*Close_File xw3, m_RGB_frames_appended = ", m_Frames_Appended);
    // The rest of a run that a count during the append already started is counted whatever its size.
    if (m_File.writable() && (m_Frames_Appended > 2 || (m_Frames_Appended > 0 && m_Run_Counted))) {
      count_pending_frames();
    }
  } catch (const std::exception& e) {
    // The frames stay in the file; a count that could not be written must not pass unnoticed.
    report_failure(kAviHandler, "Close_File", e);
  }
  // The run ends here unless this was the close that measures a run's first record.
  if (m_Frames_Appended == 0) m_Run_Counted = false;
  // The file closes only after counting, because counting writes through it.
  m_File.close();
  reset_reading_state();
  // The sample size stays 0 until a later open sets it.
  m_Sample_Size = 0;
}

std::int64_t cls_VideoFile_handler::File_size() const {
  try {
    // An open file is measured directly. Otherwise the file name is opened read-only just for
    // measuring.
    if (m_File.is_open()) return m_File.length();
    RecordingFile probe;
    probe.open(m_File_Name, RecordingFile::Mode::ReadOnly);
    return probe.length();
  } catch (const std::exception&) {
    // Any failure, including a missing file or an empty name, reads as size 0.
    return 0;
  }
}

std::int16_t cls_VideoFile_handler::XW3_Capture_Delta() const {
  const std::int32_t d = m_Read_Fields.capture_delta;
  // Clamps to the int16 range, so 40000 becomes 32767 and -40000 becomes -32768.
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(d, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

std::int16_t cls_VideoFile_handler::XW3_Compression_Quality() const {
  // Quality is clamped to -1 through 100.
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(m_Read_Fields.quality, -1, 100));
}

std::vector<std::uint8_t> cls_VideoFile_handler::Held_JPEG() const {
  // Empty when no frame has been read or the last record check was not Ok. Otherwise copies
  // jpeg_size bytes starting at the data offset of the last read record.
  if (m_Last_Read_Frame == 0 || m_Held_Check != xw3::RecordCheck::Ok) return {};
  const auto first = m_Read_Record.begin() + static_cast<std::ptrdiff_t>(xw3::kDataOffset);
  return {first, first + m_Read_Fields.jpeg_size};
}

std::int16_t cls_VideoFile_handler::Measured_fps() {
  // The header's fps text is parsed as a whole number; a non-numeric text gives 0 and a failure is
  // reported.
  return guarded<std::int16_t>(
      "Measured_fps", [&] { return whole_or_zero<std::int16_t>(m_Header->RGB_fps()); }, 0);
}

void cls_VideoFile_handler::Dump_XML_Header(const std::string& file_name) { m_Header->Dump_XML_to_File(file_name); }

std::string cls_VideoFile_handler::XW3_Properties() {
  // Without a file name there are no properties to show.
  if (m_File_Name.empty()) return {};
  // A header field that throws shows as empty here without being reported, unlike the guarded
  // properties below.
  auto text = [&](auto&& read) -> std::string {
    try {
      return read();
    } catch (const std::exception&) {
      return {};
    }
  };
  // File_size opens the file by name when it is closed, and gives 0 on failure.
  const std::int64_t length = File_size();
  const std::int64_t frames = m_Stored_Num_Frames;
  const std::int64_t picture_bytes = static_cast<std::int64_t>(m_Width) * m_Height * 3;
  // Average bytes per frame, by integer division; no stored frames gives 0.
  const std::int64_t average_frame = frames > 0 ? length / frames : 0;
  // Example: 10,368,000 bytes over 100 frames of 720 by 576 by 3 bytes (1,244,160) is 103,680 per
  // frame, 8.33 percent, truncated to 8.
  const std::int64_t ratio =
      frames > 0 && picture_bytes > 0
          ? static_cast<std::int64_t>(static_cast<double>(length) / static_cast<double>(frames) /
                                      static_cast<double>(picture_bytes) * 100.0)
          : 0;
  // A rotated recording lists height first, followed by "Rotated".
  const std::string dimensions = m_Rotated ? std::to_string(m_Height) + "*" + std::to_string(m_Width) + " Rotated"
                                           : std::to_string(m_Width) + "*" + std::to_string(m_Height);
  const std::string bool_text[2] = {"False", "True"};
  const std::string lines[] = {
      "File size: " + number_text(static_cast<double>(length) / 1048576.0, 1) + " MB",
      "Average frame size : " + std::to_string(average_frame / 1024) + " kB",
      "Read RGB sample size  : " + std::to_string(m_Read_Sample_Size),
      "Average compression ratio : " + std::to_string(ratio) + "%",
      "Frames : " + std::to_string(frames),
      "Segments : " + text([&] { return std::to_string(m_Header->Segments_no()); }),
      "Rotated : " + bool_text[m_Rotated ? 1 : 0],
      "Dimensions : " + dimensions,
      "Fourcc : " + m_Fourcc,
      "Codec : " + m_Read_Codec_Name,
      "Base Quality : " + std::to_string(m_Read_Base_Quality),
      "Reduced Quality instances : " + text([&] { return std::to_string(m_Header->JPG_Reduced_Qual_num()); }),
      "JPG Threshold : " + text([&] { return m_Header->RGB_Max_Seen_size(); }) + "/" +
          text([&] { return m_Header->RGB_Comp_Threshold(); }),
      "Max JPG : " + text([&] { return std::to_string(m_Header->RGB_Compressed_max_Size()); }),
      "Min JPG : " + text([&] { return std::to_string(m_Header->RGB_Compressed_min_Size()); }),
      "Measured fps : " + text([&] { return m_Header->RGB_fps(); }),
      "Interlaced : " + bool_text[m_Interlaced ? 1 : 0],
      "Capture Computer : " + text([&] { return m_Header->Comp_Name(); }),
      "Capture property : " + text([&] { return m_Header->Capture_property(); }),
      "Capture .exe name : " + text([&] { return m_Header->Exe_Name(); }),
      "Phidget serial : " + text([&] { return m_Header->Phidget_serial(); }),
      "Comment : " + text([&] { return m_Header->comment(1); }),
  };
  // Lines are joined with CRLF, with no separator after the last one.
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

// ---- header properties ---------------------------------------------------------------------------

std::string cls_VideoFile_handler::Computer_name() {
  // Each getter below reports a header failure under its own name and returns an empty text, 0 or
  // false instead.
  return guarded<std::string>("Computer_name", [&] { return m_Header->Comp_Name(); }, {});
}
std::string cls_VideoFile_handler::OS_version() {
  return guarded<std::string>("OS_version", [&] { return m_Header->OS_version(); }, {});
}
std::string cls_VideoFile_handler::Program_ID() {
  return guarded<std::string>("Program_ID", [&] { return m_Header->prog_id(); }, {});
}
std::string cls_VideoFile_handler::Program_Major() {
  return guarded<std::string>("Program_Major", [&] { return m_Header->Prog_Major(); }, {});
}
std::string cls_VideoFile_handler::Program_Minor() {
  return guarded<std::string>("Program_Minor", [&] { return m_Header->Prog_Minor(); }, {});
}
std::string cls_VideoFile_handler::Program_Revision() {
  return guarded<std::string>("Program_Revision", [&] { return m_Header->Prog_Revision(); }, {});
}
std::int16_t cls_VideoFile_handler::Segments_Num() {
  return guarded<std::int16_t>("Segments_Num", [&] { return m_Header->Segments_no(); }, 0);
}
std::string cls_VideoFile_handler::Runo_event() {
  return guarded<std::string>("Runo_event", [&] { return m_Header->Runo_event(); }, {});
}
void cls_VideoFile_handler::Runo_event(const std::string& text) {
  // Each setter below reports a header failure under its own name and returns nothing.
  guarded_write("Runo_event", [&] { m_Header->Runo_event(text); });
}
std::string cls_VideoFile_handler::Runo_Heat_ID() {
  return guarded<std::string>("Runo_Heat_ID", [&] { return m_Header->Runo_Heat_ID(); }, {});
}
void cls_VideoFile_handler::Runo_Heat_ID(const std::string& text) {
  guarded_write("Runo_Heat_ID", [&] { m_Header->Runo_Heat_ID(text); });
}
std::string cls_VideoFile_handler::Runo_Heat_Name() {
  return guarded<std::string>("Runo_Heat_Name", [&] { return m_Header->Runo_Heat_Name(); }, {});
}
void cls_VideoFile_handler::Runo_Heat_Name(const std::string& text) {
  guarded_write("Runo_Heat_Name", [&] { m_Header->Runo_Heat_Name(text); });
}
std::string cls_VideoFile_handler::Runo_Heat_Length() {
  return guarded<std::string>("Runo_Heat_Length", [&] { return m_Header->Runo_Heat_Length(); }, {});
}
std::string cls_VideoFile_handler::Runo_Dog_name(std::int16_t box) {
  // The competitor's name is read for the given box number.
  return guarded<std::string>("Runo_Dog_name", [&] { return m_Header->Runo_Dog_name(box); }, {});
}
void cls_VideoFile_handler::Runo_Dog_name(std::int16_t box, const std::string& text) {
  guarded_write("Runo_Dog_name", [&] { m_Header->Runo_Dog_name(box, text); });
}
std::string cls_VideoFile_handler::Runo_Goal_Finish() {
  return guarded<std::string>("Runo_Goal_Finish", [&] { return m_Header->Runo_Goal_Finish(); }, {});
}
void cls_VideoFile_handler::Runo_Goal_Finish(const std::string& text) {
  guarded_write("Runo_Goal_Finish", [&] { m_Header->Runo_Goal_Finish(text); });
}
std::string cls_VideoFile_handler::Runo_Goal_Split() {
  return guarded<std::string>("Runo_Goal_Split", [&] { return m_Header->Runo_Goal_Split(); }, {});
}
void cls_VideoFile_handler::Runo_Goal_Split(const std::string& text) {
  guarded_write("Runo_Goal_Split", [&] { m_Header->Runo_Goal_Split(text); });
}
void cls_VideoFile_handler::Runo_box_delay(const std::string& text) {
  guarded_write("Runo_box_delay", [&] { m_Header->Runo_box_delay(text); });
}
std::string cls_VideoFile_handler::Runo_Goal_compensation() {
  // Falls back to "0" rather than an empty text, so a failed read still gives a number.
  return guarded<std::string>("Runo_Goal_compensation", [&] { return m_Header->Goal_Compensation(); }, "0");
}
void cls_VideoFile_handler::Runo_Goal_compensation(const std::string& text) {
  guarded_write("Runo_Goal_compensation", [&] { m_Header->Goal_Compensation(text); });
}
std::string cls_VideoFile_handler::Runo_Goal_readout() {
  // Falls back to an empty text.
  return guarded<std::string>("Runo_Goal_readout", [&] { return m_Header->Goal_Readout(); }, "");
}
void cls_VideoFile_handler::Runo_Goal_readout(const std::string& text) {
  guarded_write("Runo_Goal_readout", [&] { m_Header->Goal_Readout(text); });
}
std::optional<std::pair<std::int32_t, std::int32_t>> cls_VideoFile_handler::Runo_Goal_readout_rows() {
  // The rows getter and setter report under "Runo_Goal_readout", the same name as the text form.
  return guarded<std::optional<std::pair<std::int32_t, std::int32_t>>>(
      "Runo_Goal_readout", [&] { return m_Header->Goal_Readout_Rows(); }, std::nullopt);
}
void cls_VideoFile_handler::Runo_Goal_readout_rows(std::int32_t top, std::int32_t rows) {
  guarded_write("Runo_Goal_readout", [&] { m_Header->Goal_Readout_Rows(top, rows); });
}
void cls_VideoFile_handler::Runo_Split_compensation(const std::string& text) {
  guarded_write("Runo_Split_compensation", [&] { m_Header->Split_Compensation(text); });
}
void cls_VideoFile_handler::Phidget_serial(const std::string& text) {
  guarded_write("Phidget_serial", [&] { m_Header->Phidget_serial(text); });
}
std::int32_t cls_VideoFile_handler::Runo_heat_start_local() {
  // The local start time is read as a number directly, with 0 on failure.
  return guarded<std::int32_t>("Runo_heat_start_local", [&] { return m_Header->Runo_heat_start_Local_mill(); }, 0);
}
void cls_VideoFile_handler::Runo_heat_start_local(std::int32_t mill) {
  guarded_write("Runo_heat_start_local", [&] { m_Header->Runo_heat_start_Local_mill(mill); });
}
std::int32_t cls_VideoFile_handler::Runo_start_PC_mill() {
  // The PC start time is stored as text. A non-numeric value reads as 0, and the setter writes the
  // decimal text of the number.
  return guarded<std::int32_t>(
      "Runo_start_PC_mill", [&] { return whole_or_zero<std::int32_t>(m_Header->Runo_heat_start_PC_mill()); }, 0);
}
void cls_VideoFile_handler::Runo_start_PC_mill(std::int32_t mill) {
  guarded_write("Runo_start_PC_mill", [&] { m_Header->Runo_heat_start_PC_mill(std::to_string(mill)); });
}
std::string cls_VideoFile_handler::Runo_start_DateTime() {
  return guarded<std::string>("Runo_start_DateTime", [&] { return m_Header->Runo_start_DateTime(); }, {});
}
void cls_VideoFile_handler::Runo_start_DateTime(const std::string& text) {
  guarded_write("Runo_start_DateTime", [&] { m_Header->Runo_start_DateTime(text); });
}
std::int32_t cls_VideoFile_handler::Runo_Heat_time(std::int16_t box, bool split) {
  // split chooses between the box's split time and its finish time, with 0 on failure.
  return guarded<std::int32_t>("Runo_Heat_time", [&] { return m_Header->Runo_Heat_time(box, split); }, 0);
}
void cls_VideoFile_handler::Runo_Heat_time(std::int16_t box, bool split, std::int32_t mill) {
  guarded_write("Runo_Heat_time", [&] { m_Header->Runo_Heat_time(box, split, mill); });
}
std::int32_t cls_VideoFile_handler::Runo_Heat_Click_Time(std::int16_t box) {
  // The click time for a box reads 0 when the header cannot be read.
  return guarded<std::int32_t>("Runo_Heat_Click_Time", [&] { return m_Header->Runo_Heat_Click_Time(box); }, 0);
}
void cls_VideoFile_handler::Runo_Heat_Click_Time(std::int16_t box, std::int32_t mill) {
  guarded_write("Runo_Heat_Click_Time", [&] { m_Header->Runo_Heat_Click_Time(box, mill); });
}
std::int16_t cls_VideoFile_handler::Runo_heat_frame(std::int16_t box) {
  // Frame numbers are int16 values; a failed read gives frame 0.
  return guarded<std::int16_t>("Runo_heat_frame", [&] { return m_Header->Runo_heat_frame(box); }, 0);
}
void cls_VideoFile_handler::Runo_heat_frame(std::int16_t box, std::int16_t frame) {
  guarded_write("Runo_heat_frame", [&] { m_Header->Runo_heat_frame(box, frame); });
}
std::int16_t cls_VideoFile_handler::Runo_split_frame(std::int16_t box) {
  return guarded<std::int16_t>("Runo_split_frame", [&] { return m_Header->Runo_split_frame(box); }, 0);
}
void cls_VideoFile_handler::Runo_split_frame(std::int16_t box, std::int16_t frame) {
  guarded_write("Runo_split_frame", [&] { m_Header->Runo_split_frame(box, frame); });
}
bool cls_VideoFile_handler::Runo_dead_heat(std::int16_t box) {
  // A failed read reports no dead heat.
  return guarded<bool>("Runo_dead_heat", [&] { return m_Header->Runo_dead_heat(box); }, false);
}
void cls_VideoFile_handler::Runo_dead_heat(std::int16_t box, bool dead_heat) {
  guarded_write("Runo_dead_heat", [&] { m_Header->Runo_dead_heat(box, dead_heat); });
}

}  // namespace runora
