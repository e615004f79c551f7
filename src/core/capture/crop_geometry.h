#pragma once
// Where the crop window of a frame lies and how it is copied: centred in the frame, its corner
// rounded half to even, copied 1:1 row by row out of the bottom-up frame into the working picture.
#include <cstdint>

#include "capture/capture_component.h"
#include "capture/dib_section.h"

namespace runora {

struct CropWindow {
  std::int32_t left = 0;  // pixels from the frame's left edge; negative when the crop is wider
  std::int32_t top = 0;   // pixels from the frame's top edge; negative when the crop is taller
};

// left = round(video_width / 2 - crop_width / 2), top likewise, halves to even.
CropWindow centred_crop(std::int32_t video_width, std::int32_t video_height, std::int32_t crop_width,
                        std::int32_t crop_height);

// True when the frame's pixels can be read as its width, height and stride say: pixels present,
// sides positive, stride at least width * 3 bytes.
bool frame_is_readable(const FrameView& frame);

// Copies the crop window of the frame into the picture (whose size is the crop size). Where the
// window reaches beyond the frame (a crop larger than the frame) the picture is black, so nothing
// outside the frame is read. False when the frame is not readable or the picture is empty.
bool copy_centred_crop(const FrameView& frame, CropWindow window, cDIBSection& picture);

}  // namespace runora
