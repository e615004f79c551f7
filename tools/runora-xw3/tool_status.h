#pragma once
// Exit status of runora-xw3 and the shared steps of its commands.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/video_file_handler.h"

namespace runora {
struct HeatResult;
}

namespace runora::xw3tool {

inline constexpr int kSuccess = 0;
inline constexpr int kUsageError = 1;
inline constexpr int kFileRefused = 2;

// A usage error: the message and the usage text on standard error; returns kUsageError.
int usage_error(const std::string& message);

// Whole decimal number in [low, high], or nothing.
std::optional<std::int32_t> parse_number(std::string_view text, std::int32_t low, std::int32_t high);

// Opens the recording for reading; false (messages already on standard error) when refused.
bool open_recording(cls_VideoFile_handler& recording, const std::string& path);

// Counts failures the error handler reports while a command runs, and prints them.
class FailureCounter {
 public:
  FailureCounter();
  ~FailureCounter();
  FailureCounter(const FailureCounter&) = delete;
  FailureCounter& operator=(const FailureCounter&) = delete;
  int count() const;
};

// A heat's result on standard output as the results file's JSON or as CSV.
void print_heat_result(const HeatResult& result, bool json);

int command_info(const std::vector<std::string>& args);
int command_recover(const std::vector<std::string>& args);
int command_header(const std::vector<std::string>& args);
int command_frames(const std::vector<std::string>& args);
int command_export(const std::vector<std::string>& args);
int command_make(const std::vector<std::string>& args);
int command_results(const std::vector<std::string>& args);
int command_click(const std::vector<std::string>& args);
int command_event(const std::vector<std::string>& args);
int command_strip(const std::vector<std::string>& args);
int command_readout(const std::vector<std::string>& args);
int command_autoread(const std::vector<std::string>& args);

}  // namespace runora::xw3tool
