/*
 * Tests plan_dog_name_import, which turns an imported text file into a plan of heat steps and name
 * steps with at most one fault, and import_text_to_utf8. outline() flattens a plan into one
 * string, so each case is a single comparison. The cases show that a "Start n" line opens heat n,
 * valid from 1 to 100. The lines after it fill boxes 1 to 8 in order, with empty lines using up a
 * box. The first fault stops the plan, keeping the steps before it.
 */
#include "event/dog_name_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runora {
namespace {

// The plan as text: "H3" for a heat, "3/2=Name" for a name, then "!kind@line" for the fault.
std::string outline(const ImportPlan& plan) {
  std::string s;
  for (const ImportStep& step : plan.steps) {
    // Steps are separated by spaces, but the fault is always added with a leading space. A plan
    // with only a fault therefore starts with " !".
    if (!s.empty()) s += ' ';
    if (step.kind == ImportStep::Kind::Heat) s += "H" + std::to_string(step.heat);
    else s += std::to_string(step.heat) + "/" + std::to_string(step.box) + "=" + step.name;
  }
  if (plan.fault) {
    // The names are indexed by the enum's value, so they must stay in the order Format, Number,
    // Ninth.
    static const char* kinds[] = {"format", "number", "ninth"};
    // The cases show the fault line is counted from 1, including blank lines.
    s += " !" + std::string(kinds[static_cast<int>(plan.fault->kind)]) + "@" + std::to_string(plan.fault->line);
  }
  return s;
}

TEST(DogNameImport, lines_become_heats_and_boxes_as_the_operator_wrote_them) {
  struct Case {
    const char* what;
    std::string file;
    const char* expected;
  } cases[] = {
      {"spacing of the heat number", "Start  7\nAlpha\nStart12\nBravo\nStart 100\r\nCharlie\r\n",
       "H7 7/1=Alpha H12 12/1=Bravo H100 100/1=Charlie"},
      {"blanks around names are trimmed", "Start 1\n   Alpha  \n\tBravo\t\n", "H1 1/1=Alpha 1/2=Bravo"},
      {"empty lines use up boxes", "Start 2\nAlpha\n\n\nDelta\n", "H2 2/1=Alpha 2/4=Delta"},
      {"a carriage return at either end of a name", "Start 1\n\rAlpha\r\r\n", "H1 1/1=Alpha"},
      {"boxes 7 and 8", "Start 3\n1\n2\n3\n4\n5\n6\nSeventh\nEighth\n", "H3 3/1=1 3/2=2 3/3=3 3/4=4 3/5=5 3/6=6 3/7=Seventh 3/8=Eighth"},
      {"trailing empty lines after eight dogs", "Start 3\n1\n2\n3\n4\n5\n6\n7\n8\n\n\n", "H3 3/1=1 3/2=2 3/3=3 3/4=4 3/5=5 3/6=6 3/7=7 3/8=8"},
      {"a new heat restarts at box 1", "Start 1\nA\nB\nStart 1\nC\n", "H1 1/1=A 1/2=B H1 1/1=C"},
      {"names with Start inside are names", "Start 4\nQuick Start\nStartrek\n", "H4 4/1=Quick Start 4/2=Startrek"},
      {"blank lines before the first heat", "\n\nStart 5\nAlpha\n", "H5 5/1=Alpha"},
      {"a name before any heat", "Alpha\nStart 1\nBravo\n", " !format@1"},
      {"a heat out of range", "Start 1\nAlpha\nStart 101\nBravo\n", "H1 1/1=Alpha !format@4"},
      {"heat 0", "Start 0\nAlpha\n", " !format@2"},
      {"a heat number that is no number", "Start 1\nAlpha\nStart x\nBravo\n", "H1 1/1=Alpha !number@3"},
      {"Start alone", "Start\nAlpha\n", " !number@1"},
      {"a ninth name", "Start 6\n1\n2\n3\n4\n5\n6\n7\n8\nNinth\nTenth\n", "H6 6/1=1 6/2=2 6/3=3 6/4=4 6/5=5 6/6=6 6/7=7 6/8=8 !ninth@10"},
      {"an empty file", "", ""},
  };
  // The case description is printed on failure, so a broken case is named.
  for (const Case& c : cases) EXPECT_EQ(outline(plan_dog_name_import(c.file)), c.expected) << c.what;
}

TEST(DogNameImport, text_is_utf8_or_else_latin1) {
  // "Zoë" as UTF-8 with a byte-order mark, and as a Windows PC writes it.
  EXPECT_EQ(outline(plan_dog_name_import("\xEF\xBB\xBFStart 1\nZo\xC3\xAB\n")), "H1 1/1=Zo\xC3\xAB");
  // This text is not valid UTF-8, so each byte is read as Latin-1 and any byte above 127 becomes
  // two UTF-8 bytes.
  EXPECT_EQ(outline(plan_dog_name_import("Start 1\r\nZo\xEB\r\nCaf\xE9\r\n")), "H1 1/1=Zo\xC3\xAB 1/2=Caf\xC3\xA9");
  // An overlong sequence is not accepted as UTF-8, so both bytes are converted as Latin-1.
  EXPECT_EQ(import_text_to_utf8("\xC0\xAF"), "\xC3\x80\xC2\xAF") << "an overlong form is no UTF-8";
}

TEST(DogNameImport, oversized_files_are_refused_before_anything_is_imported) {
  std::string many;
  // 101 full heats must be refused as a whole, with no steps and only a Format fault.
  for (int i = 0; i < 101; ++i) many += "Start 1\n1\n2\n3\n4\n5\n6\n7\n8\n";
  const ImportPlan too_many = plan_dog_name_import(many);
  EXPECT_TRUE(too_many.steps.empty());
  ASSERT_TRUE(too_many.fault);
  EXPECT_EQ(too_many.fault->kind, ImportFault::Kind::Format);

  // One byte over the size limit is refused before parsing, even when it is only newlines.
  const ImportPlan too_large = plan_dog_name_import(std::string(kImport_file_max_bytes + 1, '\n'));
  EXPECT_TRUE(too_large.steps.empty());
  ASSERT_TRUE(too_large.fault);
  EXPECT_EQ(too_large.fault->kind, ImportFault::Kind::Format);

  // names() counts name steps, not boxes: the empty line uses box 3 but adds no name.
  EXPECT_EQ(plan_dog_name_import("Start 1\nA\n\nB\n").names(), 2);
}

}  // namespace
}  // namespace runora
