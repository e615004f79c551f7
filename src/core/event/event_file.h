#pragma once
// The event file on disk: the validity test, loading into an EventDocument, and saving it whole
// through an atomic replace, so that a crash in the middle of a save leaves the old race card or
// the new one, never neither. Also the bounded read the dog-name import uses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runora {

class EventDocument;

// A race card of 100 heats with every name filled is a few hundred kilobytes; a file beyond this
// is refused before it is read.
inline constexpr std::uintmax_t kEvent_file_max_bytes = 4u << 20;

// What a look at an event file found.
enum class EventFileCheck {
  Valid,
  Missing,     // no such file
  NotRegular,  // a folder, a device, a pipe: nothing with a coherent length
  Empty,       // length 0
  TooLarge,    // beyond kEvent_file_max_bytes
  Unreadable,  // the bytes could not be read
  NotXml,      // not well-formed XML, or nested deeper than any race card
};

// A whole small file, read only when it is a regular file of at most `max_bytes`.
struct BoundedRead {
  EventFileCheck check = EventFileCheck::Missing;
  std::string bytes;
};
BoundedRead read_bounded_file(const std::string& path, std::uintmax_t max_bytes);

// Reads and parses the file into `doc`. Anything but Valid leaves `doc` empty, so nothing of a
// refused file is shown or written back.
EventFileCheck load_event_file(const std::string& path, EventDocument& doc);

// Validate_XML_file: true when the file's length is not 0 and it parses as a well-formed XML
// document within the limits above. A missing file is reported to the common error handler as
// "Validate_XML_file of Module Module_dependant" and is not valid.
bool Validate_XML_file(const std::string& path);

// What XML_to_File did.
enum class EventSaveOutcome {
  NoPath,    // the path in use is empty or "N/A": nothing to do
  ReadOnly,  // "Event file is Read-Only!" and the path were shown; the document stays in memory
  NoXml,     // the document serialises to nothing: "*XML_to_File  no XML!" traced, file untouched
  Saved,
};

// XML_to_File: writes the serialised document over the file at `path` in one atomic replace (a
// symbolic link is followed, and the file keeps its permissions). Trace lines "*XML_to_File 1",
// "2" and "3" mark the steps. A write that fails throws runora::Failure; the file on disk is then
// the one from before.
EventSaveOutcome XML_to_File(const EventDocument& doc, const std::string& path);

// True when a file exists at `path` and is marked read-only (no write permission for anyone, or
// none for this user).
bool event_file_read_only(const std::string& path);

// "Invalid Event File! " and the file's path, the message for a refused file.
std::string invalid_event_file_text(const std::string& path);

}  // namespace runora
