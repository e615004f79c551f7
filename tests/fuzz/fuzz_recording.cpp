// A recording file from any bytes, through everything the program does with one: open (with the
// offer of frames past the count answered either way), properties, frames and fields with their
// time stamps and pictures, a box click written into the header, and a second opening that must
// find the click. The first input byte chooses raw bytes or a structured file (the header text put
// into a well-formed top block, the rest as records), so mutations reach the header's contents too.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "recording/recording_picture_box.h"
#include "recording/video_file_handler.h"
#include "recording/xw3_layout.h"

namespace {

class NullPictureBox final : public runora::RecordingPictureBox {
 public:
  void draw_at_origin(const runora::cDIBSection& picture) override { last_width = picture.Width(); }
  int last_width = 0;
};

std::string file_bytes(runora::fuzz::InputReader& input, bool structured) {
  if (!structured) return std::string(input.rest());
  const std::string text = input.text(runora::xw3::kHeaderTextCapacity);
  const std::vector<std::uint8_t> block = runora::xw3::build_top_header_block(text);
  std::string bytes(block.begin(), block.end());
  bytes.append(input.rest());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  ScriptedPrompter& prompter = fuzz::quiet_program();
  fuzz::InputReader input(data, size);
  const std::uint8_t mode = input.byte();
  const std::uint8_t frame_pick = input.byte();
  const std::uint8_t box = static_cast<std::uint8_t>(input.byte() % 6 + 1);
  prompter.answers.push_back((mode & 2) != 0 ? Answer::Yes : Answer::No);  // frames past the count
  const std::string path = fuzz::scratch_path("input.xw3");
  fuzz::write_bytes(path, file_bytes(input, (mode & 1) != 0));

  std::int32_t stored_time = 0;
  bool clicked = false;
  {
    cls_VideoFile_handler recording;
    if (!recording.Open_File(path)) return 0;
    (void)recording.XW3_Properties();
    (void)recording.Measured_fps();
    NullPictureBox box_picture;
    const std::int32_t frames = recording.Num_Frames();
    if (frames > 0) {
      const std::int32_t picks[] = {1, frames, 1 + frame_pick % frames};
      for (const std::int32_t n : picks) {
        recording.Draw_RGB_frame(n, box_picture);
        (void)recording.Timestamp_long();
        (void)recording.XW3_Capture_Delta();
        (void)recording.Held_JPEG();
      }
      for (const std::int32_t f : {1, 2, 2 * frames}) recording.Draw_RGB_Field(f, box_picture);
    }
    if (!recording.Read_only()) {
      stored_time = 1000 + frame_pick;
      recording.Runo_Heat_time(box, false, stored_time);
      clicked = recording.Runo_Heat_time(box, false) == stored_time && recording.Write_XML_Header();
    }
  }
  if (clicked) {
    // What was written reads back: a click is never lost by the header's own round trip.
    fuzz::quiet_program().answers.push_back(Answer::No);
    cls_VideoFile_handler again;
    if (!again.Open_File(path)) std::abort();
    if (again.Runo_Heat_time(box, false) != stored_time) std::abort();
  }
  return 0;
}
