/*
 * Paints test pictures that depend only on the frame index and turns them into time-stamped heat
 * frames. paint_synthetic_frame takes its geometry from the bar and marker helpers.
 * add_synthetic_frames reuses one picture for every frame and copies it into a new RGB buffer each
 * time.
 */
#include "recording/synthetic_frames.h"

#include <algorithm>
#include <memory>

#include "capture/heat_frames.h"
#include "platform/clock.h"

namespace runora {

std::int32_t synthetic_bar_width(std::int32_t width) { return std::max(4, width / 20); }

std::int32_t synthetic_marker_height(std::int32_t height) { return std::max(4, height / 10); }

// The bar moves one step per frame and wraps modulo span. For width 720: step 18, bar width 36,
// span 684, so frame 40 gives 720 % 684 = 36, and field 2 adds 9 to give 45. A 64-bit product
// keeps large indexes from overflowing.
std::int32_t synthetic_bar_left(std::int32_t width, std::int32_t index, std::int32_t field) {
  const std::int32_t step = std::max(2, width / 40);
  const std::int32_t span = std::max(1, width - synthetic_bar_width(width));
  const std::int64_t travelled = static_cast<std::int64_t>(index) * step + (field == 2 ? step / 2 : 0);
  return static_cast<std::int32_t>(travelled % span);
}

void paint_synthetic_frame(cDIBSection& picture, const SyntheticFrameFormat& format, std::int32_t index) {
  const std::int32_t w = picture.Width();
  const std::int32_t h = picture.Height();
  const std::int32_t bar_width = synthetic_bar_width(w);
  const std::int32_t marker_w = synthetic_bar_width(w);
  const std::int32_t marker_h = synthetic_marker_height(h);
  // Seeding from the index makes each frame's grain differ yet repeat exactly when the frame is
  // repainted. The generator state carries on across every pixel of the frame.
  std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(index) * 2654435761u;
  for (std::int32_t y = 0; y < h; ++y) {
    // Shown row y: with interlacing, odd rows belong to the second field.
    const std::int32_t field = format.interlaced && (y % 2 == 1) ? 2 : 1;
    // Computed per row, because the two fields of an interlaced frame place the bar at different
    // positions.
    const std::int32_t bar_left = synthetic_bar_left(w, index, field);
    std::uint8_t* row = picture.row_from_top(y);
    for (std::int32_t x = 0; x < w; ++x) {
      // One step of a 32-bit shift-and-xor generator; only its low four bits are used as grain.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const auto grain = static_cast<std::uint8_t>(noise & 0x0Fu);
      std::uint8_t* px = row + 3 * x;
      // The marker is tested first, so it stays white where the bar passes under it.
      if (x < marker_w && y < marker_h) {
        px[0] = px[1] = px[2] = 255;
      } else if (x >= bar_left && x < bar_left + bar_width) {
        px[0] = 20;
        px[1] = 10;
        px[2] = 10;
      } else {
        // Each channel is a gradient or stripe plus grain 0 to 15. The largest values, about 164
        // for blue, 175 for green and 194 for red, stay below 256.
        px[0] = static_cast<std::uint8_t>(90 + (y * 60) / h + grain);                // blue
        px[1] = static_cast<std::uint8_t>(140 + ((x / 8) % 2) * 20 + grain);        // green
        px[2] = static_cast<std::uint8_t>(100 + (x * 80) / w + grain);               // red
      }
    }
  }
}

void add_synthetic_frames(HeatFrames& frames, const SyntheticFrameFormat& format, std::int32_t count,
                          std::int32_t fps, std::int32_t start_mill, std::int32_t start_local) {
  cDIBSection picture;
  picture.Create(format.width, format.height);
  // fps of zero or less falls back to 20 ms. Integer division gives 40 ms at 25 fps and 33 ms at
  // 30 fps.
  const std::int32_t spacing = fps > 0 ? 1000 / fps : 20;
  for (std::int32_t i = 0; i < count; ++i) {
    paint_synthetic_frame(picture, format, i);
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->FillData_RGB(picture);
    const std::int32_t offset = i * spacing;
    // The first frame stores a delta of 0, later frames the spacing. The mill time goes through
    // mill_add, while the local time is plain addition.
    frame->PutTimestamp(mill_add(start_mill, offset), start_local + offset, i == 0 ? 0 : spacing);
    frames.add(std::move(frame));
  }
}

}  // namespace runora
