/*
 * Gives the benches a scratch folder for one process, deleted when the program exits, with
 * recordings' event logs discarded and failures printed to the error output. It also turns a
 * simulated camera picture into a heat-window frame: it copies the middle columns row by row into
 * a packed buffer and hands that to the window as one stamped uncompressed frame.
 */
#include "simulated_heat_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "capture/videobuff_rgb.h"
#include "infra/error_handler.h"
#include "recording/recording_event_log.h"

namespace runora::bench {

std::filesystem::path scratch_folder(const std::string& prefix) {
  install_recording_event_log([](const std::string&) {});
  install_error_report_sink([](const FailureRecord& r) { std::fprintf(stderr, "failure: %s\n", r.description.c_str()); });
  const auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The path string is allocated and never freed, so the exit handler can still read it after
  // static destructors have run. It is set on the first call only.
  static const std::string* to_remove = new std::string(folder.string());  // outlives every static
  std::atexit([] { std::filesystem::remove_all(*to_remove); });
  return folder;
}

void add_centre_crop(HeatFrames& window, const SimFrame& picture, std::int32_t crop_width, std::int32_t stamp_mill) {
  const std::int32_t height = picture.height();
  // The crop is centred. For example, a picture 720 wide with crop_width 160 gives left = 280, so
  // columns 280 to 439 are copied. crop_width must not exceed the picture width.
  const std::int32_t left = (picture.width() - crop_width) / 2;
  const auto row_bytes = static_cast<std::size_t>(crop_width) * 3;
  // Rows are packed with no padding at 3 bytes per pixel, even when the picture's stride is wider.
  std::vector<std::uint8_t> crop(row_bytes * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y)
    std::memcpy(crop.data() + static_cast<std::size_t>(y) * row_bytes,
                picture.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.stride()) +
                    static_cast<std::size_t>(left) * 3,
                row_bytes);
  auto buffer = std::make_unique<CVideobuff_RGB>();
  buffer->RGB_Length(static_cast<std::int32_t>(crop.size()));
  buffer->FillData_RGB(crop.data());
  buffer->PutTimestamp(stamp_mill, 0, 20);
  window.add(std::move(buffer));
}

}  // namespace runora::bench
