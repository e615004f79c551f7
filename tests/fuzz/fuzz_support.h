#pragma once
// What every fuzz target needs: a quiet program around the code under test (no message boxes, no
// error reports on the terminal, no event log), scratch files, and a small reader that takes
// fields out of the fuzzer's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scripted_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace runora::fuzz {

// Installs the quiet prompter, error sink and event log once per process; returns the prompter,
// emptied of what the previous input left in it.
ScriptedPrompter& quiet_program();

// A file in a folder of this process's own under the temporary folder, removed at exit.
std::string scratch_path(const std::string& name);
void write_bytes(const std::string& path, std::string_view bytes);

// Takes fields from the front of the input; past its end every field reads as zero or empty.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte();
  std::uint16_t u16();
  // A text of at most `max` bytes, its length taken from the input first.
  std::string text(std::size_t max);
  // Everything not taken yet.
  std::string_view rest() const;
  std::size_t left() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace runora::fuzz
