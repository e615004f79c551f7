#pragma once
// The common error handler: every routine traps its own failures and hands them here with its
// location text ("Set_Time of Form Form_Runora"). The report window installs itself as the sink;
// without it (command-line tools) the report goes to standard error; tests install a recorder.
#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace runora {

// The caller's place for an error report. The library's std::source_location where it works; clang
// 14 with the GCC 12 library has the header but not the compiler builtin behind it, so there the
// caller's line comes from __builtin_LINE, which both compilers have.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
 public:
  static constexpr SourceLocation current(std::uint_least32_t line = __builtin_LINE()) noexcept {
    SourceLocation at;
    at.line_ = line;
    return at;
  }
  constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  std::uint_least32_t line_ = 0;
};
#endif

// What a failing routine hands to the handler.
struct FailureRecord {
  std::string description;
  int number = 0;
  long line = 0;
  std::string location;
  std::string info;  // routine-specific information, often empty
};

// Where a routine lives: the kind ("Form", "Module", "Class Module") and the container's name.
struct Container {
  std::string_view kind;
  std::string_view name;
  // "<routine> of <kind> <name>"
  std::string where(std::string_view routine) const;
};

void DAV_Error_Handler(const std::string& description, int number, long line, const std::string& location,
                       const std::string& info = {});

// The trap's one call: reports a caught exception with the routine's location and the caller's line.
// A Failure keeps its number; other exceptions are numbered as the failure table says.
void report_failure(const Container& container, std::string_view routine, const std::exception& e,
                    std::string_view info = {}, SourceLocation at = SourceLocation::current());

// The same for the few routines whose location text follows no container (infra/error_locations.h
// lists them).
void report_failure_at(std::string_view location, const std::exception& e,
                       SourceLocation at = SourceLocation::current());

using ErrorReportSink = std::function<void(const FailureRecord&)>;
// Replaces the sink; returns the previous one so a test can put it back.
ErrorReportSink install_error_report_sink(ErrorReportSink sink);

// Number and description for any caught exception.
FailureRecord failure_of(const std::exception& e);

}  // namespace runora
