#pragma once
// The dog-name import file: a text file of "Start <heat>" lines, each followed by the names of the
// dogs in boxes 1, 2, 3... of that heat, one a line. This reads such a file into the steps the
// editor carries out one by one, and the fault, if any, that ends it.
//
// Rules: a line whose text (blanks trimmed) begins with "Start" followed by a blank, a digit or
// nothing starts a heat; the rest of the line is its number. Every other line names the dog in the
// next box of that heat, starting with box 1, blanks trimmed; an empty line uses up a box without
// changing it. A name needs a heat of 1 to 100 before it; there are 8 boxes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runora {

// A file with every heat of an event is a few tens of kilobytes; anything beyond this is no
// import file and is refused before anything is imported.
inline constexpr std::size_t kImport_file_max_bytes = 1u << 20;
// 100 heats of 8 boxes: a file naming more dogs names some box twice or more.
inline constexpr int kImport_max_names = 800;

struct ImportStep {
  enum class Kind { Heat, Name };
  Kind kind = Kind::Heat;
  int heat = 0;  // Heat: the heat now filled (1 to 100); Name: the heat of the name
  int box = 0;   // Name: 1 to 8
  std::string name;  // Name: never empty (empty lines only use up a box)
};

struct ImportFault {
  enum class Kind {
    Format,       // "Ivalid import file format!": a name with no heat of 1 to 100 before it; too large
    NotANumber,   // a "Start" line whose heat number is not a whole number
    NinthName,    // a name for a box beyond 8
  };
  Kind kind = Kind::Format;
  int line = 0;  // 1-based line of the file; 0 for the file as a whole
  std::string description;
};

struct ImportPlan {
  std::vector<ImportStep> steps;  // in file order, up to the line of the fault
  std::optional<ImportFault> fault;
  int names() const;              // Name steps
};

// The file's bytes as UTF-8 text: a file that is valid UTF-8 (a leading byte-order mark dropped)
// is taken as it is; any other file was written in a single-byte code page and is read as Latin-1.
std::string import_text_to_utf8(std::string_view bytes);

// The plan of the file's bytes (decoded as above).
ImportPlan plan_dog_name_import(std::string_view bytes);

}  // namespace runora
