#include "strip/jpeg_band_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "capture/jpeg_codec.h"

namespace runora {

namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave_on_error(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorExit*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings of a damaged stream are not shown to anyone: the decode goes on as a full decode would.
void stay_quiet(j_common_ptr) {}

}  // namespace

struct JpegBandDecoder::State {
  jpeg_decompress_struct info{};
  ErrorExit error{};
};

JpegBandDecoder::JpegBandDecoder() : state_(new State) {
  state_->info.err = jpeg_std_error(&state_->error.manager);
  state_->error.manager.error_exit = leave_on_error;
  state_->error.manager.output_message = stay_quiet;
  jpeg_create_decompress(&state_->info);
}

JpegBandDecoder::~JpegBandDecoder() {
  jpeg_destroy_decompress(&state_->info);
  delete state_;
}

bool JpegBandDecoder::decode(const std::uint8_t* jpeg, std::size_t length, std::int32_t width, std::int32_t height,
                             std::int32_t x_from, std::int32_t x_to, std::int32_t y_from, std::int32_t y_to,
                             cDIBSection& band, JpegBand& placed, std::string& problem) {
  if (jpeg == nullptr || length == 0) {
    problem = "empty picture stream";
    return false;
  }
  if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) {
    problem = "picture size outside what a stream may hold";
    return false;
  }
  const Window window{std::clamp(x_from, 0, width - 1), 0, std::clamp(y_from, 0, height - 1), 0};
  const Window wanted{window.x_from, std::clamp(x_to, window.x_from + 1, width), window.y_from,
                      std::clamp(y_to, window.y_from + 1, height)};
  // The codec leaves by a jump on a damaged stream: the decoding runs in a frame of its own that
  // holds nothing to be destroyed, and this one changes nothing after setting the jump.
  if (setjmp(state_->error.jump) != 0) {
    jpeg_abort_decompress(&state_->info);
    problem = state_->error.message;
    return false;
  }
  return decode_window(jpeg, length, width, height, wanted, band, placed, problem);
}

bool JpegBandDecoder::decode_window(const std::uint8_t* jpeg, std::size_t length, std::int32_t width,
                                    std::int32_t height, const Window& wanted, cDIBSection& band, JpegBand& placed,
                                    std::string& problem) {
  jpeg_decompress_struct& info = state_->info;
  jpeg_mem_src(&info, jpeg, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  if (static_cast<std::int64_t>(info.image_width) != width || static_cast<std::int64_t>(info.image_height) != height ||
      (info.num_components != 1 && info.num_components != 3)) {
    jpeg_abort_decompress(&info);
    problem = "picture stream of another size or kind";
    return false;
  }
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  JDIMENSION left = static_cast<JDIMENSION>(wanted.x_from);
  JDIMENSION columns = static_cast<JDIMENSION>(wanted.x_to - wanted.x_from);
  jpeg_crop_scanline(&info, &left, &columns);
  const auto band_width = static_cast<std::int32_t>(info.output_width);
  if (band.Width() != band_width || band.Height() != height) {
    if (!band.Create(band_width, height)) {
      jpeg_abort_decompress(&info);
      problem = "no memory for the band";
      return false;
    }
  }
  placed.left = static_cast<std::int32_t>(left);
  if (wanted.y_from > 0) jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(wanted.y_from));
  while (static_cast<std::int32_t>(info.output_scanline) < wanted.y_to) {
    JSAMPROW target = band.row_from_top(static_cast<std::int32_t>(info.output_scanline));
    if (jpeg_read_scanlines(&info, &target, 1) != 1) break;
  }
  // Every row not decoded is black, whatever an earlier picture left there; blackening only those
  // spares clearing the whole band on every frame of a heat.
  const auto row_bytes = static_cast<std::size_t>(band_width) * 3;
  const auto decoded_to = static_cast<std::int32_t>(info.output_scanline);
  for (std::int32_t y = 0; y < height; ++y)
    if (y < wanted.y_from || y >= decoded_to) std::memset(band.row_from_top(y), 0, row_bytes);
  // The rows below the band are not needed: the stream is left unread from here.
  jpeg_abort_decompress(&info);
  return true;
}

}  // namespace runora
