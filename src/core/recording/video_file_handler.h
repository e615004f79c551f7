#pragma once
// cls_VideoFile_handler: the recording object, the only component that reads or writes .xw3
// recordings. Writing: a new file with its header, the header rewritten in place, heat windows
// appended as JPEG sample records, frames counted at close. Reading: opening with checks, any
// frame's record and time stamps, whole frames and fields drawn into a picture box.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture/dib_section.h"
#include "recording/capture_texts.h"
#include "recording/recording_file.h"
#include "recording/recording_picture_box.h"
#include "recording/xml_header.h"
#include "recording/xw3_layout.h"

namespace runora {

class HeatFrames;

class cls_VideoFile_handler {
 public:
  static constexpr std::int32_t kBaseQuality = 80;
  static constexpr std::int32_t kWorkBufferSize = 1'000'000;
  static constexpr std::int32_t kEncoderBufferSize = 999'999;

  cls_VideoFile_handler();
  ~cls_VideoFile_handler();
  cls_VideoFile_handler(const cls_VideoFile_handler&) = delete;
  cls_VideoFile_handler& operator=(const cls_VideoFile_handler&) = delete;

  // ---- writing -------------------------------------------------------------------------------
  void File_name(const std::string& path);
  const std::string& File_name() const { return m_File_Name; }
  void Cropped_X(std::int32_t width);
  void Cropped_Y(std::int32_t height);  // re-creates the compression picture
  void RGB_interlaced(bool interlaced);  // for the next new header
  // How the next new recording was captured, as its header states it.
  void Capture_texts(CaptureTexts texts) { m_Capture_texts = std::move(texts); }

  // A new recording at the stored file name (the argument is not used). A file already at that
  // path is truncated, so a new recording never carries frames of an older one. A create that fails
  // removes the file it began, so no stub is left that would open as an empty recording.
  void Initiate_XW3_File(const std::string& path);
  void Create_XW3_header();
  // Rewrites the top header block of the open file through the header journal (header_journal.h),
  // so a power cut at any byte leaves the old header or the new one. A header text longer than
  // 32000 bytes throws Failure and the stored header stays as it was.
  void Write_XW3_header();
  // Stamps update time and program and rewrites the header; opens the file when it is closed (and
  // leaves it open). Errors are reported, not thrown; the result says whether the header was written.
  bool Write_XML_Header();
  void Running_Fps(std::int16_t fps);

  std::int32_t Rounded_Compressed_Size() const { return m_Data_Area_Size; }
  // Sizes the JPEG data area from test compressions of the heat window; returns it.
  std::int32_t Calculate_Compressed_Size(HeatFrames& frames);
  // Compresses frame k of the heat window at quality q into the work buffer.
  void Compress_Frame(std::int32_t k, std::int32_t quality);
  std::int32_t Last_Compressed_Size() const { return m_Last_Compressed_Size; }
  const std::uint8_t* Work_Buffer() const { return m_Work_Buffer.data(); }

  void Open_xw3_for_Append();
  // Compresses frame k of g_Heat_frames() with the quality loop and appends its record.
  // True when the record is in the file. A record that cannot be written (a full disk) is cut
  // off again, so the recording keeps only whole records; the failure is reported.
  bool Append_RGB_Frame(std::int32_t k);
  // Appends every frame of g_Heat_frames() in order, the data area sized from them first when it
  // is not sized yet; the file is closed before and after. Stops at the first frame that does not
  // go in (its failure is reported) and says so.
  bool Append_Heat_Window();
  // Counts pending frames into the header (when more than 2, or the rest of a run that has already
  // been counted) and closes the file.
  void Close_File();
  // During an append the header's count follows the records: once `records` frames are pending or
  // `milliseconds` have passed since the last count, the records are synced to the disk and then
  // counted into the header. A crash therefore loses no counted frame, and at most the frames since
  // the last count need the offer at the next opening.
  void Count_Frames_Every(std::int32_t records, std::int32_t milliseconds);
  bool File_open() const { return m_File.is_open(); }
  void Dump_XML_Header(const std::string& file_name);

  // Writer statistics kept in the object.
  std::int32_t Reduced_Quality_Count() const { return m_Reduced_Quality_Count; }
  std::int32_t Lowest_Quality() const { return m_Lowest_Quality; }
  std::int32_t Frames_Appended() const { return m_Frames_Appended; }

  // ---- reading -------------------------------------------------------------------------------
  // Opens a recording. A file shorter than its 32016-byte top block is refused as corrupt. A header
  // write that was interrupted is settled first (header_journal.h). A header that cannot be read
  // is reported as damaged; its frames are found from their records and shown read-only. Whole
  // records that the header does not count are offered to the operator; until they are added the
  // recording is read-only and shows the counted frames.
  bool Open_File(const std::string& path);
  void Read_XW3_Headers();
  void Read_RGB_sample(std::int32_t frame, bool decode);
  std::int64_t RGB_video_adress(std::int32_t frame) const;
  void Draw_RGB_Field(std::int32_t field, RecordingPictureBox& box);
  void Draw_RGB_frame(std::int32_t frame, RecordingPictureBox& box);

  std::int32_t Num_Frames() const { return m_Num_Frames; }
  // The frames the header counts; more than Num_Frames() when the file was cut short.
  std::int32_t Stored_Num_Frames() const { return m_Stored_Num_Frames; }
  std::int32_t Num_fields() const { return m_Num_Fields; }
  std::int16_t Width() const { return m_Width; }
  std::int16_t Height() const { return m_Height; }
  std::int16_t Field_To_Show() const { return m_Field_To_Show; }
  std::int32_t Displayed_Frame() const { return m_Displayed_Frame; }
  std::int32_t Displayed_Field() const { return m_Displayed_Field; }
  std::int32_t Frame_Duration() const { return m_Frame_Duration; }
  std::int32_t Field_Duration() const { return m_Field_Duration; }
  std::int32_t Last_Read_Frame() const { return m_Last_Read_Frame; }
  bool Record_Error() const { return m_Record_Error; }
  // Reads from the file so far (tests check that a held record is not read again).
  std::int64_t Record_Reads() const { return m_Record_Reads; }

  std::int32_t XW3_Capture_local() const { return m_Read_Fields.capture_local; }
  std::int16_t XW3_Capture_Delta() const;
  std::int32_t Timestamp_long() const { return m_Read_Fields.capture_mill; }
  std::int32_t XW3_JPEG_Size() const { return m_Read_Fields.jpeg_size; }
  std::int16_t XW3_Compression_Quality() const;
  // The held record's stream (jpeg_size bytes), empty when none is held or it is not trustworthy.
  std::vector<std::uint8_t> Held_JPEG() const;

  bool Read_only() const { return m_Read_Only; }
  // Whole, valid records behind the counted frames of the open recording (0 once they are added).
  std::int32_t Frames_Past_Count() const { return m_Frames_Past_Count; }
  // Counts the frames past the count into the header; false (with the reason reported) when the
  // recording cannot be written.
  bool Accept_Frames_Past_Count();
  // The open recording's header could not be read; its frames come from the records themselves.
  bool Header_Damaged() const { return m_Header_Damaged; }
  std::int64_t File_size() const;
  std::int16_t Measured_fps();
  bool RGB_Rotated() const { return m_Rotated; }
  bool RGB_interlaced() const { return m_Interlaced; }
  std::int16_t RGB_Topdelim_Y() const { return m_Topdelim_Y; }
  std::string XW3_Properties();
  const std::string& Fourcc() const { return m_Fourcc; }

  const cDIBSection& Decoded_Picture() const { return m_Decoded_Picture; }
  const cDIBSection& Field_Picture() const { return m_Field_Picture; }

  // A read failure stops field drawing and the record checks of later openings. It is kept for
  // the open recording only: one bad disk read does not blind every later recording.
  bool Read_Failure_Seen() const { return m_Read_Failure_Seen; }

  // ---- header properties ---------------------------------------------------------------------
  // Each forwards to the header; a failure is reported ("<name> of Class Module cls_AVI_handler")
  // and the read returns 0, False or an empty text.
  std::string Computer_name();
  std::string OS_version();
  std::string Program_ID();
  std::string Program_Major();
  std::string Program_Minor();
  std::string Program_Revision();
  std::int16_t Segments_Num();
  std::string Runo_event();
  void Runo_event(const std::string& text);
  std::string Runo_Heat_ID();
  void Runo_Heat_ID(const std::string& text);
  std::string Runo_Heat_Name();
  void Runo_Heat_Name(const std::string& text);
  std::string Runo_Heat_Length();
  std::string Runo_Dog_name(std::int16_t box);
  void Runo_Dog_name(std::int16_t box, const std::string& text);
  std::string Runo_Goal_Finish();
  void Runo_Goal_Finish(const std::string& text);
  std::string Runo_Goal_Split();
  void Runo_Goal_Split(const std::string& text);
  void Runo_box_delay(const std::string& text);
  std::string Runo_Goal_compensation();
  void Runo_Goal_compensation(const std::string& text);
  void Runo_Split_compensation(const std::string& text);
  // The recording camera's readout time as stored ("" when the header has none; see
  // Cls_XML_header::Goal_Readout).
  std::string Runo_Goal_readout();
  void Runo_Goal_readout(const std::string& text);
  // Where the stored rows lie in the camera's picture (Cls_XML_header::Goal_Readout_Rows).
  std::optional<std::pair<std::int32_t, std::int32_t>> Runo_Goal_readout_rows();
  void Runo_Goal_readout_rows(std::int32_t top, std::int32_t rows);
  void Phidget_serial(const std::string& text);
  std::int32_t Runo_heat_start_local();
  void Runo_heat_start_local(std::int32_t mill);
  // The heat start on the millisecond timer; a text that is no number reads 0.
  std::int32_t Runo_start_PC_mill();
  void Runo_start_PC_mill(std::int32_t mill);
  std::string Runo_start_DateTime();
  void Runo_start_DateTime(const std::string& text);
  std::int32_t Runo_Heat_time(std::int16_t box, bool split);
  void Runo_Heat_time(std::int16_t box, bool split, std::int32_t mill);
  std::int32_t Runo_Heat_Click_Time(std::int16_t box);
  void Runo_Heat_Click_Time(std::int16_t box, std::int32_t mill);
  std::int16_t Runo_heat_frame(std::int16_t box);
  void Runo_heat_frame(std::int16_t box, std::int16_t frame);
  std::int16_t Runo_split_frame(std::int16_t box);
  void Runo_split_frame(std::int16_t box, std::int16_t frame);
  bool Runo_dead_heat(std::int16_t box);
  void Runo_dead_heat(std::int16_t box, bool dead_heat);

  // The header in memory (inspection tools read it; the rest of the program uses the properties).
  Cls_XML_header& Header() { return *m_Header; }

 private:
  // Writing helpers (video_file_writer.cpp).
  std::int32_t compress_frame_at(const HeatFrames& frames, std::int32_t k, std::int32_t quality);
  void note_compressed_size(std::int32_t size);
  void open_for_writing_at_end();
  void place_append_position();
  void prepare_sample_record();
  void count_pending_frames();
  bool count_is_due() const;
  void refuse_write_when_read_only() const;
  // Reading helpers (video_file_reader.cpp).
  void open_recording();
  bool header_is_usable() const;
  bool salvage_damaged_header();
  void offer_frames_past_count();
  bool refuse(const std::string& message);
  void decode_held_record(std::int32_t frame);
  void draw_picture(const cDIBSection& picture, RecordingPictureBox& box, bool field);
  void reset_reading_state();
  void recreate_pictures(std::int32_t width, std::int32_t height);

  // Shared state.
  std::string m_File_Name;
  std::string m_File_Suffix;
  RecordingFile m_File;
  std::unique_ptr<Cls_XML_header> m_Header;

  // Writer state.
  CaptureTexts m_Capture_texts;
  std::int32_t m_Cropped_X = 0;
  std::int32_t m_Cropped_Y = 0;
  cDIBSection m_Compression_Picture;
  bool m_Interlaced_Flag = false;
  std::string m_Codec_Name = "Intel";
  std::int32_t m_Data_Area_Size = 0;
  std::vector<std::uint8_t> m_Sample_Record;
  std::vector<std::uint8_t> m_Work_Buffer;
  std::int32_t m_Last_Compressed_Size = 0;
  std::int32_t m_Max_Compressed_Size = 0;
  std::int32_t m_Min_Compressed_Size = 999999;
  std::int32_t m_Reduced_Quality_Count = 0;
  std::int32_t m_Lowest_Quality = kBaseQuality;
  std::int32_t m_Frames_Appended = 0;
  std::int32_t m_Sample_Size = 0;
  std::int64_t m_Length_Before_Append = 0;
  std::int64_t m_Append_Position = 0;
  bool m_Run_Counted = false;  // a count during the present append run already added its segment
  // About once a second: the count costs four syncs, and frames past it are offered anyway.
  std::int32_t m_Count_Every_Records = 100;
  std::int32_t m_Count_Every_Milliseconds = 1000;
  std::chrono::steady_clock::time_point m_Last_Count_Time{};

  // Reader state.
  bool m_Read_Only = false;
  bool m_Header_Damaged = false;
  std::int32_t m_Frames_Past_Count = 0;
  std::int32_t m_Past_Count_Sample_Size = 0;
  std::int16_t m_Width = 0;
  std::int16_t m_Height = 0;
  bool m_Interlaced = false;
  bool m_Rotated = false;
  std::string m_Fourcc;
  std::string m_Read_Codec_Name;
  std::int32_t m_Read_Base_Quality = 0;
  std::int32_t m_Read_Sample_Size = 0;
  std::int16_t m_Topdelim_Y = 0;
  std::int32_t m_Stored_Num_Frames = 0;
  std::int32_t m_Num_Frames = 0;
  std::int32_t m_Num_Fields = 0;
  std::int32_t m_Frame_Duration = 20;
  std::int32_t m_Field_Duration = 20;
  std::int32_t m_Last_Read_Frame = 0;
  bool m_Held_Decoded = false;
  xw3::RecordCheck m_Held_Check = xw3::RecordCheck::NoSampleMagic;
  std::vector<std::uint8_t> m_Read_Record;
  xw3::SampleFields m_Read_Fields;
  bool m_Record_Error = false;
  cDIBSection m_Decoded_Picture;
  cDIBSection m_Field_Picture;
  cDIBSection m_Rotation_Picture;
  std::int16_t m_Field_To_Show = 99;
  std::int32_t m_Displayed_Frame = 0;
  std::int32_t m_Displayed_Field = 0;
  bool m_Read_Failure_Seen = false;
  std::int64_t m_Record_Reads = 0;
};

}  // namespace runora
