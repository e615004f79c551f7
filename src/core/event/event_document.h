#pragma once
// EventDocument: the race card of one event as an XML document (event name and day, 100 heats of
// 8 starting boxes with their dogs), and the reads and writes the editor, the main window and the
// competitors window make on it through its XPath addresses.
//
// Texts handed in and returned are UTF-8. The serialised document is ISO-8859-1, as it declares:
// characters outside Latin-1 become "?" on the way out. Every element the document holds is written
// back by serialise(), so values another tool put into a file (weights, results, boxes 7 and 8)
// survive every save.
#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace runora {

inline constexpr int kEvent_heats = 100;     // heat ids "1" to "100"
inline constexpr int kEvent_boxes = 8;       // box ids "1" to "8" in every heat
inline constexpr int kEvent_shown_boxes = 6; // the starting boxes a heat is run with
// A read hands out at most this many characters: a field of megabytes in a hostile file never
// reaches a label or a recording header whole. The editor's fields take no more either.
inline constexpr std::size_t kEvent_field_max_chars = 255;
// Elements nest four deep in a race card (root, heat, box, dog_name); a file nesting deeper than
// this is no race card, and refusing it keeps every walk over the tree short.
inline constexpr int kEvent_max_depth = 32;

// Failure number of a write to an element the document does not have.
namespace event_failure {
inline constexpr int missing_element = 91;  // "Object variable or With block variable not set"
}  // namespace event_failure

class EventDocument {
 public:
  EventDocument() = default;
  EventDocument(const EventDocument&) = delete;
  EventDocument& operator=(const EventDocument&) = delete;

  // Create_Runora_Race_File: discards the document and builds the empty race card: declaration,
  // root "Runora_event_file" with the creation comment, event_name, event_date, event_day,
  // event_venue and heats 1 to 100 of boxes 1 to 8, every text empty, line breaks as laid out.
  // `created_at` is the date and time the comment carries.
  void Create_Runora_Race_File(std::string_view created_at);

  // Replaces the document by the parsed text (any declared encoding pugixml knows; ISO-8859-1 as
  // written here). Text that is not well-formed, or nests deeper than kEvent_max_depth, leaves the
  // document empty and returns false.
  bool load(std::string_view bytes);
  void clear();
  // True when the document holds no node at all (never created or loaded, or refused).
  bool empty() const;

  // The document as the file stores it: ISO-8859-1 bytes behind an ISO-8859-1 declaration (a
  // declaration another tool wrote is made to say so), each top-level node on a line of its own.
  // Empty for an empty document.
  std::string serialise() const;

  // ---- reads: empty text for a missing element or a heat or box number out of range ----------
  std::string Event_name() const;                 // //event_name
  std::string Get_day() const;                    // //event_day
  std::string Heat_Name(int heat) const;          // //heat[@id='n']/heat_name
  std::string Heat_Length(int heat) const;        // //heat[@id='n']/heat_length
  std::string Heat_time(int heat) const;          // //heat[@id='n']/heat_time
  std::string Reg_Dog_Name(int heat, int box) const;  // //heat[@id='n']/box[@id='b']/dog_name
  // True when the document has //heat[@id='n'] (heat 1 to 100).
  bool Has_heat(int heat) const;

  // ---- writes: runora::Failure (event_failure::missing_element) when the element is missing --
  void Event_name(std::string_view text);
  void Get_day(std::string_view text);
  void Heat_Name(int heat, std::string_view text);
  void Heat_Length(int heat, std::string_view text);
  void Heat_time(int heat, std::string_view text);
  void Reg_Dog_Name(int heat, int box, std::string_view text);

  // The XPath addresses, numbers in plain decimal.
  static std::string heat_path(int heat, std::string_view element);
  static std::string dog_path(int heat, int box);

  // Read access for tests and inspection.
  const pugi::xml_document& document() const { return doc_; }

 private:
  std::string read(const std::string& xpath) const;
  void write(const std::string& xpath, std::string_view text);

  pugi::xml_document doc_;
};

}  // namespace runora
