// The one reader of whole numbers and the blank rules around it.
#include "infra/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace runora {
namespace {

// The default rule takes an optional minus, no blanks and nothing after the digits.
constexpr WholeNumberRule kPlain{};
// This rule also takes a leading plus.
constexpr WholeNumberRule kSigned{.sign = SignRule::plus_or_minus};
// This rule takes no sign at all.
constexpr WholeNumberRule kDigits{.sign = SignRule::digits_only};
// This rule trims spaces, tabs and line breaks around the number, but a blank between the sign and
// the digits still fails.
constexpr WholeNumberRule kTrimmed{.sign = SignRule::plus_or_minus, .trimmed = Blanks::with_line_breaks};
// This rule reads the leading digits and lets any text follow them.
constexpr WholeNumberRule kLeading{.sign = SignRule::digits_only, .text_may_follow = true};

TEST(WholeNumber, each_rule_takes_its_signs_blanks_and_endings) {
  constexpr auto none = NumberFault::none;
  constexpr auto bad = NumberFault::not_a_number;
  constexpr auto range = NumberFault::out_of_range;
  struct Case {
    const char* text;
    WholeNumberRule rule;
    NumberFault fault;
    std::int16_t value;
  } cases[] = {
      {"123", kPlain, none, 123},
      {"-123", kPlain, none, -123},
      {"+123", kPlain, bad, 0},        // a plus only where the rule takes one
      {"+123", kSigned, none, 123},
      {"-0", kSigned, none, 0},
      {"+-5", kSigned, bad, 0},        // one sign only
      {"--5", kSigned, bad, 0},
      {"-", kSigned, bad, 0},
      {"- 5", kTrimmed, bad, 0},
      {"-5", kDigits, bad, 0},
      {"", kPlain, bad, 0},
      {" 12", kPlain, bad, 0},         // no blanks without a blank rule
      {"12 ", kPlain, bad, 0},
      {"\t 12 \r\n", kTrimmed, none, 12},
      {" \r\n", kTrimmed, bad, 0},
      {"12x", kPlain, bad, 0},
      {"0x10", kPlain, bad, 0},
      {"1e3", kPlain, bad, 0},
      {"12.5", kPlain, bad, 0},
      {"12.5", kLeading, none, 12},    // the leading digits of a kernel figure
      {"x12", kLeading, bad, 0},
      {"32767", kPlain, none, 32767},
      {"-32768", kPlain, none, -32768},
      {"32768", kPlain, range, 32767},   // out of range holds the nearer limit
      {"-32769", kPlain, range, -32768},
      {"99999999999999999999999", kPlain, range, 32767},  // past 64 bits
      {"-99999999999999999999999", kSigned, range, -32768},
      {"99999x", kPlain, bad, 0},      // a stray character outweighs the size
  };
  // int16 makes the range limits easy to reach. if_ok yields a value only when the fault is none,
  // while value still holds the clamped limit on out_of_range.
  for (const Case& c : cases) {
    const auto n = parse_whole_number<std::int16_t>(c.text, c.rule);
    EXPECT_EQ(n.fault, c.fault) << '"' << c.text << '"';
    EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(n.if_ok().has_value(), c.fault == none) << '"' << c.text << '"';
  }
}

TEST(WholeNumber, the_callers_range_decides_and_the_full_width_of_each_type_is_reachable) {
  // The caller's min and max replace the type's range, and a figure past the max is clamped to it
  // with out_of_range.
  EXPECT_EQ(parse_whole_number<int>("-1", kPlain, -1, 65535).value, -1);
  EXPECT_EQ(parse_whole_number<int>("-2", kPlain, -1, 65535).fault, NumberFault::out_of_range);
  EXPECT_EQ(parse_whole_number<int>("65536", kPlain, -1, 65535).value, 65535);
  // With only a lower bound of 1, both 0 and -0 fall below it.
  EXPECT_EQ(parse_whole_number<std::int64_t>("0", kPlain, 1).fault, NumberFault::out_of_range);
  EXPECT_EQ(parse_whole_number<std::int64_t>("-0", kPlain, 1).fault, NumberFault::out_of_range);
  EXPECT_EQ(parse_whole_number<int>("-7", kPlain, -10, -5).fault, NumberFault::none);
  // Out-of-range values go to the nearer limit: in the range -10 to -5, both -3 and 3 become -5.
  EXPECT_EQ(parse_whole_number<int>("-3", kPlain, -10, -5).value, -5);
  EXPECT_EQ(parse_whole_number<int>("3", kPlain, -10, -5).value, -5);

  // The full signed range is reachable, including INT64_MIN, whose size is one more than
  // INT64_MAX.
  EXPECT_EQ(parse_whole_number<std::int64_t>("-9223372036854775808", kPlain).value, INT64_MIN);
  EXPECT_EQ(parse_whole_number<std::int64_t>("-9223372036854775809", kPlain).fault, NumberFault::out_of_range);
  EXPECT_EQ(parse_whole_number<std::int64_t>("9223372036854775807", kPlain).value, INT64_MAX);
  EXPECT_EQ(parse_whole_number<std::uint64_t>("18446744073709551615", kDigits).value, UINT64_MAX);
  EXPECT_EQ(parse_whole_number<std::uint64_t>("18446744073709551616", kDigits).fault, NumberFault::out_of_range);
  // For an unsigned type, -1 is out of range but -0 reads as zero.
  EXPECT_EQ(parse_whole_number<std::uint64_t>("-1", kPlain).fault, NumberFault::out_of_range);
  EXPECT_EQ(parse_whole_number<std::uint64_t>("-0", kPlain).value, 0U);
}

TEST(BlankTrim, the_two_blank_sets) {
  // The default blank set includes line breaks; spaces_and_tabs leaves \r and \n in place.
  EXPECT_EQ(trim_blanks(" \tname\t "), "name");
  EXPECT_EQ(trim_blanks("\r\n name \r\n"), "name");
  EXPECT_EQ(trim_blanks("\r\n name \r\n", Blanks::spaces_and_tabs), "\r\n name \r\n");
  // Only the space after \r is trimmed, because \r is not in this set.
  EXPECT_EQ(trim_blanks(" value\r ", Blanks::spaces_and_tabs), "value\r");
  EXPECT_EQ(trim_blanks("a b"), "a b");
  EXPECT_EQ(trim_blanks(" \t\r\n"), "");
  EXPECT_EQ(trim_blanks(""), "");
}

}  // namespace
}  // namespace runora
