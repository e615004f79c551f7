// info, header, frames: what a recording holds, without changing it.
#include <iostream>

#include "tool_status.h"

namespace runora::xw3tool {

int command_info(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("info takes one FILE");
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  std::string text = recording.XW3_Properties();
  // The '\r' of each "\r\n" is erased, and the search resumes at the index that now holds the
  // '\n'.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  std::cout << text << "\n";
  // Whole records behind the counted ones: an append that was interrupted before it counted them.
  std::cout << "Frames past the count : " << recording.Frames_Past_Count() << "\n";
  if (recording.Header_Damaged()) std::cout << "Header : damaged, frames found from their records\n";
  // Fewer frames inside the file than the header counts is only a warning on the error output;
  // info still exits with success.
  if (recording.Num_Frames() < recording.Header().Frames_no())
    std::cerr << "runora-xw3: only " << recording.Num_Frames() << " of the counted frames lie inside the file\n";
  return kSuccess;
}

// With no frames past the count the recording is left as it is; otherwise Accept_Frames_Past_Count
// adds them, and the frame total printed afterwards includes them.
int command_recover(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("recover takes one FILE");
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  const std::int32_t past = recording.Frames_Past_Count();
  if (past == 0) {
    std::cout << "No frames past the count: " << recording.Num_Frames() << " frames\n";
    return kSuccess;
  }
  if (!recording.Accept_Frames_Past_Count()) return kFileRefused;
  std::cout << past << " frames past the count added: " << recording.Num_Frames() << " frames\n";
  return kSuccess;
}

int command_header(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("header takes one FILE");
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  std::cout << recording.Header().serialised_text();
  // A line break is added only when the header text is non-empty and does not already end in one.
  if (!recording.Header().serialised_text().empty() && recording.Header().serialised_text().back() != '\n')
    std::cout << "\n";
  return kSuccess;
}

// Reads each frame from 1 to Num_Frames and prints one tab-separated line for each good one:
// number, timestamp, capture delta, capture local time, compression quality and JPEG size; bad
// records are reported, counted and skipped.
int command_frames(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("frames takes one FILE");
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  int bad = 0;
  for (std::int32_t n = 1; n <= recording.Num_Frames(); ++n) {
    recording.Read_RGB_sample(n, false);
    if (recording.Record_Error()) {
      std::cerr << "runora-xw3: frame " << n << " has no valid record\n";
      ++bad;
      continue;
    }
    std::cout << n << '\t' << recording.Timestamp_long() << '\t' << recording.XW3_Capture_Delta() << '\t'
              << recording.XW3_Capture_local() << '\t' << recording.XW3_Compression_Quality() << '\t'
              << recording.XW3_JPEG_Size() << '\n';
  }
  // Any bad frame, or any failure counted during the run, makes the exit status kFileRefused even
  // though every good frame was printed.
  return bad > 0 || failures.count() > 0 ? kFileRefused : kSuccess;
}

}  // namespace runora::xw3tool
