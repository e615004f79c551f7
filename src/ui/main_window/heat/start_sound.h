#pragma once
// PlayPOP: the short click that tells the track the heat clock runs. Played without waiting;
// a machine without sound simply stays quiet.
#include <memory>

class QSoundEffect;

namespace runora {

class StartSound {
 public:
  StartSound();
  ~StartSound();
  StartSound(const StartSound&) = delete;
  StartSound& operator=(const StartSound&) = delete;

  void PlayPOP();
  // How many times the click was asked for (the sound itself may not be heard on this machine).
  int plays() const { return plays_; }

  // Tests count the clicks without playing them: the audio back end loads the sound on threads of
  // its own, which a test process may end in the middle of.
  static void set_audible(bool audible);

 private:
  std::unique_ptr<QSoundEffect> effect_;
  int plays_ = 0;
};

}  // namespace runora
