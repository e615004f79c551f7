// A real sheet: a heat of the track simulator recorded as a heat is, opened for review, each dog
// clicked on the first frame past its true crossing, then printed as a single frame and as the
// goal photo series. The sheets are read back (and kept for a person to look at, see keep_for_eyes).
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QSlider>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "capture/heat_frames.h"
#include "capture/videobuff_rgb.h"
#include "pdf_reader.h"
#include "print/current_printer.h"
#include "print/photo_finish_print.h"
#include "sim/track_simulator.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora {
namespace {

// Written into the header as the heat's start and added into every frame's timestamp below, so the
// header and the frames sit on one clock.
constexpr std::int32_t kStartMill = 2'000'000;
// Indexed by box minus one; the printed sheets are expected to list these names in true crossing
// order, not box order.
const char* const kDogs[6] = {"Swift Lad", "Bolt From The Blue", "Comet", "Dash Of Silver", "Ember", "Flying Fox"};

// The heat around the finish, stamped as the program receives it; returns each box's true crossing.
std::array<std::int32_t, 6> record_simulated_heat(const std::string& path, std::vector<std::int32_t>& scene_ms) {
  TrackSettings settings;
  settings.seed = 42;
  settings.format = SimFormat{400, 720, 50, false};
  TrackSimulator sim(settings);
  std::array<std::int32_t, 6> truth{};
  // The true crossing of each box is read before any frame is rendered; `truth` is indexed by box
  // minus one, like `kDogs`.
  for (int box = 1; box <= 6; ++box) truth[static_cast<std::size_t>(box - 1)] = sim.true_crossing_ms(box);
  // The earliest and latest crossings bound the window of frames that gets recorded.
  const auto [lo, hi] = std::minmax_element(truth.begin(), truth.end());
  const std::int32_t frame_ms = settings.format.frame_ms();

  // The header is written and the file closed first; the frames are appended afterwards from the
  // global heat window.
  cls_VideoFile_handler w;
  w.File_name(path);
  w.Cropped_X(settings.format.width);
  w.Cropped_Y(settings.format.height);
  w.Initiate_XW3_File(path);
  w.Running_Fps(static_cast<std::int16_t>(settings.format.fps));
  w.Runo_event("Greyhound Derby, Spring Meeting");
  w.Runo_Heat_ID("4");
  w.Runo_Heat_Name("Semi-final 480 m");
  for (std::int16_t box = 1; box <= 6; ++box) w.Runo_Dog_name(box, kDogs[box - 1]);
  w.Runo_start_PC_mill(kStartMill);
  w.Runo_start_DateTime("2026-12-12 19:45:00");
  w.Runo_Goal_compensation("200");
  w.Runo_Goal_Finish("200,10,200,710");
  w.Write_XML_Header();
  w.Close_File();

  HeatFrames& window = g_Heat_frames();
  window.clear();
  SimFrame frame;
  // The window runs from three frames before the first crossing to three frames after the last,
  // both ends included, one frame apart. Every crossing therefore has a frame at or after it,
  // which the lookup in the test relies on.
  for (std::int32_t scene = *lo - 3 * frame_ms; scene <= *hi + 3 * frame_ms; scene += frame_ms) {
    sim.render(scene, frame);
    auto buffer = std::make_unique<CVideobuff_RGB>();
    buffer->RGB_Length(static_cast<std::int32_t>(frame.size_bytes()));
    buffer->FillData_RGB(frame.data());
    // Each stamp is the start plus the simulator's pipe delay plus the scene time, so frames carry
    // the delay that their settings give them.
    buffer->PutTimestamp(kStartMill + settings.pipe_delay_ms + scene, 0, frame_ms);
    window.add(std::move(buffer));
    // Scene times are kept in frame order, so a frame's index here plus one is its slider position
    // in review.
    scene_ms.push_back(scene);
  }
  w.Append_Heat_Window();
  // The heat window is global; it is cleared once written so its frames do not stay behind for the
  // fixture.
  window.clear();
  return truth;
}

using SimulatedHeatPrint = test::ReviewFixture;

TEST_F(SimulatedHeatPrint, single_frame_and_goal_series_of_a_real_heat) {
  const std::string path = dir.file("Derby_Semi-final.xw3");
  std::vector<std::int32_t> scene_ms;
  const auto truth = record_simulated_heat(path, scene_ms);
  ASSERT_TRUE(open(path)) << prompts->last_text();
  std::array<int, 6> order{};
  std::iota(order.begin(), order.end(), 1);
  // Boxes are ordered by true crossing; stable_sort keeps the lower box first when two crossings
  // are equal.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return truth[static_cast<std::size_t>(a - 1)] < truth[static_cast<std::size_t>(b - 1)];
  });
  int winner_position = 0;
  for (int box : order) {
    // The first frame at or past the box's crossing is the one clicked. Its 0-based index plus one
    // is the slider position used.
    const auto at = std::find_if(scene_ms.begin(), scene_ms.end(),
                                 [&](std::int32_t s) { return s >= truth[static_cast<std::size_t>(box - 1)]; });
    ASSERT_NE(at, scene_ms.end());
    const int position = static_cast<int>(at - scene_ms.begin()) + 1;
    // The first box in crossing order is the winner; its position is kept so the slider can be
    // returned to it after all the clicks.
    if (winner_position == 0) winner_position = position;
    set_slider(position);
    // Button names take the box index from 0, so box 1 is `Command_BOX_set_time_0`.
    click(QStringLiteral("Command_BOX_set_time_%1").arg(box - 1));
  }
  // Printing starts from the winner's frame, and the final check expects the slider still to be
  // there.
  set_slider(winner_position);

  PhotoFinishPrintHost host;
  // Only the box delay is set, and it is expected back as the "Box delay = 120 ms" line of both
  // sheets.
  host.compensations = [] {
    Compensations c;
    c.box_delay = 120;
    return c;
  };
  PhotoFinishPrint print(recording, *review, menu, host, window.get());
  // One print object serves both passes. Each pass installs a fresh PDF printer aimed at its own
  // file before the menu item is triggered.
  for (const bool series : {false, true}) {
    const std::string pdf = dir.file(series ? "series.pdf" : "frame.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    replace_current_printer(std::move(printer));
    menu.action(series ? QStringLiteral("item_print_series") : QStringLiteral("item_print_frame"))->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << prompts->last_text();
    // `in_order` requires these strings in this sequence: heading, heat line, sheet kind, dogs in
    // crossing order, box delay, file name.
    std::vector<std::string> expected = {"Greyhound Derby, Spring Meeting", "Heat: 4 Semi-final 480 m at: 2026-12-12 19:45:00",
                                         series ? "Goal photos" : "Elapsed time :"};
    for (int box : order) expected.push_back(kDogs[box - 1]);
    expected.push_back("Box delay = 120 ms");
    expected.push_back("File name: Derby_Semi-final.xw3");
    std::string missing;
    const std::string text = test::pdf_text(pdf, dir);
    EXPECT_TRUE(test::in_order(text, expected, &missing)) << missing << "\n" << text;
    // The single frame sheet must embed one image and the series sheet six.
    EXPECT_EQ(test::pdf_image_count(pdf, dir), series ? 6 : 1);
    test::keep_for_eyes(pdf);
  }
  // Printing must not move the review slider.
  EXPECT_EQ(review->slider_position(), winner_position);
  // The installed printer is global; clearing it keeps later tests from printing into this file.
  replace_current_printer(nullptr);
}

}  // namespace
}  // namespace runora
