// The results output as the main window uses it: a recording opened in the real main window with
// the board switched on, a box click heard as a Server-Sent Event by a real HTTP client and found
// in the results file beside the recording; heat start and finish announced; the settings frame
// switching the board; and the day's CSV from "Export event results...".
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>

#include <filesystem>
#include <functional>

#include "capture/heat_frames.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "event/form_runo_results.h"
#include "main_window/form_runora.h"
#include "main_window/results/result_board.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"
#include "results_board/results_board_server.h"
#include "results_out/event_results_export.h"
#include "results_out/results_file.h"
#include "results_out/results_json.h"
#include "results_out/results_out_settings.h"
#include "results_out/results_out_settings_frame.h"
#include "results_out/results_output.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// Polls `done` and runs the event loop up to 20 ms between checks; returns false once the time is
// up.
bool wait_for(const std::function<bool()>& done, int timeout_ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Binds a throwaway server to port 0 and returns the port it was given. The probe closes when it
// goes out of scope, leaving the port free for the board.
quint16 free_port() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A recording of synthetic frames with a started heat, as a heat is written.
void make_recording(const std::string& path, const std::string& event, const std::string& heat_id) {
  // The header is written and the file closed before the frames are appended from the global heat
  // window.
  cls_VideoFile_handler w;
  w.File_name(path);
  w.Cropped_X(160);
  w.Cropped_Y(120);
  w.RGB_interlaced(false);
  w.Initiate_XW3_File(path);
  w.Running_Fps(50);
  w.Runo_event(event);
  w.Runo_Heat_ID(heat_id);
  w.Runo_Heat_Name("Final");
  for (std::int16_t box = 1; box <= 6; ++box) w.Runo_Dog_name(box, "Dog " + std::to_string(box));
  w.Runo_start_PC_mill(975'000);
  // 14 × 3 600 000 ms is 50 400 000 ms.
  w.Runo_heat_start_local(14 * 3'600'000);
  w.Runo_start_DateTime("01.05.2024 14:00:00");
  w.Runo_Goal_compensation("0");
  w.Write_XML_Header();
  w.Close_File();
  HeatFrames& frames = g_Heat_frames();
  frames.clear();
  add_synthetic_frames(frames, SyntheticFrameFormat{160, 120, false}, 8, 50, 1'000'000, 14 * 3'600'000 + 25'000);
  w.Append_Heat_Window();
  // The global window is cleared after writing so no frames are left for the code under test.
  frames.clear();
}

// Collects a Server-Sent Events stream.
struct Listener {
  Listener(QNetworkAccessManager& client, quint16 port) {
    // Subscribes to /events and appends every byte that arrives to `heard`.
    reply = client.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/events").arg(port))));
    QObject::connect(reply, &QNetworkReply::readyRead, [this] { heard += reply->readAll(); });
  }
  ~Listener() {
    // Aborting lets the server see the stream close; the reply is freed on a later turn of the
    // event loop.
    reply->abort();
    reply->deleteLater();
  }
  // The data line of the last event of that name.
  QByteArray last(const QByteArray& event) const {
    const qsizetype at = heard.lastIndexOf("event: " + event + "\ndata: ");
    if (at < 0) return {};
    // 14 is the length of "event: " (7) plus "\ndata: " (7). For "result" found at 0, the data
    // starts at 6 + 14 = 20.
    const qsizetype start = at + event.size() + 14;
    return heard.mid(start, heard.indexOf('\n', start) - start);
  }
  QNetworkReply* reply = nullptr;
  QByteArray heard;
};

class ResultsOut : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
    install_test_clock(&clock);
    std::filesystem::create_directories(folder);
    // Recordings are made under `folder`, which is stored as the save folder.
    write_setting("Settings", "save_folder", folder);
  }
  void TearDown() override {
    // TearDown undoes SetUp in reverse order.
    install_test_clock(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }
  // Called before the form or ResultsOutput is made, so the board settings are already stored when
  // the output is built.
  void board_on(quint16 port) {
    write_setting(kResultsOutSection, "board", "1");
    write_setting(kResultsOutSection, "board_port", std::to_string(port));
  }

  test::TempDir dir;
  std::string folder = dir.file("races");
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  TestClock clock{5'000'000, 50'000'000};
  QNetworkAccessManager client;
};

TEST_F(ResultsOut, a_box_click_reaches_the_board_as_an_event_and_the_results_file_beside_the_recording) {
  const std::string path = folder + "/Derby heat 7.xw3";
  make_recording(path, "Spring cup", "7");
  const quint16 port = free_port();
  board_on(port);

  Form_Runora form;
  ASSERT_TRUE(form.Form_Load(path));
  ASSERT_TRUE(form.recording().File_open());
  ResultsBoardServer* board = form.results_output().board();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->listening());
  ASSERT_EQ(board->port(), port);

  // The screen connects only after the board is confirmed listening on the expected port.
  Listener screen(client, port);
  // A new screen hears the heat under review at once.
  ASSERT_TRUE(wait_for([&] { return screen.last("result").contains("\"status\":\"no_time\""); })) << screen.heard.constData();

  form.findChild<QSlider*>(QStringLiteral("Slider_play"))->setValue(5);
  // Button index 2 is box 3, matching `"box":3` in the expected event.
  form.findChild<QPushButton*>(QStringLiteral("Command_BOX_set_time_2"))->click();
  // The time shown in the results window is captured so the event's finish_text can be compared to
  // it.
  const QString shown = form.result_board().results_window().findChild<QLabel*>(QStringLiteral("Label_time_1"))->text();
  ASSERT_FALSE(shown.isEmpty());
  const QByteArray expected = "\"box\":3,\"dog\":\"Dog 3\",\"status\":\"time\"";
  ASSERT_TRUE(wait_for([&] { return screen.last("result").contains(expected); })) << screen.heard.constData();
  EXPECT_TRUE(screen.last("result").contains("\"finish_text\":\"" + shown.toUtf8() + "\""));

  // The results file and /results.json say the same.
  const std::string file = test::read_file(results_file_path(path));
  // The file must equal the indented JSON built from the recording's header with these
  // compensations and the file name.
  EXPECT_EQ(file, heat_results_json(heat_result(form.recording().Header(), Compensations{200, 200, 0}, "Derby heat 7.xw3"),
                                    JsonLayout::Indented));
  EXPECT_NE(file.find("\"recording\": \"Derby heat 7.xw3\""), std::string::npos);
  QNetworkReply* now = client.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/results.json").arg(port))));
  ASSERT_TRUE(wait_for([&] { return now->isFinished(); }));
  // The /results.json body must equal the data line of the last `result` event.
  EXPECT_EQ(now->readAll(), screen.last("result"));
  now->deleteLater();
}

TEST_F(ResultsOut, heat_start_and_finish_are_announced_and_the_finished_heat_becomes_the_boards) {
  const std::string path = folder + "/h1.xw3";
  make_recording(path, "Spring cup", "8");
  const quint16 port = free_port();
  board_on(port);
  ResultsOutput output;
  ASSERT_NE(output.board(), nullptr);
  Listener screen(client, port);
  // Waiting for "retry:" ensures the stream is open before the heat is announced.
  ASSERT_TRUE(wait_for([&] { return screen.heard.contains("retry:"); }));

  output.heat_started(path, Compensations{});
  ASSERT_TRUE(wait_for([&] { return screen.last("heat").contains("\"state\":\"started\""); }));
  EXPECT_TRUE(screen.last("heat").contains("\"heat\":{\"id\":\"8\""));
  output.heat_finished(path, Compensations{});
  ASSERT_TRUE(wait_for([&] { return screen.last("heat").contains("\"state\":\"finished\""); }));
  // Once finished, the heat's result is sent as the board's result, naming the recording by its
  // file name.
  ASSERT_TRUE(wait_for([&] { return screen.last("result").contains("\"recording\":\"h1.xw3\""); }));
}

TEST_F(ResultsOut, the_settings_frame_switches_the_results_file_and_the_board) {
  const quint16 port = free_port();
  write_setting(kResultsOutSection, "board_port", std::to_string(port));
  ResultsOutput output;
  // The board stays off when only its port is set.
  EXPECT_EQ(output.board(), nullptr) << "the board is off unless switched on";
  EXPECT_TRUE(output.settings().write_results_files) << "results files are on unless switched off";

  ResultsOutSettingsFrame frame;
  // Clicking the check box starts the board at once, and the status label shows its address.
  frame.findChild<QCheckBox*>(QStringLiteral("Check_results_board"))->click();
  ASSERT_NE(output.board(), nullptr);
  EXPECT_TRUE(output.board()->listening());
  EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("Label_board_status"))->text(),
            QStringLiteral("Board: http://127.0.0.1:%1/").arg(port));

  // Switched off, a click changes the recording but writes no results file.
  frame.findChild<QCheckBox*>(QStringLiteral("Check_results_file"))->click();
  EXPECT_FALSE(output.settings().write_results_files);
  const std::string path = folder + "/quiet.xw3";
  make_recording(path, "Spring cup", "9");
  cls_VideoFile_handler recording;
  ASSERT_TRUE(recording.Open_File(path));
  // With results files switched off, showing a result must not create the results file.
  output.result_shown(recording, Compensations{});
  EXPECT_FALSE(std::filesystem::exists(results_file_path(path)));

  // A second click on the board check box removes the board again.
  frame.findChild<QCheckBox*>(QStringLiteral("Check_results_board"))->click();
  EXPECT_EQ(output.board(), nullptr);
}

TEST_F(ResultsOut, export_event_results_writes_a_spreadsheet_csv_and_names_unreadable_recordings) {
  // a.xw3 holds heat 2 and b.xw3 heat 1, so file order and running order differ.
  make_recording(folder + "/a.xw3", "Spring cup", "2");
  make_recording(folder + "/b.xw3", "Spring cup", "1");
  test::write_file(folder + "/broken.xw3", "not a recording");
  const std::string out = dir.file("day.csv");
  std::string offered;
  EventResultsExportHost host;
  host.start_folder = [&] { return folder; };
  // The folder dialog accepts the start folder. The file dialog records the suggested name and
  // answers with `out`.
  host.choose_folder = [&](const std::string& start) { return std::optional<std::string>(start); };
  host.choose_file = [&](const std::string& suggested) {
    offered = suggested;
    return std::optional<std::string>(out);
  };
  // With a decimal comma, the fields are separated by ";", as the final message states.
  host.decimal_separator = [] { return ','; };
  QAction command(QStringLiteral("Export event results..."), nullptr);
  QWidget window;
  EventResultsExport exporter(&command, host, &window);
  EXPECT_TRUE(command.isEnabled());
  command.trigger();

  EXPECT_EQ(offered, folder + "/Spring_cup_results.csv");
  const std::string csv = test::read_file(out);
  // The header row must follow directly after the three leading bytes, at offset 0 of the file.
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF" "Event;Heat;Heat name;Started;Rank;", 0), 0U) << csv;
  // Heat 1 (b.xw3) before heat 2 (a.xw3): running order, not file order.
  EXPECT_LT(csv.find(";b.xw3\r\n"), csv.find(";a.xw3\r\n"));
  // 13 line ends: one header row plus 12 rows, six dogs in each of the two readable heats.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 13);
  const std::string said = prompts->last_text();
  EXPECT_NE(said.find("Exported 2 heats (12 rows) to " + out), std::string::npos) << said;
  EXPECT_NE(said.find("Decimal comma, fields separated by \";\""), std::string::npos) << said;
  // The unreadable file is named with its reason, and the other two heats are still exported.
  EXPECT_NE(said.find("broken.xw3: too short for a recording"), std::string::npos) << said;
}

}  // namespace
}  // namespace runora
