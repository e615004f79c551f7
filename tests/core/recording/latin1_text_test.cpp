// Which characters a recording cannot hold, and the message that names them.
#include "recording/latin1_text.h"

#include <gtest/gtest.h>

namespace runora {
namespace {

TEST(Latin1Text, characters_outside_latin1_are_listed_once_in_order) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> outside;
  };
  // Western letters such as ö, Æ, ñ and ÿ are inside Latin-1. The two broken sequences in the last
  // case give a single entry.
  const Case cases[] = {
      {"ascii", "Speedy 7", {}},
      {"western letters", "Björn Ærø ñ ÿ", {}},
      {"polish", "Łucja Śmigła", {"Ł", "Ś", "ł"}},
      {"repeats once", "ŁŁłŁ", {"Ł", "ł"}},
      {"euro, cjk, emoji", "€5 日本 🐕", {"€", "日", "本", "🐕"}},
      {"broken utf-8", std::string("a\xC3") + "b\xFF", {"\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) EXPECT_EQ(characters_outside_latin1(c.text), c.outside) << c.name;
}

TEST(Latin1Text, refusal_message_names_the_characters) {
  // A name that is all Latin-1 gives an empty message.
  EXPECT_EQ(latin1_refusal_message("Björn"), "");
  const std::string one = latin1_refusal_message("Čapek");
  // One character takes the singular wording. rfind at 0 checks only the opening, so more text may
  // follow.
  EXPECT_EQ(one.rfind("This character cannot be stored in the recording: \"Č\".", 0), 0u) << one;
  const std::string two = latin1_refusal_message("Łódź");
  // Several characters take the plural wording, each one quoted and separated by ", ".
  EXPECT_EQ(two.rfind("These characters cannot be stored in the recording: \"Ł\", \"ź\".", 0), 0u) << two;
}

}  // namespace
}  // namespace runora
