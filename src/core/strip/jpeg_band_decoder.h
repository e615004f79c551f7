#pragma once
// Decodes only a band of columns (and rows) of a JPEG picture: the finish strip needs the few
// columns around the goal line, and skipping the others' inverse transform and colour conversion is
// most of the cost of a frame. The pixels of the band are those a whole-picture decode gives. Safe
// on any thread: it never reports through the program's windows; bad input is told in the result.
#include <cstdint>
#include <string>

#include "capture/dib_section.h"

namespace runora {

struct JpegBand {
  std::int32_t left = 0;  // picture column of the band's first column (the decoder may widen the band)
};

class JpegBandDecoder {
 public:
  JpegBandDecoder();
  ~JpegBandDecoder();
  JpegBandDecoder(const JpegBandDecoder&) = delete;
  JpegBandDecoder& operator=(const JpegBandDecoder&) = delete;

  // Decodes columns [x_from, x_to) and rows [y_from, y_to) of a stream whose picture must be
  // width × height, into `band`: band.Width() columns starting at picture column `placed.left`
  // (at or left of x_from, widened to the codec's block edges) and `height` rows, upright as shown;
  // rows outside [y_from, y_to) are left black. Returns false with `problem` set for a stream
  // that cannot be read, has another size, or fails part-way.
  bool decode(const std::uint8_t* jpeg, std::size_t length, std::int32_t width, std::int32_t height,
              std::int32_t x_from, std::int32_t x_to, std::int32_t y_from, std::int32_t y_to, cDIBSection& band,
              JpegBand& placed, std::string& problem);

 private:
  struct State;
  struct Window {
    std::int32_t x_from, x_to, y_from, y_to;
  };
  bool decode_window(const std::uint8_t* jpeg, std::size_t length, std::int32_t width, std::int32_t height,
                     const Window& wanted, cDIBSection& band, JpegBand& placed, std::string& problem);

  State* state_;
};

}  // namespace runora
