/*
 * Pins down the ini rules, first on text through ini_lookup and ini_with_value, then on a path
 * through ini_read_value and ini_write_value. Lookups match section and key names without regard
 * to case or surrounding blanks, take the first of duplicates and skip comment and junk lines.
 * Values are cut to 511 bytes on a character boundary. Writes change or add only one line and keep
 * the file's line endings and stored spellings. On disk they replace the file, keep its mode and
 * follow symbolic links; failures carry an errno value.
 */
#include "infra/ini_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace runora {
namespace {

using namespace std::string_literals;

struct LookupCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  std::string expected;
};

TEST(IniLookup, follows_the_file_rules) {
  // Only the first section with a matching name is searched, so a key in a later duplicate section
  // is not found. A header without a closing bracket is ignored, and its lines stay in the section
  // above.
  const LookupCase cases[] = {
      {"plain", "[Settings]\nbox_delay=40\n", "Settings", "box_delay", "40"},
      {"letter case of names", "[Goal_lines]\nGoal_line2=1,2,3,4\n", "Goal_Lines", "goal_Line2", "1,2,3,4"},
      {"blanks around names and value", "  [ Settings ]  \n  Box_delay   =  17  \n", "settings", "BOX_DELAY", "17"},
      {"value keeps inner blanks and '='", "[a]\nk= x = y \n", "a", "k", "x = y"},
      {"crlf lines", "[a]\r\nk=v\r\nz=w\r\n", "a", "k", "v"},
      {"no final line break", "[a]\nk=last", "a", "k", "last"},
      {"key in another section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", ""},
      {"key before any section", "k=1\n[a]\n", "a", "k", ""},
      {"section absent", "[a]\nk=1\n", "b", "k", ""},
      {"empty value", "[a]\nk=\n", "a", "k", ""},
      {"first of duplicate keys", "[a]\nk=1\nk=2\n", "a", "k", "1"},
      {"first of duplicate sections only", "[a]\nx=1\n[b]\n[A]\nk=2\n", "a", "k", ""},
      {"first of duplicate sections", "[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},
      {"comment lines are not keys", "[a]\n;k=1\n#k=2\nk=3\n", "a", "k", "3"},
      {"header without closing bracket is no header", "[a]\n[b\nk=1\n", "a", "k", "1"},
      {"empty file", "", "a", "k", ""},
      {"binary junk", "\0\xff[a\x01]\n\x80k=\x00v\n[a]\nk=ok\n"s, "a", "k", "ok"},
      {"nul inside a value is kept", "[a]\nk=x\0y\n"s, "a", "k", "x\0y"s},
      {"bare carriage return ends the file", "[Settings]\r\nbox_delay=0\r", "Settings", "box_delay", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini_lookup(c.text, c.section, c.key), c.expected) << c.name;
  }
}

TEST(IniLookup, cuts_values_to_511_bytes_without_splitting_a_character) {
  const std::string ascii(2000, 'x');
  // 2000 bytes are cut to exactly 511.
  EXPECT_EQ(ini_lookup("[a]\nk=" + ascii + "\n", "a", "k"), std::string(511, 'x'));

  // 510 ASCII bytes then a two-byte character that straddles the limit: the character goes.
  const std::string straddling = std::string(510, 'x') + "\xc3\xa9" + "tail";
  // 510 bytes plus a two-byte character would need 512, so the whole character is dropped instead
  // of splitting it.
  EXPECT_EQ(ini_lookup("[a]\nk=" + straddling, "a", "k"), std::string(510, 'x'));
}

TEST(IniLookup, survives_a_very_long_line) {
  // A 1 MiB line made only of '=' has no key name and is skipped like any junk line.
  const std::string text = "[a]\n" + std::string(1 << 20, '=') + "\nk=v";
  EXPECT_EQ(ini_lookup(text, "a", "k"), "v");
}

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST(IniWithValue, changes_only_what_it_must) {
  // Replacing keeps everything before '=' but writes the value right after it. Line breaks in a
  // value each become a blank, so "one\ntwo\r\n[evil]" becomes "one two  [evil]" and cannot start
  // a new section.
  const WriteCase cases[] = {
      {"new file", "", "Settings", "Box_delay", "40", "[Settings]\nBox_delay=40\n"},
      {"replace keeps the stored spelling", "[Settings]\nbox_delay=1\nx=2\n", "settings", "Box_delay", "40",
       "[Settings]\nbox_delay=40\nx=2\n"},
      {"replace keeps blanks before '='", "[a]\n  k  = old\n", "a", "k", "new", "[a]\n  k  =new\n"},
      {"replace keeps crlf", "[a]\r\nk=1\r\n", "a", "k", "2", "[a]\r\nk=2\r\n"},
      {"add at end of section, before the blank line", "[a]\nx=1\n\n[b]\ny=2\n", "a", "k", "v",
       "[a]\nx=1\nk=v\n\n[b]\ny=2\n"},
      {"add to empty section", "[a]\n[b]\n", "a", "k", "v", "[a]\nk=v\n[b]\n"},
      {"add to last section without final break", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v\n"},
      {"append missing section", "; mine\n[a]\nx=1\n", "b", "k", "v", "; mine\n[a]\nx=1\n[b]\nk=v\n"},
      {"append after a file without final break", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
      {"append in crlf file", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"first of duplicate keys", "[a]\nk=1\nk=2\n", "a", "k", "3", "[a]\nk=3\nk=2\n"},
      {"first of duplicate sections", "[a]\nx=1\n[a]\nk=2\n", "a", "k", "3", "[a]\nx=1\nk=3\n[a]\nk=2\n"},
      {"empty value", "[a]\nk=1\n", "a", "k", "", "[a]\nk=\n"},
      {"line breaks in a value become blanks", "", "a", "k", "one\ntwo\r\n[evil]", "[a]\nk=one two  [evil]\n"},
      // A last line ended by a carriage return alone keeps its value; the break becomes a whole one.
      {"add after a bare carriage return", "[a]\r\nbox_delay=0\r", "a", "k", "v", "[a]\r\nbox_delay=0\r\nk=v\r\n"},
      {"append section after a bare carriage return", "[a]\nbox_delay=0\r", "b", "k", "v",
       "[a]\nbox_delay=0\r\n[b]\nk=v\n"},
      {"replace before a bare carriage return", "[a]\nk=0\r", "a", "k", "5", "[a]\nk=5\r"},
      {"junk lines stay byte for byte", "\xff\x01junk\n[a]\n\x80\n"s, "a", "k", "v",
       "\xff\x01junk\n[a]\n\x80\nk=v\n"s},
  };
  for (const auto& c : cases) {
    const std::string after = ini_with_value(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after) << c.name;
    // The written text must also read back the same as the expected text does.
    EXPECT_EQ(ini_lookup(after, c.section, c.key), ini_lookup(c.after, c.section, c.key)) << c.name;
  }
}

class IniFileOnDisk : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("Runora_HDMI.ini");
};

TEST_F(IniFileOnDisk, write_creates_then_updates_the_file) {
  EXPECT_EQ(ini_read_value(path, "Settings", "box_delay"), "");
  ASSERT_TRUE(ini_write_value(path, "Settings", "Box_delay", "40").ok());
  ASSERT_TRUE(ini_write_value(path, "Goal_lines", "Goal_line2", "10,20,30,40").ok());
  // Matches the first write's line regardless of case, keeping its spelling "Box_delay".
  ASSERT_TRUE(ini_write_value(path, "settings", "BOX_DELAY", "41").ok());
  EXPECT_EQ(test::read_file(path), "[Settings]\nBox_delay=41\n[Goal_lines]\nGoal_line2=10,20,30,40\n");
  EXPECT_EQ(ini_read_value(path, "Goal_Lines", "goal_Line2"), "10,20,30,40");
}

TEST_F(IniFileOnDisk, write_leaves_no_temporary_file_and_keeps_the_mode) {
  test::write_file(path, "[a]\nk=1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ini_write_value(path, "a", "k", "2").ok());
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // One entry means the write left no temporary file beside the ini.
  EXPECT_EQ(entries, 1);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640U);
}

TEST_F(IniFileOnDisk, write_through_a_link_changes_the_linked_file) {
  const std::string real = dir.file("real.ini");
  test::write_file(real, "[a]\nk=1\n");
  std::filesystem::create_symlink(real, path);
  ASSERT_TRUE(ini_write_value(path, "a", "k", "2").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(test::read_file(real), "[a]\nk=2\n");
}

TEST_F(IniFileOnDisk, failures_carry_the_system_error) {
  const std::string in_missing_folder = dir.file("missing/Runora_HDMI.ini");
  const IniWriteResult r = ini_write_value(in_missing_folder, "a", "k", "v");
  EXPECT_EQ(r.error_number, ENOENT);
  EXPECT_EQ(r.description, "No such file or directory");
  // The missing folder is not created by the failed write.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

  EXPECT_EQ(ini_write_value(dir.path().string(), "a", "k", "v").error_number, EISDIR);
  // Section or key names that could break the file's layout are refused before anything is
  // written, and the file never comes into being.
  EXPECT_EQ(ini_write_value(path, "a]", "k", "v").error_number, EINVAL);
  EXPECT_EQ(ini_write_value(path, "a", "k=x", "v").error_number, EINVAL);
  EXPECT_EQ(ini_write_value(path, "a", "", "v").error_number, EINVAL);
  EXPECT_EQ(ini_write_value(path, "a", "k\nx", "v").error_number, EINVAL);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileOnDisk, an_oversized_file_reads_empty_and_is_not_rewritten) {
  std::string big = "[a]\nk=1\n";
  big.resize(kIniFileMaxBytes + 1, 'x');
  test::write_file(path, big);
  EXPECT_EQ(ini_read_value(path, "a", "k"), "");
  // A file over kIniFileMaxBytes reads as empty and is refused for writing with EFBIG, so its
  // bytes stay untouched.
  EXPECT_EQ(ini_write_value(path, "a", "k", "2").error_number, EFBIG);
  EXPECT_EQ(test::read_file(path).size(), big.size());
}

TEST_F(IniFileOnDisk, reading_a_folder_or_device_gives_empty_text) {
  EXPECT_EQ(ini_read_value(dir.path().string(), "a", "k"), "");
  // A folder, an endless device and an empty path all read as empty text.
  EXPECT_EQ(ini_read_value("/dev/zero", "a", "k"), "");
  EXPECT_EQ(ini_read_value("", "a", "k"), "");
}

}  // namespace
}  // namespace runora
