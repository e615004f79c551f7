// Timing accuracy end to end: simulated heats are recorded as a heat is, opened for review, and
// each dog's box is clicked on the first frame or field in which its true crossing has happened.
// The order must be the true order and every time the scene time of that frame or field (less
// than one interval after the truth) plus the 2 ms the elapsed-time rule adds.
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "capture/heat_frames.h"
#include "capture/videobuff_rgb.h"
#include "ui/main_window/review/review_fixture.h"
#include "sim/track_simulator.h"
#include "timing/ranked_result.h"

namespace runora::test {
namespace {

constexpr std::int32_t kStartMill = 2'000'000;
constexpr std::int32_t kPipeDelay = 200;
constexpr std::int32_t kElapsedRuleMill = 2;

struct SimulatedHeat {
  std::vector<double> scene_ms;  // race time each slider position shows, in slider order
  std::array<std::int32_t, 6> truth{};
};

// Records frames from shortly before the leader to shortly after the last dog, stamped with the
// timer value at which they reach the program (scene time + pipe delay after the start).
SimulatedHeat record_heat(const std::string& path, std::uint32_t seed, const SimFormat& format) {
  TrackSettings settings;
  settings.seed = seed;
  settings.format = format;
  settings.pipe_delay_ms = kPipeDelay;
  TrackSimulator sim(settings);
  SimulatedHeat heat;
  for (int box = 1; box <= 6; ++box) heat.truth[static_cast<std::size_t>(box - 1)] = sim.true_crossing_ms(box);
  const auto [lo, hi] = std::minmax_element(heat.truth.begin(), heat.truth.end());
  const std::int32_t frame_ms = format.frame_ms();
  const std::int32_t first = (*lo - 3 * frame_ms) / frame_ms * frame_ms + static_cast<std::int32_t>(seed % 7);
  const std::int32_t last = *hi + 3 * frame_ms;

  cls_VideoFile_handler w;
  w.File_name(path);
  w.Cropped_X(format.width);
  w.Cropped_Y(format.height);
  w.RGB_interlaced(format.interlaced);
  w.Initiate_XW3_File(path);
  w.Running_Fps(static_cast<std::int16_t>(format.fps));
  w.Runo_start_PC_mill(kStartMill);
  w.Runo_Goal_compensation("200");  // the camera's delay, as the default compensation assumes
  w.Runo_Goal_Finish(std::to_string(format.width / 2) + ",10," + std::to_string(format.width / 2) + "," +
                     std::to_string(format.height - 10));
  w.Write_XML_Header();
  w.Close_File();

  HeatFrames& window = g_Heat_frames();
  window.clear();
  SimFrame frame;
  for (std::int32_t scene = first; scene <= last; scene += frame_ms) {
    sim.render(scene, frame);
    auto buffer = std::make_unique<CVideobuff_RGB>();
    buffer->RGB_Length(static_cast<std::int32_t>(frame.size_bytes()));
    buffer->FillData_RGB(frame.data());
    buffer->PutTimestamp(kStartMill + kPipeDelay + scene, 0, frame_ms);
    window.add(std::move(buffer));
    heat.scene_ms.push_back(scene);
    if (format.interlaced) heat.scene_ms.push_back(scene + format.field_ms());
  }
  w.Append_Heat_Window();
  window.clear();
  return heat;
}

using TimingAccuracy = ReviewFixture;

TEST_F(TimingAccuracy, clicked_times_match_the_truth_within_one_interval) {
  const SimFormat formats[] = {{640, 360, 50, false}, {720, 576, 25, true}};
  std::int32_t largest[2] = {0, 0};
  int f = 0;
  for (const SimFormat& format : formats) {
    const std::int32_t interval = format.interlaced ? format.field_ms() : format.frame_ms();
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
      SCOPED_TRACE(format.text() + " seed " + std::to_string(seed));
      const std::string path = dir.file("sim_" + std::to_string(f) + "_" + std::to_string(seed) + ".xw3");
      const SimulatedHeat heat = record_heat(path, seed, format);
      ASSERT_TRUE(open(path));
      ASSERT_EQ(review->field_display(), format.interlaced);
      auto* slider = find<QSlider>(QStringLiteral("Slider_play"));
      ASSERT_EQ(slider->maximum(), static_cast<int>(heat.scene_ms.size()));
      std::array<int, 6> order{};
      std::iota(order.begin(), order.end(), 1);
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return heat.truth[static_cast<std::size_t>(a - 1)] < heat.truth[static_cast<std::size_t>(b - 1)];
      });
      for (int box : order) {
        const std::int32_t truth = heat.truth[static_cast<std::size_t>(box - 1)];
        const auto at = std::find_if(heat.scene_ms.begin(), heat.scene_ms.end(), [&](double s) { return s >= truth; });
        ASSERT_NE(at, heat.scene_ms.end());
        slider->setValue(static_cast<int>(at - heat.scene_ms.begin()) + 1);
        click(QStringLiteral("Command_BOX_set_time_%1").arg(box - 1));
      }
      const auto rows = ranked_result_rows(recording.Header(), Compensations{});
      for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].box, order[i]) << "row " << i + 1;
        const std::int32_t error = rows[i].time - heat.truth[static_cast<std::size_t>(rows[i].box - 1)];
        // The elapsed-time rule adds 2 ms to every frame's time: the clicked time lies 2 ms after
        // the scene time of the first frame or field at or past the crossing, which itself lies
        // less than one interval after the truth.
        EXPECT_GE(error, kElapsedRuleMill) << "box " << rows[i].box;
        EXPECT_LT(error - kElapsedRuleMill, interval) << "box " << rows[i].box;
        largest[f] = std::max(largest[f], std::abs(error));
      }
    }
    std::printf("[ timing   ] %s: largest difference %d ms (interval %d ms)\n", format.text().c_str(), largest[f],
                interval);
    RecordProperty(format.text() + "_largest_error_ms", largest[f]);
    ++f;
  }
}

}  // namespace
}  // namespace runora::test
