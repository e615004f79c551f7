#pragma once
// A routine's run-time failure: the number and description the error report shows.
#include <stdexcept>
#include <string>

namespace runora {

// Failure numbers the program raises itself (the classic run-time error numbers where one fits).
namespace failure_number {
inline constexpr int invalid_argument = 5;   // "Invalid procedure call or argument"
inline constexpr int overflow = 6;           // "Overflow"
inline constexpr int out_of_memory = 7;      // "Out of memory"
inline constexpr int out_of_range = 9;       // "Subscript out of range"
inline constexpr int division_by_zero = 11;  // "Division by zero"
inline constexpr int type_mismatch = 13;     // "Type mismatch"
inline constexpr int file_not_found = 53;    // "File not found"
inline constexpr int io_error = 57;          // "Device I/O error"
inline constexpr int path_access = 75;       // "Path/File access error"
inline constexpr int modal_window_open = 401;
inline constexpr int unexpected = 440;       // anything that is not a Failure
}  // namespace failure_number

class Failure : public std::runtime_error {
 public:
  Failure(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
  int number() const noexcept { return number_; }
  std::string description() const { return what(); }

 private:
  int number_;
};

}  // namespace runora
