#include "capture/jpeg_codec.h"

#include <turbojpeg.h>

#include <cstring>
#include <string>

#include "infra/failure.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// One compressor and one decompressor per thread, made on first use and kept: creating a codec
// instance costs more than compressing a small picture.
class CodecHandles {
 public:
  CodecHandles() = default;
  CodecHandles(const CodecHandles&) = delete;
  CodecHandles& operator=(const CodecHandles&) = delete;
  ~CodecHandles() {
    forget_compressor();
    forget_decompressor();
    if (scratch_ != nullptr) tjFree(scratch_);
  }
  tjhandle compressor() {
    if (compressor_ == nullptr) compressor_ = tjInitCompress();
    return compressor_;
  }
  tjhandle decompressor() {
    if (decompressor_ == nullptr) decompressor_ = tjInitDecompress();
    return decompressor_;
  }
  // After a failure the codec can keep the failed stream's state and fail the next call too, so a
  // failed instance is dropped and the next call makes a fresh one.
  void forget_compressor() {
    if (compressor_ != nullptr) tjDestroy(compressor_);
    compressor_ = nullptr;
  }
  void forget_decompressor() {
    if (decompressor_ != nullptr) tjDestroy(decompressor_);
    decompressor_ = nullptr;
  }
  // A buffer of at least `bytes`, kept for the next call.
  unsigned char* scratch(unsigned long bytes) {
    if (scratch_size_ < bytes) {
      if (scratch_ != nullptr) tjFree(scratch_);
      scratch_size_ = 0;
      scratch_ = tjAlloc(static_cast<int>(bytes));
      if (scratch_ != nullptr) scratch_size_ = bytes;
    }
    return scratch_;
  }

 private:
  tjhandle compressor_ = nullptr;
  tjhandle decompressor_ = nullptr;
  unsigned char* scratch_ = nullptr;
  unsigned long scratch_size_ = 0;
};

CodecHandles& handles() {
  thread_local CodecHandles h;
  return h;
}

std::string codec_message(tjhandle handle) {
  const char* text = tjGetErrorStr2(handle);
  return text != nullptr ? text : "unknown codec error";
}

[[noreturn]] void save_failed(const std::string& reason) {
  throw Failure(kJpegFailureNumber, kJpegSaveFailureText + reason);
}

bool read_failed() {
  handles().forget_decompressor();
  prompter().message(kJpegReadFailureText, {}, MessageKind::Exclamation);
  return false;
}

}  // namespace

bool Encode_JPG(const cDIBSection& image, std::uint8_t* buffer, std::int32_t& size, std::int32_t quality) {
  if (image.empty()) save_failed("(empty picture)");
  if (quality < 1 || quality > 100) save_failed("(quality " + std::to_string(quality) + " outside 1 to 100)");
  if (buffer == nullptr || size <= 0) save_failed("(no output buffer)");
  tjhandle handle = handles().compressor();
  if (handle == nullptr)
    throw Failure(kJpegFailureNumber, kJpegInitFailureText + codec_message(nullptr));

  // The codec writes up to tjBufSize() bytes whatever it is told, so a smaller buffer is filled
  // through a scratch buffer of that size and the stream copied over only when it fits.
  const unsigned long worst_case = tjBufSize(image.Width(), image.Height(), TJSAMP_420);
  const bool direct = worst_case != static_cast<unsigned long>(-1) && static_cast<unsigned long>(size) >= worst_case;
  unsigned char* out = direct ? buffer : handles().scratch(worst_case);
  if (out == nullptr) save_failed("(out of memory)");
  unsigned char* const target = out;
  unsigned long out_size = direct ? static_cast<unsigned long>(size) : worst_case;
  // NOREALLOC: the codec fails instead of replacing the buffer.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC;
  if (tjCompress2(handle, image.DIBSectionBitsPtr(), image.Width(), image.BytesPerScanLine(), image.Height(),
                  TJPF_BGR, &out, &out_size, TJSAMP_420, quality, flags) != 0) {
    const std::string reason = codec_message(handle);
    handles().forget_compressor();
    save_failed(reason);
  }
  if (out != target) save_failed("(codec replaced the output buffer)");
  if (out_size > static_cast<unsigned long>(size))
    save_failed("(output buffer too small: " + std::to_string(out_size) + " bytes needed, " + std::to_string(size) +
                " offered)");
  if (!direct) std::memcpy(buffer, out, out_size);
  size = static_cast<std::int32_t>(out_size);
  return true;
}

bool Decode_JPG(cDIBSection& image, const std::uint8_t* jpeg, std::int32_t length, JpegTargetSize target) {
  tjhandle handle = handles().decompressor();
  if (handle == nullptr) {
    prompter().message(kJpegInitFailureText + codec_message(nullptr), {}, MessageKind::Exclamation);
    return false;
  }
  if (jpeg == nullptr || length <= 0) return read_failed();

  int width = 0, height = 0, subsampling = 0, colour_space = 0;
  // The header is read before anything is allocated, so a stream cannot ask for more than the cap.
  if (tjDecompressHeader3(handle, jpeg, static_cast<unsigned long>(length), &width, &height, &subsampling,
                          &colour_space) != 0)
    return read_failed();
  if (width < 1 || height < 1 || width > kJpegMaxSide || height > kJpegMaxSide) return read_failed();
  // One channel (grey) or three (YCbCr, or RGB as some encoders write it); CMYK cannot become BGR.
  if (colour_space != TJCS_GRAY && colour_space != TJCS_YCbCr && colour_space != TJCS_RGB) return read_failed();
  const bool same_size = !image.empty() && image.Width() == width && image.Height() == height;
  if (!same_size) {
    if (target == JpegTargetSize::must_match_picture) return read_failed();
    if (!image.Create(width, height)) return read_failed();
  }
  // LIMITSCANS refuses progressive streams with an absurd number of scans, which would cost
  // unbounded time; warnings (a truncated stream) count as failures.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS;
  if (tjDecompress2(handle, jpeg, static_cast<unsigned long>(length), image.DIBSectionBitsPtr(), width,
                    image.BytesPerScanLine(), height, TJPF_BGR, flags) != 0)
    return read_failed();
  return true;
}

}  // namespace runora
