#pragma once
// The "Track" window of the track simulator: start a race (closes the start switch, input 2), flip
// any input, watch the lamp, choose the seed and the race length, and after the heat read each
// box's true time. It looks at the same track the simulated camera and board use. "Make a race
// card" writes a small event file of a few heats of named dogs, so that simulated heats carry names.
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "sim/track_observer.h"
#include "sim/track_simulator.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace runora {

class TrackWindow final : public QWidget, public TrackObserver {
  Q_OBJECT

 public:
  // How long "Start race" holds the start switch closed.
  static constexpr int kStartSwitchHold_ms = 500;

  explicit TrackWindow(TrackSimulator& track, QWidget* parent = nullptr);
  ~TrackWindow() override;

  // Moves the race's contacts to the present time and refreshes the window (also run by a timer).
  void refresh();

  // "Make a race card": writes the simulator's race card into the event files folder (asking
  // before it replaces one of that name) and hands its path to the sink, which puts it in use.
  // Returns the path, or empty text when nothing was written or chosen.
  std::string make_race_card();
  void set_race_card_sink(std::function<void(const std::string& path)> sink) { m_Race_card_sink = std::move(sink); }

  // TrackObserver
  void input_changed(int index, bool closed) override;
  void output_changed(int index, bool on) override;
  void board_connection_changed(bool connected) override;

 private:
  void start_race();
  void release_start_switch();
  void show_lamp(bool on);
  void show_race();
  void apply_seed(int seed);
  void apply_race_length(int metres);

  TrackSimulator& m_Track;
  QSpinBox* m_Seed = nullptr;
  QSpinBox* m_Race_length = nullptr;
  QPushButton* m_Start_race = nullptr;
  QPushButton* m_Make_race_card = nullptr;
  std::function<void(const std::string&)> m_Race_card_sink;
  std::array<QCheckBox*, TrackSimulator::kInputs> m_Inputs{};
  QCheckBox* m_Board_connected = nullptr;
  QLabel* m_Lamp = nullptr;
  QLabel* m_Race_state = nullptr;
  QLabel* m_True_times = nullptr;
  QTimer* m_Refresh = nullptr;
  QTimer* m_Release_start = nullptr;
  bool m_Showing = false;  // the window is setting its own controls: no echo back to the track
};

}  // namespace runora
