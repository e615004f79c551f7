/*
 * Runs poppler's command-line tools on a PDF through run_tool in dir and parses what they write to
 * standard output: pdftotext -raw for the text, pdftotext -bbox for per-word boxes, and pdfimages
 * -list for the table of pictures. Each PDF path is put in single quotes inside the argument
 * string. keep_for_eyes and in_order run no tool: one copies a file into a folder named by an
 * environment variable, the other checks that substrings come in order.
 */
#include "pdf_reader.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "support/tool_run.h"

namespace runora::test {

std::string pdf_text(const std::string& pdf, const TempDir& dir) {
  // The "-" sends the text to standard output, which run_tool hands back in out.
  return run_tool("pdftotext", "-raw '" + pdf + "' -", dir).out;
}

PdfWords pdf_words(const std::string& pdf, const TempDir& dir) {
  const std::string html = run_tool("pdftotext", "-bbox '" + pdf + "' -", dir).out;
  PdfWords out;
  // Only the first page tag is read; without one, page_width and page_height stay 0, which
  // expect_words_inside_margins rejects.
  const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  std::smatch m;
  if (std::regex_search(html, m, page)) {
    out.page_width = std::stod(m[1]);
    out.page_height = std::stod(m[2]);
  }
  // The word text is taken as it stands between the tags, with no decoding of HTML entities.
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& w = *it;
    // Capture 5 is the text and captures 1 to 4 are the box, in PdfWord's field order.
    out.words.push_back({w[5], std::stod(w[1]), std::stod(w[2]), std::stod(w[3]), std::stod(w[4])});
  }
  return out;
}

int pdf_image_count(const std::string& pdf, const TempDir& dir) {
  const std::string list = run_tool("pdfimages", "-list '" + pdf + "'", dir).out;
  std::istringstream lines(list);
  std::string line;
  int count = 0;
  // The two header lines are skipped; after them only rows containing " image " count, so rows of
  // other types, such as masks, are not counted.
  int header = 2;  // column names and a rule
  while (std::getline(lines, line)) {
    if (header > 0) {
      --header;
      continue;
    }
    if (line.find(" image ") != std::string::npos) ++count;
  }
  return count;
}

void keep_for_eyes(const std::string& pdf) {
  const char* keep = std::getenv("RUNORA_KEEP_PRINTS");
  // Nothing happens when the variable is unset or the file is missing; a copy error lands in ec
  // and is ignored, and an existing copy is overwritten.
  if (keep == nullptr || !std::filesystem::exists(pdf)) return;
  std::error_code ec;
  std::filesystem::copy_file(pdf, std::filesystem::path(keep) / std::filesystem::path(pdf).filename(),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// Each search starts just past the previous match, so parts cannot overlap: "abc" holds {"a", "c"}
// but not {"c", "a"}, where missing gets "a". An empty list always holds, and missing is written
// only on failure.
bool in_order(const std::string& text, const std::vector<std::string>& parts, std::string* missing) {
  std::size_t from = 0;
  for (const std::string& part : parts) {
    const std::size_t at = text.find(part, from);
    if (at == std::string::npos) {
      if (missing) *missing = part;
      return false;
    }
    from = at + part.size();
  }
  return true;
}

}  // namespace runora::test
