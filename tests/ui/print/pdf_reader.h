#pragma once
// Reading a printed PDF back as a reader would: its text in reading order, the words with their
// boxes, the pictures in it (poppler's pdftotext and pdfimages).
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace runora::test {

std::string pdf_text(const std::string& pdf, const TempDir& dir);

struct PdfWord {
  std::string text;
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
};

struct PdfWords {
  double page_width = 0;  // points
  double page_height = 0;
  std::vector<PdfWord> words;
};

PdfWords pdf_words(const std::string& pdf, const TempDir& dir);

// Number of pictures placed in the PDF.
int pdf_image_count(const std::string& pdf, const TempDir& dir);

// With RUNORA_KEEP_PRINTS naming a folder, a copy of the PDF is kept there for a person to look at.
void keep_for_eyes(const std::string& pdf);

// True when every string appears in the text, each after the one before it.
bool in_order(const std::string& text, const std::vector<std::string>& parts, std::string* missing = nullptr);

}  // namespace runora::test
