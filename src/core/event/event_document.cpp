#include "event/event_document.h"

#include <utility>

#include "infra/failure.h"

namespace runora {
namespace {

constexpr const char* kLine_break = "\r\n";
constexpr const char* kRoot = "Runora_event_file";
constexpr const char* kComment = "XML file containing Runora event definition file, created at: ";

// Line breaks between elements are text nodes of their own and must survive a parse, so that a
// file read and written back keeps its layout; declaration and comments are kept too.
constexpr unsigned kParse_options =
    (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_comments) &
    ~pugi::parse_eol;

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

void append_line_break(pugi::xml_node parent) { parent.append_child(pugi::node_pcdata).set_value(kLine_break); }

// A leaf element with its line break after it.
void append_leaf(pugi::xml_node parent, const char* name) {
  parent.append_child(name);
  append_line_break(parent);
}

// The text of an element as the DOM reports it: all text below it, in document order. Walked
// without recursion, and no further than the cut below needs.
std::string element_text(const pugi::xml_node& element) {
  std::string text;
  pugi::xml_node n = element.first_child();
  while (n && text.size() <= 4 * kEvent_field_max_chars) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != element && !n.next_sibling()) n = n.parent();
    if (n == element) break;
    n = n.next_sibling();
  }
  return text;
}

// At most kEvent_field_max_chars characters, cut at a character boundary of the UTF-8 text.
std::string bounded(std::string text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) == 0x80U) continue;
    if (chars == kEvent_field_max_chars) {
      text.resize(i);
      break;
    }
    ++chars;
  }
  return text;
}

bool heat_in_range(int heat) { return heat >= 1 && heat <= kEvent_heats; }
bool box_in_range(int box) { return box >= 1 && box <= kEvent_boxes; }

// Depth of the deepest node, counting the document's own children as 1; stops counting once it
// passes the limit.
int depth_of(const pugi::xml_document& doc) {
  const pugi::xml_node top = doc;
  int deepest = 0;
  int depth = 1;
  pugi::xml_node n = top.first_child();
  while (n) {
    if (depth > deepest) deepest = depth;
    if (deepest > kEvent_max_depth) break;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n != top && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == top) break;
    n = n.next_sibling();
  }
  return deepest;
}

}  // namespace

void EventDocument::Create_Runora_Race_File(std::string_view created_at) {
  doc_.reset();
  pugi::xml_node declaration = doc_.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "iso-8859-1";
  pugi::xml_node root = doc_.append_child(kRoot);
  root.append_child(pugi::node_comment).set_value((std::string(kComment) + std::string(created_at)).c_str());
  append_line_break(root);
  for (const char* name : {"event_name", "event_date", "event_day", "event_venue"}) append_leaf(root, name);
  for (int heat = 1; heat <= kEvent_heats; ++heat) {
    pugi::xml_node h = root.append_child("heat");
    h.append_attribute("id") = std::to_string(heat).c_str();
    for (const char* name : {"heat_time", "heat_length", "heat_description", "heat_name"}) append_leaf(h, name);
    for (int box = 1; box <= kEvent_boxes; ++box) {
      pugi::xml_node b = h.append_child("box");
      b.append_attribute("id") = std::to_string(box).c_str();
      for (const char* name : {"dog_name", "dog_weight", "dog_heat_time", "dog_heat_rank", "dog_heat_split_time",
                               "dog_heat_split_rank"})
        append_leaf(b, name);
    }
  }
}

bool EventDocument::load(std::string_view bytes) {
  doc_.reset();
  const pugi::xml_parse_result result =
      doc_.load_buffer(bytes.data(), bytes.size(), kParse_options, pugi::encoding_auto);
  // A document with no element is no XML document, whatever pugixml made of it.
  if (!result || !doc_.document_element() || depth_of(doc_) > kEvent_max_depth) {
    doc_.reset();
    return false;
  }
  // A document whose names cannot be written as Latin-1 (an element or attribute named with bytes
  // that are no characters) would be saved as text that no longer parses, and the race card would
  // be lost at the next save: such a file is refused now, while it is still whole on disk.
  const std::string saved = serialise();
  pugi::xml_document check;
  if (!check.load_buffer(saved.data(), saved.size(), kParse_options, pugi::encoding_auto)) {
    doc_.reset();
    return false;
  }
  return true;
}

void EventDocument::clear() { doc_.reset(); }

bool EventDocument::empty() const { return !doc_.first_child(); }

std::string EventDocument::serialise() const {
  if (empty()) return {};
  // The bytes are Latin-1, so the declaration says so, whatever a file of another tool declared.
  StringWriter writer;
  writer.text = std::string("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") + kLine_break;
  for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_declaration) continue;
    n.print(writer, "", pugi::format_raw, pugi::encoding_latin1);
    writer.text += kLine_break;
  }
  return std::move(writer.text);
}

// ---- addressing -------------------------------------------------------------------------------

std::string EventDocument::heat_path(int heat, std::string_view element) {
  return "//heat[@id='" + std::to_string(heat) + "']/" + std::string(element);
}

std::string EventDocument::dog_path(int heat, int box) {
  return "//heat[@id='" + std::to_string(heat) + "']/box[@id='" + std::to_string(box) + "']/dog_name";
}

std::string EventDocument::read(const std::string& xpath) const {
  if (empty()) return {};
  const pugi::xml_node node = doc_.select_node(xpath.c_str()).node();
  return node ? bounded(element_text(node)) : std::string();
}

void EventDocument::write(const std::string& xpath, std::string_view text) {
  pugi::xml_node node = empty() ? pugi::xml_node() : doc_.select_node(xpath.c_str()).node();
  if (!node) {
    throw Failure(event_failure::missing_element,
                  "Object variable or With block variable not set: no event file element " + xpath);
  }
  while (pugi::xml_node child = node.first_child()) node.remove_child(child);
  if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

// ---- reads ------------------------------------------------------------------------------------

std::string EventDocument::Event_name() const { return read("//event_name"); }
std::string EventDocument::Get_day() const { return read("//event_day"); }

std::string EventDocument::Heat_Name(int heat) const {
  return heat_in_range(heat) ? read(heat_path(heat, "heat_name")) : std::string();
}
std::string EventDocument::Heat_Length(int heat) const {
  return heat_in_range(heat) ? read(heat_path(heat, "heat_length")) : std::string();
}
std::string EventDocument::Heat_time(int heat) const {
  return heat_in_range(heat) ? read(heat_path(heat, "heat_time")) : std::string();
}
std::string EventDocument::Reg_Dog_Name(int heat, int box) const {
  return heat_in_range(heat) && box_in_range(box) ? read(dog_path(heat, box)) : std::string();
}

bool EventDocument::Has_heat(int heat) const {
  if (!heat_in_range(heat) || empty()) return false;
  const std::string xpath = "//heat[@id='" + std::to_string(heat) + "']";
  return static_cast<bool>(doc_.select_node(xpath.c_str()).node());
}

// ---- writes -----------------------------------------------------------------------------------
// Out-of-range numbers are addressed as given: the document has no such element, so the write
// fails as the operator's action should.

void EventDocument::Event_name(std::string_view text) { write("//event_name", text); }
void EventDocument::Get_day(std::string_view text) { write("//event_day", text); }
void EventDocument::Heat_Name(int heat, std::string_view text) { write(heat_path(heat, "heat_name"), text); }
void EventDocument::Heat_Length(int heat, std::string_view text) { write(heat_path(heat, "heat_length"), text); }
void EventDocument::Heat_time(int heat, std::string_view text) { write(heat_path(heat, "heat_time"), text); }
void EventDocument::Reg_Dog_Name(int heat, int box, std::string_view text) { write(dog_path(heat, box), text); }

}  // namespace runora
