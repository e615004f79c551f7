// The recording object's reading side: opening a recording with its checks, locating and reading
// any frame's record, decoding it (or showing the replacement picture), fields of interlaced frames
// and drawing into a picture box.
#include <algorithm>
#include <cstring>
#include <exception>

#include <unistd.h>

#include "capture/image_ops.h"
#include "capture/jpeg_codec.h"
#include "infra/error_handler.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "infra/whole_number.h"
#include "platform/prompter.h"
#include "recording/corrupted_frame_picture.h"
#include "recording/header_journal.h"
#include "recording/record_scan.h"
#include "recording/recording_event_log.h"
#include "recording/video_file_handler.h"
#include "timing/slider_positions.h"

namespace runora {

namespace {

// Failures are reported under one of three module names. Each routine passes the one its report
// text belongs to, so the same object reports as the video file handler, the RGB file handler or
// the AVI handler.
const Container kVideoFileHandler{"Class Module", "cls_VideoFile_handler"};
const Container kRgbFileHandler{"Class Module", "Class_RGB_file_handler"};
const Container kAviHandler{"Class Module", "cls_AVI_handler"};

constexpr int kPermissionDenied = 70;

// Compares byte by byte without regard to case, after the lengths match; for example "XW3" equals
// "xw3", but "xw" does not equal "xw3".
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A whole number of the header held at the limits of `Int`; 0 when the text is no number. Blanks
// around it are cut as for every other element text of the header.
template <class Int>
Int number_held_in_range(const std::string& text) {
  // Only a text that is no number reads 0. Any other fault the parser reports keeps the value it
  // returns.
  const auto n = parse_whole_number<Int>(text, {.sign = SignRule::plus_or_minus, .trimmed = Blanks::with_line_breaks});
  return n.fault == NumberFault::not_a_number ? 0 : n.value;
}

}  // namespace

// The message is shown before Close_File, so the operator sees why before any pending frames are
// counted and the file closes. It returns false so a caller can write `return refuse(...)`.
bool cls_VideoFile_handler::refuse(const std::string& message) {
  prompter().message(message, {}, MessageKind::Exclamation);
  Close_File();
  return false;
}

// Close_File runs before the new name is stored, so the previous recording's pending frames are
// counted into its own header and its file is closed. Only then does the object switch to the new
// path.
bool cls_VideoFile_handler::Open_File(const std::string& path) {
  Trace_Items("*cls_AVI_handler Open_file, File_name = ", path);
  try {
    Close_File();
    File_name(path);
    // A path with no file fails quietly: it is traced but gets no message, unlike the refusals
    // below.
    if (::access(path.c_str(), F_OK) != 0) {
      Trace_Items("*OF1, filename = ", path);
      return false;
    }
    std::int64_t length = 0;
    {
      // The length is measured through a separate handle that closes at the end of this block, so
      // m_File stays closed until open_recording opens it in the right mode.
      RecordingFile probe;
      probe.open(path, RecordingFile::Mode::ReadOnly);
      length = probe.length();
    }
    // Nothing shorter than the top header block is a recording: a stub left by a create that failed
    // half-way would otherwise open as an empty one.
    if (length < xw3::kTopHeaderSize) return refuse("Corrupt file, (Invalid file length)");
    Trace_Items("*cls_AVI_handler Open_file, m_file_suffix  = ", m_File_Suffix);
    if (!iequals(m_File_Suffix, "xw3")) return refuse("cls_AVI_handler can't open this file type! " + path);
    // Read-only is decided from the file before opening, and open_recording picks the read-only or
    // read-write mode from it. A salvaged header or an offer of frames past the count can set it
    // again later.
    m_Read_Only = recording_is_read_only(path);
    open_recording();
    // open_recording reports its own refusals and failures and closes the file, so a closed file
    // here needs no further message.
    if (!m_File.is_open()) return false;
    // The rotation picture gets height and width swapped, which is the shape draw_picture checks
    // (picture width equal to rotation-picture height) before Rotate90 draws into it.
    m_Rotation_Picture.Create(m_Height, m_Width);
    // The offer comes last, once sizes, counts and buffers are set, because accepting it rewrites
    // the header of the open file.
    if (m_Frames_Past_Count > 0) offer_frames_past_count();
    return true;
  } catch (const Failure& f) {
    m_File.close();
    // The permission failure, and other failure numbers from 70 to 79, get a beep and a message
    // quoting the failure's description. Every other Failure goes to the failure report with the
    // file name.
    if (f.number() == kPermissionDenied) {
      prompter().beep();
      prompter().message("Permission denied!", {}, MessageKind::Exclamation);
    } else if (f.number() >= 70 && f.number() <= 79) {
      prompter().beep();
      prompter().message("Windows error when trying to open file: " + path + "\r\nWindows says: " + f.description() +
                             " ,error number = " + std::to_string(f.number()),
                         {}, MessageKind::Exclamation);
    } else {
      report_failure(kAviHandler, "Open_File", f, "File = " + path);
    }
    return false;
  } catch (const std::exception& e) {
    m_File.close();
    report_failure(kAviHandler, "Open_File", e, "File = " + path);
    return false;
  }
}

// Every opening starts from a reset reading state, and clears the damaged-header flag and the
// frames-past-count from the previous recording, before the file is opened.
void cls_VideoFile_handler::open_recording() {
  Trace_Items("*Open_RGB_File, begin ", "Filename = ", m_File_Name, " Filelength = ", File_size());
  reset_reading_state();
  m_Read_Failure_Seen = false;
  m_Header_Damaged = false;
  m_Frames_Past_Count = 0;
  m_File.open(m_File_Name, m_Read_Only ? RecordingFile::Mode::ReadOnly : RecordingFile::Mode::ReadWrite);
  try {
    Read_XW3_Headers();
    if (!m_File.is_open()) return;  // the header block was refused with its message
    // A readable header is used as it is. Only when it is unusable are the records asked to
    // rebuild one, and a rebuilt header makes the recording read-only.
    if (!header_is_usable() && !salvage_damaged_header()) {
      refuse("Corrupt file, (the recording's header is damaged)");
      return;
    }
    const std::int32_t width = m_Header->RGB_X();
    const std::int32_t height = m_Header->RGB_Y();
    // Sizes outside 1..kJpegMaxSide are refused before any picture is created from them, so no
    // buffer is sized from a header's bad numbers.
    if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) {
      refuse("Corrupt file, (Invalid picture size " + std::to_string(width) + " x " + std::to_string(height) + ")");
      return;
    }
    m_Width = static_cast<std::int16_t>(width);
    m_Height = static_cast<std::int16_t>(height);
    // The pictures are rebuilt only when the size changes, so recordings of the same size reuse
    // their buffers.
    if (m_Field_Picture.Width() != width || m_Field_Picture.Height() != height) recreate_pictures(width, height);
    m_Interlaced = m_Header->RGB_interlaced();
    m_Fourcc = m_Header->RGB_fourcc();
    m_Read_Codec_Name = m_Header->RGB_JPEG_codec();
    m_Read_Sample_Size = m_Header->RGB_Sample_Size();
    m_Rotated = m_Header->RGB_Rotated();
    const std::string spare = m_Header->Hdr_spare1();
    // The text "0000" reads as 0 directly. Any other text is parsed, and a text that is no number
    // also gives 0.
    m_Topdelim_Y = spare == "0000" ? 0 : number_held_in_range<std::int16_t>(spare);
    m_Stored_Num_Frames = m_Header->Frames_no();
    m_Read_Base_Quality = number_held_in_range<std::int32_t>(m_Header->RGB_JPEG_Quality());

    // Frames are offered only when their records lie wholly inside the file.
    const std::int64_t length = m_File.length();
    // A recording that counts frames must state a record size that at least covers the sample
    // overhead. Otherwise the offsets computed from it would not point at records.
    if (m_Stored_Num_Frames > 0 && m_Read_Sample_Size < xw3::kSampleOverhead) {
      refuse("Corrupt file, (Invalid sample size " + std::to_string(m_Read_Sample_Size) + ")");
      return;
    }
    // The frames shown are capped at the records that fit in the file. For example, a header
    // counting 100 frames in a file that holds only 97 whole records shows 97 and logs the gap.
    m_Num_Frames = xw3::frames_inside_file(m_Stored_Num_Frames, m_Read_Sample_Size, length);
    if (m_Num_Frames < m_Stored_Num_Frames) {
      recording_event_log("Recording " + m_File_Name + " counts " + std::to_string(m_Stored_Num_Frames) +
                          " frames but holds only " + std::to_string(m_Num_Frames) + "; the missing ones are not shown");
    } else if (m_Stored_Num_Frames >= 0) {
      // Records an interrupted append wrote behind the counted ones. A recording that counts no
      // frame yet may not state its record size: the data area, or the first record, tells it.
      std::int32_t sample_size = m_Read_Sample_Size;
      // For example, when the header counts 0 frames with no usable record size and a data area of
      // 5000, records are taken to be kSampleOverhead + 5000 bytes long. With no data area, the
      // first record's own stated size is used, or 0.
      if (sample_size <= xw3::kSampleOverhead && m_Stored_Num_Frames == 0) {
        const std::int32_t data_area = m_Header->RGB_Image_size();
        sample_size = data_area > 0 ? xw3::kSampleOverhead + data_area
                                    : xw3::sample_size_stated_at(m_File, xw3::kFirstRecordOffset).value_or(0);
      }
      // The scan begins at the first uncounted frame and stops where the total would pass 32767,
      // the largest count the 16-bit header field holds. For example, 32760 counted frames allow
      // at most 7 more.
      m_Frames_Past_Count =
          xw3::whole_records_from(m_File, m_Stored_Num_Frames + 1, sample_size, 32767 - m_Stored_Num_Frames);
      // The size is kept only when frames were found; Accept_Frames_Past_Count writes it into the
      // header.
      if (m_Frames_Past_Count > 0) m_Past_Count_Sample_Size = sample_size;
    }
    // An interlaced frame holds two fields. For example, 50 frames give 100 fields lasting 20 ms
    // each, and each frame lasts 40 ms.
    if (m_Interlaced) {
      m_Num_Fields = 2 * m_Num_Frames;
      m_Frame_Duration = 40;
      m_Field_Duration = 20;
    } else {
      m_Num_Fields = m_Num_Frames;
      m_Frame_Duration = 20;
      m_Field_Duration = 20;
    }
    // Only a sample size whose records lie inside the file is used for a buffer.
    m_Read_Record.resize(static_cast<std::size_t>(m_Num_Frames > 0 ? m_Read_Sample_Size : xw3::kSampleOverhead));

    // These reads do not decode. Each one asks for a different frame than the one held, so each
    // goes to the disk. After the first three, a read failure skips the later ones: the second
    // frame again, then the last frame.
    if (m_Num_Frames >= 2) {
      Trace_Text("*Open_RGB_File, Read_RGB_sample 1");
      Read_RGB_sample(1, false);
      Read_RGB_sample(2, false);
      Read_RGB_sample(1, false);
      if (!m_Read_Failure_Seen) {
        Trace_Text("*Open_RGB_File, Read_RGB_sample 2");
        Read_RGB_sample(2, false);
      }
      if (!m_Read_Failure_Seen) {
        Trace_Items("*Open_RGB_File, Read_RGB_sample m_Num_RGB_Frames ", m_Num_Frames);
        Read_RGB_sample(m_Num_Frames, false);
      }
    }
    Trace_Items("*Open_RGB_File end, m_File_Num = ", m_File.is_open() ? 1 : 0);
  } catch (const std::exception& e) {
    Trace_Text("*Open_RGB_file_Error");
    report_failure(kRgbFileHandler, "Open_file", e);
    m_File.close();
  }
}

void cls_VideoFile_handler::Read_XW3_Headers() {
  Trace_Text("*Read_XW3_Headers start");
  try {
    const std::int64_t length = m_File.length();
    // The block is never longer than the file, and it may be shortened or replaced by settling the
    // journal before it is parsed.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::int64_t>(length, xw3::kTopHeaderSize)));
    m_File.read_at(0, block);
    switch (xw3::settle_header_journal(m_File, m_File_Name, block)) {
      case xw3::JournalOutcome::RolledBack:
        recording_event_log("The header of " + m_File_Name +
                            " was cut off while it was written; the header before that write is restored");
        break;
      case xw3::JournalOutcome::RolledBackInMemory:
        recording_event_log("The header of " + m_File_Name +
                            " was cut off while it was written; the header before that write is shown, the file is "
                            "read-only and keeps its journal");
        break;
      default:
        break;
    }
    std::string problem;
    // The parser is told the file is at least a top block long.
    const auto header = xw3::parse_top_header_block(block, std::max<std::int64_t>(length, xw3::kTopHeaderSize), problem);
    // A fresh header replaces the previous recording's header even when parsing fails, so no old
    // values can be read for this file.
    m_Header = std::make_unique<Cls_XML_header>();
    if (!header) {
      // Left empty: the opening decides between the records' own layout and a refusal.
      recording_event_log("The header block of " + m_File_Name + " cannot be read: " + problem);
      return;
    }
    m_Header->XML_string(header->text);
    Trace_Items("*Read_XW3_Headers end, mfrva = ", xw3::kFirstRecordOffset + 1, ", XML_len = ", header->text_length);
  } catch (const std::exception& e) {
    report_failure(kVideoFileHandler, "Read_XW3_Headers", e);
    // The failure is passed on after its report, so open_recording also reports it and closes the
    // file.
    throw;
  }
}

// Usable means the document has a DAV_header root and none of the five fields the reader needs
// throws when read.
bool cls_VideoFile_handler::header_is_usable() const {
  if (!m_Header->document().child("DAV_header")) return false;
  try {
    (void)m_Header->RGB_X();
    (void)m_Header->RGB_Y();
    (void)m_Header->Frames_no();
    (void)m_Header->RGB_Sample_Size();
    (void)m_Header->RGB_Image_size();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool cls_VideoFile_handler::salvage_damaged_header() {
  // The records carry what the reader needs: their own size, and pictures whose streams state the
  // frame's width and height. The results the header held are gone; the frames stay reachable.
  const auto sample_size = xw3::sample_size_stated_at(m_File, xw3::kFirstRecordOffset);
  // Salvage needs a size stated by the first record, at least one whole record, and a first record
  // that parses with a non-empty stream that decodes. Otherwise the recording is refused.
  if (!sample_size) return false;
  const std::int32_t frames = xw3::whole_records_from(m_File, 1, *sample_size, 32767);
  if (frames == 0) return false;
  std::vector<std::uint8_t> record(static_cast<std::size_t>(*sample_size));
  m_File.read_at(xw3::kFirstRecordOffset, record);
  xw3::SampleFields fields;
  cDIBSection first_picture;
  if (xw3::parse_sample_record(record, fields) != xw3::RecordCheck::Ok || fields.jpeg_size == 0 ||
      !Decode_JPG(first_picture, record.data() + xw3::kDataOffset, fields.jpeg_size))
    return false;
  // The rebuilt header states a non-interlaced, unrotated JPEG recording whose width and height
  // come from the first decoded picture. Its frame count comes from the whole records found.
  auto header = std::make_unique<Cls_XML_header>();
  header->rgb(true);
  header->Create_Header();
  header->RGB_X(static_cast<std::int16_t>(first_picture.Width()));
  header->RGB_Y(static_cast<std::int16_t>(first_picture.Height()));
  header->RGB_Image_size(*sample_size - xw3::kSampleOverhead);
  header->RGB_Sample_Size(*sample_size);
  header->Frames_no(static_cast<std::int16_t>(frames));
  header->RGB_interlaced(false);
  header->RGB_Rotated(false);
  header->Hdr_spare1("0");
  header->RGB_fourcc("IJL");
  header->RGB_JPEG_codec(m_Codec_Name);
  header->RGB_JPEG_Quality(std::to_string(kBaseQuality));
  m_Header = std::move(header);
  m_Header_Damaged = true;
  // Read-only keeps the rebuilt header from ever being written over the damaged one.
  m_Read_Only = true;
  prompter().message("Corrupt file, (the recording's header is damaged)\r\nIts " + std::to_string(frames) +
                         " frames are shown read-only; the results it held cannot be read.",
                     {}, MessageKind::Exclamation);
  return true;
}

// The finding is always logged, even when the file cannot be changed and nothing is offered.
void cls_VideoFile_handler::offer_frames_past_count() {
  const std::string counted = std::to_string(m_Stored_Num_Frames);
  const std::string past = std::to_string(m_Frames_Past_Count);
  recording_event_log("Recording " + m_File_Name + " counts " + counted + " frames and holds " + past +
                      " more whole frames behind them");
  if (recording_is_read_only(m_File_Name)) return;  // shown as counted; nothing can be added
  // Read-only until the operator decides: a result written now must not settle the frame count.
  m_Read_Only = true;
  const Answer answer = prompter().ask_yes_no(
      "This recording counts " + counted + " frames, but " + past +
          " more whole frames lie behind them that it does not count yet (an append was interrupted, or a run "
          "of 2 frames or fewer was not counted).\r\n"
          "Add the " + past + " frames to the recording?\r\n(Until they are added the recording is read-only.)",
      "Runora recording");
  // On any other answer the recording stays read-only and shows only the counted frames.
  if (answer == Answer::Yes) Accept_Frames_Past_Count();
}

bool cls_VideoFile_handler::Accept_Frames_Past_Count() {
  // Nothing past the count means nothing to write, and the call succeeds.
  if (m_Frames_Past_Count == 0) return true;
  try {
    if (recording_is_read_only(m_File_Name))
      throw Failure(kPermissionDenied, "The recording is read-only: " + m_File_Name);
    // A recording opened read-only is reopened for writing before its header is rewritten.
    if (!m_File.writable()) m_File.open(m_File_Name, RecordingFile::Mode::ReadWrite);
    const std::int32_t frames = m_Stored_Num_Frames + m_Frames_Past_Count;
    // The added frames count as one more segment in the header.
    m_Header->Frames_no(static_cast<std::int16_t>(frames));
    m_Header->RGB_Sample_Size(m_Past_Count_Sample_Size);
    m_Header->Segments_no(static_cast<std::int16_t>(m_Header->Segments_no() + 1));
    Write_XW3_header();
    recording_event_log("Recording " + m_File_Name + ": " + std::to_string(m_Frames_Past_Count) +
                        " frames past the count added, " + std::to_string(frames) + " frames in all");
    // The reader's counts and buffer follow the header only after Write_XW3_header has returned.
    // From then on every frame is shown and the recording can be written.
    m_Stored_Num_Frames = frames;
    m_Read_Sample_Size = m_Past_Count_Sample_Size;
    m_Num_Frames = frames;
    m_Num_Fields = m_Interlaced ? 2 * frames : frames;
    m_Read_Record.resize(static_cast<std::size_t>(m_Read_Sample_Size));
    m_Frames_Past_Count = 0;
    m_Read_Only = false;
    return true;
  } catch (const std::exception& e) {
    report_failure(kAviHandler, "Accept_Frames_Past_Count", e);
    return false;
  }
}

// The address is one more than the zero-based offset that read_at uses, the same form the read
// failure report prints.
std::int64_t cls_VideoFile_handler::RGB_video_adress(std::int32_t frame) const {
  return xw3::record_offset(frame, m_Read_Sample_Size) + 1;
}

void cls_VideoFile_handler::Read_RGB_sample(std::int32_t frame, bool decode) {
  Trace_Items("*Read_RGB_sample begin , FNum = ", frame);
  m_Record_Error = false;
  // An out-of-range frame, or a closed file, sets the record error and keeps the held record.
  if (frame < 1 || frame > m_Num_Frames || !m_File.is_open()) {
    m_Record_Error = true;  // no such record in this file
    return;
  }
  // A request for the held frame reads nothing from the file, which Record_Reads lets tests check.
  if (frame != m_Last_Read_Frame) {
    const std::int64_t position = xw3::record_offset(frame, m_Read_Sample_Size);
    try {
      // Only the fixed part is read first. A position with no sample magic costs no full-record
      // read, and because the held frame stays unchanged, the next request tries again.
      std::span<std::uint8_t> fixed(m_Read_Record.data(), xw3::kFixedPartSize);
      m_File.read_at(position, fixed);
      ++m_Record_Reads;
      if (!xw3::is_sample_record(fixed)) {
        m_Record_Error = true;
        Trace_Items("*Read_RGB_sample, no sample magic, FNum = ", frame);
        return;
      }
      m_File.read_at(position, m_Read_Record);
    } catch (const std::exception& e) {
      report_failure(kRgbFileHandler, "Read_RGB_sample", e,
                     " my_fnum = " + std::to_string(frame) + "\r\n My_Video_adress = " + std::to_string(position + 1) +
                         "\r\n" + m_File_Name + "/End of extra info");
      // A read failure is remembered for the open recording; Draw_RGB_Field and the opening reads
      // stop on it.
      m_Read_Failure_Seen = true;
      m_Record_Error = true;
      return;
    }
    // The parse result is kept, and decode_held_record decodes only a record that checked Ok.
    m_Held_Check = xw3::parse_sample_record(m_Read_Record, m_Read_Fields);
    m_Last_Read_Frame = frame;
    m_Held_Decoded = false;
  }
  // The record may be held from a read without decoding: a requested decode always happens.
  if (decode && !m_Held_Decoded) decode_held_record(frame);
  Trace_Items("*Read_RGB_sample end , FNum = ", frame);
}

void cls_VideoFile_handler::decode_held_record(std::int32_t frame) {
  bool ok = false;
  if (m_Held_Check == xw3::RecordCheck::Ok) {
    const std::uint8_t* data = m_Read_Record.data() + xw3::kDataOffset;
    // IJL and JPEG streams are decoded to the picture's own size. Other formats are copied raw
    // when the data area holds a whole picture.
    if (m_Fourcc == "IJL" || m_Fourcc == "JPEG") {
      // An empty stream is a frame stored without picture: nothing to decode, no codec warning.
      ok = m_Read_Fields.jpeg_size > 0 &&
           Decode_JPG(m_Decoded_Picture, data, m_Read_Fields.jpeg_size, JpegTargetSize::must_match_picture);
    } else if (m_Read_Fields.data_area_size >= m_Decoded_Picture.SizeImage()) {
      std::memcpy(m_Decoded_Picture.DIBSectionBitsPtr(), data, static_cast<std::size_t>(m_Decoded_Picture.SizeImage()));
      ok = true;
    }
  }
  if (!ok) {
    Trace_Items("*bres = false, Read_RGB_sample, FNum = ", frame);
    paint_corrupted_frame_picture(m_Decoded_Picture);
  }
  // Marked decoded even when the replacement picture was painted, so a repeated request does not
  // paint it again.
  m_Held_Decoded = true;
}

void cls_VideoFile_handler::Draw_RGB_Field(std::int32_t field, RecordingPictureBox& box) {
  try {
    // picture_at_position maps the field index to its frame and to whether it is the frame's
    // second field.
    const SliderPicture shown = picture_at_position(field, true);
    Read_RGB_sample(shown.frame, true);
    if (m_Read_Failure_Seen) return;
    m_Field_To_Show = static_cast<std::int16_t>(shown.second_field ? 2 : 1);
    m_Displayed_Field = field;
    // A field picture of another size is rebuilt from the decoded picture's size, and the event is
    // logged.
    if (m_Field_Picture.Width() != m_Decoded_Picture.Width() || m_Field_Picture.Height() != m_Decoded_Picture.Height()) {
      m_Field_Picture.Create(m_Decoded_Picture.Width(), m_Decoded_Picture.Height());
      Trace_Items("Deinterlace, size mismatch for file = ", m_File_Name);
      recording_event_log("Deinterlace, size mismatch for file = " + m_File_Name);
    }
    if (m_Field_Picture.SizeImage() == m_Decoded_Picture.SizeImage()) {
      deinterlaceFrame2(m_Decoded_Picture, m_Field_Picture, static_cast<std::int16_t>(m_Field_To_Show == 1 ? 2 : 1));
      draw_picture(m_Field_Picture, box, true);
    } else {
      prompter().message(" Draw_RFB_field deinterlaceFrame2 size mismatch!");
    }
  } catch (const std::exception& e) {
    report_failure(kVideoFileHandler, "Draw_RGB_Field", e);
  }
}

void cls_VideoFile_handler::Draw_RGB_frame(std::int32_t frame, RecordingPictureBox& box) {
  Read_RGB_sample(frame, true);
  m_Displayed_Frame = frame;
  // 99 marks that a whole frame is shown rather than one field.
  m_Field_To_Show = 99;
  draw_picture(m_Decoded_Picture, box, false);
}

void cls_VideoFile_handler::draw_picture(const cDIBSection& picture, RecordingPictureBox& box, bool field) {
  if (!m_Rotated) {
    box.draw_at_origin(picture);
    return;
  }
  // A rotated picture is drawn only when it matches the rotation picture turned by 90 degrees. On
  // a mismatch a message is shown and nothing is drawn.
  if (picture.SizeImage() != m_Rotation_Picture.SizeImage() || picture.Width() != m_Rotation_Picture.Height()) {
    prompter().message(field ? "Draw_Current_Field rotate size mismatch!" : "Draw_Current_RGB_frame rotate size mismatch!");
    return;
  }
  Rotate90(picture, m_Rotation_Picture);
  box.draw_at_origin(m_Rotation_Picture);
}

}  // namespace runora
