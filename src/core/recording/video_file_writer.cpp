// The recording object's writing side: a new file with its header, the header rewritten in place
// (and on the disk before the call returns), the data area sized from test compressions, and each
// frame of a heat window compressed until it fits and appended as one sample record.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>

#include "capture/heat_frames.h"
#include "capture/jpeg_codec.h"
#include "infra/error_handler.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "recording/compression_rules.h"
#include "recording/header_journal.h"
#include "recording/record_scan.h"
#include "recording/recording_event_log.h"
#include "recording/video_file_handler.h"
#include "recording/write_cut.h"

namespace runora {

namespace {

const Container kRgbFileHandler{"Class Module", "Class_RGB_file_handler"};

constexpr int kPermissionDenied = 70;

// The present date and time as the header's update stamp ("2026-05-03 14:07:09").
std::string general_date_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string suffix_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

}  // namespace

void cls_VideoFile_handler::File_name(const std::string& path) {
  m_File_Name = path;
  m_File_Suffix = suffix_of(path);
}

void cls_VideoFile_handler::Cropped_X(std::int32_t width) { m_Cropped_X = width; }

void cls_VideoFile_handler::Cropped_Y(std::int32_t height) {
  m_Cropped_Y = height;
  m_Compression_Picture.Create(m_Cropped_X, m_Cropped_Y);
}

void cls_VideoFile_handler::RGB_interlaced(bool interlaced) { m_Interlaced_Flag = interlaced; }

void cls_VideoFile_handler::Running_Fps(std::int16_t fps) {
  try {
    m_Header->RGB_fps(std::to_string(fps));
  } catch (const std::exception& e) {
    report_failure({"Class Module", "cls_AVI_handler"}, "Running_Fps", e);
  }
}

void cls_VideoFile_handler::Initiate_XW3_File(const std::string& /*path*/) {
  m_Data_Area_Size = 0;
  m_Last_Compressed_Size = 0;
  m_Max_Compressed_Size = 0;
  m_Min_Compressed_Size = 999999;
  m_Reduced_Quality_Count = 0;
  m_Lowest_Quality = kBaseQuality;
  // Frames still pending from an older file belong to that file, not to this one.
  m_Frames_Appended = 0;
  m_Sample_Size = 0;
  xw3::init_sample_record(m_Sample_Record, 0);
  m_Run_Counted = false;
  if (m_File.is_open()) Close_File();
  // A new recording starts empty even where an older file of that name lay, and an old header
  // journal beside it belongs to the old file.
  RecordingFile fresh;
  fresh.open(m_File_Name, RecordingFile::Mode::ReadWriteTruncate);
  fresh.close();
  try {
    RecordingFile::remove(xw3::header_journal_path(m_File_Name));
    Create_XW3_header();
  } catch (const WriteCut&) {
    throw;
  } catch (...) {
    // A stub without its whole header block (a full disk) must not stay behind to be opened or
    // appended to as a recording.
    m_File.close();
    try {
      RecordingFile::remove(m_File_Name);
    } catch (const std::exception&) {
    }
    throw;
  }
}

void cls_VideoFile_handler::Create_XW3_header() {
  Trace_Text("*Create_XW3_header");
  auto header = std::make_unique<Cls_XML_header>();
  header->rgb(true);
  header->Create_Header(m_Capture_texts);
  header->RGB_X(static_cast<std::int16_t>(m_Cropped_X));
  header->RGB_Y(static_cast<std::int16_t>(m_Cropped_Y));
  header->RGB_interlaced(m_Interlaced_Flag);
  header->RGB_preview_on(false);
  header->RGB_JPEG_Quality(std::to_string(kBaseQuality));
  header->RGB_fps("0");
  header->RGB_Rotated(false);
  header->Hdr_spare1("0");
  header->comment(1, "");
  header->RGB_fourcc(m_Codec_Name == "Intel" ? "IJL" : "MJPG");
  header->RGB_JPEG_codec(m_Codec_Name);
  m_Header = std::move(header);
  Trace_Items("Write_XW3_Header m_File_Name = : ", m_File_Name);
  if (!m_File.is_open()) {
    m_File.open(m_File_Name, RecordingFile::Mode::ReadWriteCreate);
    Trace_Text("*Create_XW3_header Open file!");
    try {
      Write_XW3_header();
    } catch (...) {
      m_File.close();
      throw;
    }
    m_File.close();
  } else {
    Write_XW3_header();
  }
}

void cls_VideoFile_handler::Write_XW3_header() {
  Trace_Items("*Write_XW3_header, m_File_Num =  ", m_File.is_open() ? 1 : 0);
  if (!m_File.is_open()) return;
  // Built completely before anything is written: a refused header leaves the stored one intact.
  const std::vector<std::uint8_t> block = xw3::build_top_header_block(m_Header->XML_string());
  bool journal_missing = false;
  xw3::write_top_block_safely(m_File, m_File_Name, block, journal_missing);
  if (journal_missing)
    recording_event_log("No header journal could be made beside " + m_File_Name +
                        "; the header was written without one");
}

void cls_VideoFile_handler::refuse_write_when_read_only() const {
  // Root may write any file: the permission bits, not the access check, say what is read-only.
  if (m_Read_Only || recording_is_read_only(m_File_Name))
    throw Failure(kPermissionDenied, "The recording is read-only: " + m_File_Name);
}

bool cls_VideoFile_handler::Write_XML_Header() {
  try {
    m_File_Suffix = suffix_of(m_File_Name);
    m_Header->Update_Time(general_date_now());
    m_Header->Update_Program(kProgram_ID);
    refuse_write_when_read_only();
    if (!m_File.is_open()) m_File.open(m_File_Name, RecordingFile::Mode::ReadWriteCreate);
    Write_XW3_header();
    return true;
  } catch (const std::exception& e) {
    report_failure({"Class Module", "cls_AVI_handler"}, "Write_XML_header", e);
    return false;
  }
}

// ---- compression ---------------------------------------------------------------------------------

std::int32_t cls_VideoFile_handler::compress_frame_at(const HeatFrames& frames, std::int32_t k, std::int32_t quality) {
  const CVideobuff_RGB& frame = frames.item(k);
  if (m_Compression_Picture.empty() || m_Compression_Picture.Width() != m_Cropped_X ||
      m_Compression_Picture.Height() != m_Cropped_Y) {
    if (!m_Compression_Picture.Create(m_Cropped_X, m_Cropped_Y))
      throw Failure(failure_number::invalid_argument,
                    "No compression picture of " + std::to_string(m_Cropped_X) + " x " + std::to_string(m_Cropped_Y));
  }
  // A frame of another size would be read past its end.
  if (frame.Video_Adress() == nullptr || frame.RGB_Length() != m_Compression_Picture.SizeImage())
    throw Failure(failure_number::invalid_argument,
                  "Frame " + std::to_string(k) + " holds " + std::to_string(frame.RGB_Length()) +
                      " bytes; the recording's frames hold " + std::to_string(m_Compression_Picture.SizeImage()));
  std::memcpy(m_Compression_Picture.DIBSectionBitsPtr(), frame.Video_Adress(),
              static_cast<std::size_t>(frame.RGB_Length()));
  std::int32_t size = kEncoderBufferSize;
  Encode_JPG(m_Compression_Picture, m_Work_Buffer.data(), size, quality);
  m_Last_Compressed_Size = size;
  return size;
}

void cls_VideoFile_handler::Compress_Frame(std::int32_t k, std::int32_t quality) {
  try {
    compress_frame_at(g_Heat_frames(), k, quality);
  } catch (const std::exception& e) {
    report_failure(kRgbFileHandler, "Compress_Frame", e);
  }
}

void cls_VideoFile_handler::note_compressed_size(std::int32_t size) {
  m_Max_Compressed_Size = std::max(m_Max_Compressed_Size, size);
  m_Min_Compressed_Size = std::min(m_Min_Compressed_Size, size);
}

std::int32_t cls_VideoFile_handler::Calculate_Compressed_Size(HeatFrames& frames) {
  std::int32_t largest = 0;
  for (const std::int32_t position : sizing_positions(frames.count())) {
    try {
      largest = std::max(largest, compress_frame_at(frames, position, kBaseQuality));
    } catch (const std::exception& e) {
      report_failure(kRgbFileHandler, "Compress_Frame", e);
    }
  }
  if (largest == 0) return m_Data_Area_Size;  // nothing to size from: D stays as it was
  m_Data_Area_Size = data_area_size_for(largest);
  prepare_sample_record();
  m_Header->RGB_Image_size(m_Data_Area_Size);
  Write_XML_Header();
  return m_Header->RGB_Image_size();
}

void cls_VideoFile_handler::prepare_sample_record() {
  const auto wanted = static_cast<std::size_t>(m_Data_Area_Size) + static_cast<std::size_t>(xw3::kSampleOverhead);
  if (m_Sample_Record.size() != wanted) xw3::init_sample_record(m_Sample_Record, m_Data_Area_Size);
}

// ---- appending -----------------------------------------------------------------------------------

void cls_VideoFile_handler::open_for_writing_at_end() {
  refuse_write_when_read_only();
  m_File.open(m_File_Name, RecordingFile::Mode::ReadWrite);
  // A stub shorter than the top block has no header to count into: records behind it would lie at
  // the wrong offsets.
  if (m_File.length() < xw3::kTopHeaderSize) {
    m_File.close();
    throw Failure(failure_number::path_access, "Recording shorter than its header block: " + m_File_Name);
  }
  Read_XW3_Headers();
  if (!m_File.is_open() || !header_is_usable())
    throw Failure(failure_number::path_access, "Recording header refused: " + m_File_Name);
  // The records of a file all have the file's data area; an object that was sized for another
  // file must not append records of another size.
  const std::int32_t stored = m_Header->RGB_Image_size();
  if (stored < 0 || stored > kWorkBufferSize + 10'000)
    throw Failure(failure_number::invalid_argument,
                  "Recording states a data area of " + std::to_string(stored) + " bytes: " + m_File_Name);
  if (stored > 0) m_Data_Area_Size = stored;
  const std::int32_t stored_sample = m_Header->RGB_Sample_Size();
  if (stored_sample > 0 && stored_sample != xw3::kSampleOverhead + m_Data_Area_Size)
    throw Failure(failure_number::invalid_argument,
                  "Recording's records of " + std::to_string(stored_sample) + " bytes do not match its data area of " +
                      std::to_string(m_Data_Area_Size) + " bytes: " + m_File_Name);
  prepare_sample_record();
  place_append_position();
}

void cls_VideoFile_handler::place_append_position() {
  // Records go behind the last whole record. Whole records the header does not count yet (pending
  // from this object's run, or left by an append that was interrupted) are counted with this run;
  // a record cut short by the interruption is cut off, so the new records land on their offsets.
  const std::int32_t counted = m_Header->Frames_no();
  const std::int32_t sample_size = xw3::kSampleOverhead + m_Data_Area_Size;
  if (m_Data_Area_Size > 0 && counted >= 0) {
    const std::int64_t counted_end = xw3::record_offset(counted + 1, sample_size);
    if (m_File.length() < counted_end)
      throw Failure(failure_number::path_access, "Recording holds fewer records than it counts: " + m_File_Name);
    const std::int32_t past = xw3::whole_records_from(m_File, counted + 1, sample_size, 32767 - counted);
    m_Frames_Appended = past;
    m_Append_Position = xw3::record_offset(counted + past + 1, sample_size);
    if (m_File.length() > m_Append_Position) m_File.truncate(m_Append_Position);
  } else {
    m_Append_Position = m_File.length();
  }
  m_Last_Count_Time = std::chrono::steady_clock::now();
}

void cls_VideoFile_handler::Count_Frames_Every(std::int32_t records, std::int32_t milliseconds) {
  m_Count_Every_Records = std::max(3, records);
  m_Count_Every_Milliseconds = std::max(0, milliseconds);
}

bool cls_VideoFile_handler::count_is_due() const {
  // More than 2 pending, as at a counting close; the measuring close after a run's first frame
  // must not count.
  if (m_Frames_Appended <= 2) return false;
  if (m_Frames_Appended >= m_Count_Every_Records) return true;
  const auto since = std::chrono::steady_clock::now() - m_Last_Count_Time;
  return since >= std::chrono::milliseconds(m_Count_Every_Milliseconds);
}

void cls_VideoFile_handler::count_pending_frames() {
  // Refuse to count past what the header's 16-bit frame count can hold.
  const std::int32_t counted = m_Header->Frames_no() + m_Frames_Appended;
  if (counted > std::numeric_limits<std::int16_t>::max())
    throw Failure(failure_number::overflow, "Recording holds more frames than its header can count");
  // The records reach the disk before the header counts them: a counted frame is always a whole one.
  m_File.sync();
  m_Header->Frames_no(static_cast<std::int16_t>(counted));
  m_Frames_Appended = 0;
  // Every record is 58 + D bytes; when no run measured it, that is the size.
  const std::int32_t sample_size =
      m_Sample_Size > 0 ? m_Sample_Size : (m_Data_Area_Size > 0 ? xw3::kSampleOverhead + m_Data_Area_Size : 0);
  if (sample_size > 0) m_Header->RGB_Sample_Size(sample_size);
  // Known from here on: the run's next frame needs no close to measure it.
  if (m_Sample_Size == 0) m_Sample_Size = sample_size;
  if (!m_Run_Counted) m_Header->Segments_no(static_cast<std::int16_t>(m_Header->Segments_no() + 1));
  m_Run_Counted = true;
  if (m_Header->RGB_Compressed_max_Size() < m_Max_Compressed_Size) m_Header->RGB_Compressed_max_Size(m_Max_Compressed_Size);
  if (m_Min_Compressed_Size < m_Header->RGB_Compressed_min_Size()) m_Header->RGB_Compressed_min_Size(m_Min_Compressed_Size);
  Write_XW3_header();
  m_Last_Count_Time = std::chrono::steady_clock::now();
}

void cls_VideoFile_handler::Open_xw3_for_Append() {
  Trace_Text("*Open_xw3_for_Append");
  if (!m_File.is_open()) {
    open_for_writing_at_end();
  } else {
    refuse_write_when_read_only();
    prepare_sample_record();
    place_append_position();
  }
}

bool cls_VideoFile_handler::Append_Heat_Window() {
  HeatFrames& window = g_Heat_frames();
  if (m_Data_Area_Size == 0) Calculate_Compressed_Size(window);
  Close_File();
  Open_xw3_for_Append();
  bool whole = true;
  for (std::int32_t k = 1; k <= window.count() && whole; ++k) whole = Append_RGB_Frame(k);
  Close_File();
  return whole;
}

bool cls_VideoFile_handler::Append_RGB_Frame(std::int32_t k) {
  try {
    if (!m_File.is_open()) open_for_writing_at_end();
    const HeatFrames& frames = g_Heat_frames();
    const CVideobuff_RGB& frame = frames.item(k);
    xw3::SampleFields fields;
    fields.capture_local = frame.Capture_Local();
    fields.capture_mill = frame.Capture_Mill();
    fields.capture_delta = frame.Capture_Delta();

    const QualityLoopOutcome outcome =
        run_quality_loop(kBaseQuality, m_Data_Area_Size, [&](std::int32_t quality) -> std::optional<std::int32_t> {
          try {
            const std::int32_t size = compress_frame_at(frames, k, quality);
            note_compressed_size(size);
            return size;
          } catch (const std::exception& e) {
            report_failure(kRgbFileHandler, "Compress_Frame", e);
            return std::nullopt;
          }
        });

    fields.quality = outcome.quality;
    if (outcome.quality != kBaseQuality) ++m_Reduced_Quality_Count;
    m_Lowest_Quality = std::min(m_Lowest_Quality, outcome.quality);
    fields.jpeg_size = outcome.fits ? outcome.size : 0;
    if (!outcome.fits) {
      recording_event_log("Frame " + std::to_string(k) + " (capture_mill " + std::to_string(fields.capture_mill) +
                          ") does not fit the data area of " + std::to_string(m_Data_Area_Size) +
                          " bytes even at quality " + std::to_string(outcome.quality) +
                          "; stored without picture, time stamps kept, file " + m_File_Name);
    }
    xw3::put_sample_fields(m_Sample_Record, fields);
    if (fields.jpeg_size > 0)
      std::memcpy(m_Sample_Record.data() + xw3::kDataOffset, m_Work_Buffer.data(),
                  static_cast<std::size_t>(fields.jpeg_size));

    if (m_Frames_Appended == 0) m_Length_Before_Append = m_File.length();
    try {
      m_File.write_at(m_Append_Position, m_Sample_Record);
    } catch (const std::exception&) {
      try {
        m_File.truncate(m_Append_Position);
      } catch (const std::exception&) {
        // The reader does not offer a record that lies partly past the end of the file.
      }
      throw;
    }
    m_Append_Position += static_cast<std::int64_t>(m_Sample_Record.size());
    ++m_Frames_Appended;

    if (m_Frames_Appended == 1 && m_Sample_Size == 0) {
      Close_File();
      m_Sample_Size = static_cast<std::int32_t>(File_size() - m_Length_Before_Append);
    } else if (count_is_due()) {
      count_pending_frames();
    }
    return true;
  } catch (const std::exception& e) {
    report_failure_at("append_RGB_frame of cls_avi_handler", e);
    return false;
  }
}

}  // namespace runora
