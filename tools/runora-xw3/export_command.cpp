// export: one frame, or one field of it, as a PNG or JPEG picture.
#include <fstream>
#include <iostream>
#include <vector>

#include "capture/jpeg_codec.h"
#include "png_writer.h"
#include "tool_status.h"

namespace runora::xw3tool {

namespace {

// Only the characters of s are lowered, so tail has to be given in lower case; "OUT.PNG" matches
// ".png".
bool ends_with(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

// The buffer is the picture's image size plus 64 KiB of headroom; size goes in as that capacity,
// and the number of bytes written to the file is its value after Encode_JPG, at quality 90.
bool write_jpeg(const cDIBSection& picture, const std::string& path) {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(picture.SizeImage()) + 65536);
  auto size = static_cast<std::int32_t>(buffer.size());
  try {
    Encode_JPG(picture, buffer.data(), size, 90);
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: " << e.what() << "\n";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(buffer.data()), size);
  return static_cast<bool>(out);
}

}  // namespace

int command_export(const std::vector<std::string>& args) {
  // Three arguments are FILE N OUT; five add "--field 1|2" after OUT.
  if (args.size() != 3 && args.size() != 5) return usage_error("export takes FILE N OUT [--field 1|2]");
  const std::string& out = args[2];
  const bool png = ends_with(out, ".png");
  if (!png && !ends_with(out, ".jpg") && !ends_with(out, ".jpeg")) return usage_error("OUT must end in .png or .jpg");
  std::int32_t field = 0;
  if (args.size() == 5) {
    const auto f = parse_number(args[4], 1, 2);
    if (args[3] != "--field" || !f) return usage_error("--field takes 1 or 2");
    field = *f;
  }
  // The frame number is only bounded to 32767 here; the recording's own frame count is checked
  // after it is opened.
  const auto frame = parse_number(args[1], 1, 32767);
  if (!frame) return usage_error("N must be a frame number from 1");

  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  if (*frame > recording.Num_Frames()) {
    std::cerr << "runora-xw3: frame " << *frame << " is not in the recording (it holds " << recording.Num_Frames()
              << " frames)\n";
    return kFileRefused;
  }
  SurfacePictureBox box;
  if (field == 0) {
    recording.Draw_RGB_frame(*frame, box);
  } else {
    // Fields are numbered over the whole recording, two per frame: frame 3 field 2 is 2*(3-1)+2 =
    // 6, and frame 1 field 1 is 1.
    recording.Draw_RGB_Field(2 * (*frame - 1) + field, box);
  }
  // A record error, or a box that was never drawn into, means there is no picture to write.
  if (recording.Record_Error() || box.draws() == 0) {
    std::cerr << "runora-xw3: frame " << *frame << " has no valid record\n";
    return kFileRefused;
  }
  if (!(png ? write_png(box.surface(), out) : write_jpeg(box.surface(), out))) {
    std::cerr << "runora-xw3: cannot write " << out << "\n";
    return kFileRefused;
  }
  return kSuccess;
}

}  // namespace runora::xw3tool
