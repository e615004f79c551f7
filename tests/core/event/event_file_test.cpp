/*
 * Exercises the file layer over EventDocument: load_event_file and Validate_XML_file classify a
 * path as an EventFileCheck, and XML_to_File saves a card and returns an EventSaveOutcome. The
 * fixture sends prompts to a ScriptedPrompter and trace lines into a vector, and starts each test
 * with a new card named Spring Cup. TearDown uninstalls both hooks so later tests see none. Saving
 * must replace the whole file, keep its mode bits, follow symbolic links and leave no dot-named
 * file behind. Read-only targets, empty paths and empty documents are refused without touching the
 * file.
 */
#include "event/event_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/timing/failure_recorder.h"
#include "event/event_document.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

class EventFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    install_trace_sink([this](const std::string& line) { traces.push_back(line); });
    card.Create_Runora_Race_File("now");
    card.Event_name("Spring Cup");
  }
  void TearDown() override {
    install_trace_sink(nullptr);
    install_prompter(nullptr);
  }
  // True when any trace line contains text as a substring, wherever it was logged.
  bool traced(const std::string& text) const {
    for (const auto& t : traces)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  // Lists entries of the test folder whose names begin with a dot; the save test expects none
  // after a successful save.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().front() == '.') names.push_back(e.path().filename().string());
    return names;
  }

  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::vector<std::string> traces;
  EventDocument card;
};

TEST_F(EventFileTest, validity_and_loading_of_good_broken_and_hostile_files) {
  test::write_file(dir.file("good.xml"), card.serialise());
  test::write_file(dir.file("empty.xml"), "");
  test::write_file(dir.file("text.xml"), "Spring Cup;Sunday\n");
  std::string deep;
  // 5000 levels is still classed NotXml, so the file check refuses far shallower nesting than the
  // 100,000 used in the document test.
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  test::write_file(dir.file("deep.xml"), deep);
  // A sparse file larger than any race card: refused by its length, never read.
  test::write_file(dir.file("huge.xml"), "<a>");
  std::filesystem::resize_file(dir.file("huge.xml"), kEvent_file_max_bytes + 1);
  std::filesystem::create_directory(dir.file("folder.xml"));
  // Opening a FIFO for reading with no writer blocks, so the check has to reject it by file type;
  // a hang here would show it did not.
  ASSERT_EQ(::mkfifo(dir.file("pipe.xml").c_str(), 0644), 0);

  struct Case {
    const char* name;
    EventFileCheck check;
  } cases[] = {
      {"good.xml", EventFileCheck::Valid},       {"empty.xml", EventFileCheck::Empty},
      {"text.xml", EventFileCheck::NotXml},      {"deep.xml", EventFileCheck::NotXml},
      {"huge.xml", EventFileCheck::TooLarge},    {"folder.xml", EventFileCheck::NotRegular},
      {"pipe.xml", EventFileCheck::NotRegular},  {"missing.xml", EventFileCheck::Missing},
  };
  for (const Case& c : cases) {
    EventDocument doc;
    // The document starts with a card so a failed load must visibly empty it, as the next check
    // demands.
    doc.Create_Runora_Race_File("before");
    EXPECT_EQ(load_event_file(dir.file(c.name), doc), c.check) << c.name;
    EXPECT_EQ(doc.empty(), c.check != EventFileCheck::Valid) << c.name;
    // Collects failures reported while it lives; made anew per case so counts do not accumulate.
    test::FailureRecorder failures;
    EXPECT_EQ(Validate_XML_file(dir.file(c.name)), c.check == EventFileCheck::Valid) << c.name;
    // Only a missing file is a failure of its own; the others are simply not valid.
    ASSERT_EQ(failures.records.size(), c.check == EventFileCheck::Missing ? 1u : 0u) << c.name;
    if (!failures.records.empty()) {
      EXPECT_EQ(failures.records[0].location, "Validate_XML_file of Module Module_dependant");
    }
  }
  EventDocument doc;
  ASSERT_EQ(load_event_file(dir.file("good.xml"), doc), EventFileCheck::Valid);
  EXPECT_EQ(doc.Event_name(), "Spring Cup");
  // The message is the fixed text followed by the path as given.
  EXPECT_EQ(invalid_event_file_text("/x/Cup.xml"), "Invalid Event File! /x/Cup.xml");
}

TEST_F(EventFileTest, save_replaces_the_whole_file_at_once_and_keeps_its_permissions) {
  const std::string path = dir.file("Spring CupSunday.xml");
  test::write_file(path, "old card");
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(XML_to_File(card, path), EventSaveOutcome::Saved);
  EXPECT_EQ(test::read_file(path), card.serialise());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The 07777 mask also covers setuid, setgid and sticky bits, so none may appear or vanish.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Three numbered checkpoints traced by the save, all expected on a normal save.
  EXPECT_TRUE(traced("*XML_to_File 1"));
  EXPECT_TRUE(traced("*XML_to_File 2"));
  EXPECT_TRUE(traced("*XML_to_File 3"));
  EXPECT_TRUE(leftovers().empty()) << "no temporary file stays behind";
  EXPECT_TRUE(prompts->shown.empty());

  // A link is followed: it stays a link and its target has the new card.
  const std::string target = dir.file("real.xml");
  test::write_file(target, "old");
  std::filesystem::create_symlink(target, dir.file("link.xml"));
  EXPECT_EQ(XML_to_File(card, dir.file("link.xml")), EventSaveOutcome::Saved);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.xml")));
  EXPECT_EQ(test::read_file(target), card.serialise());
}

TEST_F(EventFileTest, read_only_no_path_and_empty_document_leave_the_file_as_it_was) {
  const std::string path = dir.file("locked.xml");
  test::write_file(path, "locked card");
  ::chmod(path.c_str(), 0444);
  // A 0444 file is refused with a prompt naming it, and the text is left as it was.
  EXPECT_EQ(XML_to_File(card, path), EventSaveOutcome::ReadOnly);
  EXPECT_EQ(prompts->last_text(), "Event file is Read-Only!\r\n" + path);
  EXPECT_EQ(XML_to_File(card, path), EventSaveOutcome::ReadOnly) << "every save says so";
  EXPECT_EQ(prompts->shown.size(), 2u);
  EXPECT_EQ(test::read_file(path), "locked card");

  EXPECT_EQ(XML_to_File(card, ""), EventSaveOutcome::NoPath);
  // "N/A" counts as no path, the same as an empty string.
  EXPECT_EQ(XML_to_File(card, "N/A"), EventSaveOutcome::NoPath);

  const std::string kept = dir.file("kept.xml");
  test::write_file(kept, "kept card");
  // An empty document is refused before the file is opened, so the old text stays.
  EXPECT_EQ(XML_to_File(EventDocument(), kept), EventSaveOutcome::NoXml);
  EXPECT_TRUE(traced("*XML_to_File  no XML!"));
  EXPECT_EQ(test::read_file(kept), "kept card");
}

TEST_F(EventFileTest, a_failed_write_throws_and_leaves_no_file) {
  // The folder does not exist, so the write cannot even start.
  const std::string path = dir.file("no such folder/Cup.xml");
  try {
    XML_to_File(card, path);
    ADD_FAILURE() << "the write must fail";
  } catch (const Failure& f) {
    EXPECT_NE(f.description().find(path), std::string::npos);
  }
  // The failure leaves no partial file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace runora
