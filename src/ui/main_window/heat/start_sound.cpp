#include "main_window/heat/start_sound.h"

#include <QSoundEffect>
#include <QUrl>

#include <exception>

// The click lives in the resources of a static library, which must be registered by hand.
static void init_start_sound_resources() { Q_INIT_RESOURCE(app_resources); }

namespace runora {
namespace {
bool g_audible = true;
}  // namespace

void StartSound::set_audible(bool audible) { g_audible = audible; }

StartSound::StartSound() { init_start_sound_resources(); }
StartSound::~StartSound() = default;

void StartSound::PlayPOP() {
  ++plays_;
  if (!g_audible) return;
  try {
    // Made on first use: a machine without an audio device costs nothing until a heat starts.
    if (!effect_) {
      effect_ = std::make_unique<QSoundEffect>();
      effect_->setSource(QUrl(QStringLiteral("qrc:/runora/sounds/start_click.wav")));
      effect_->setVolume(1.0f);
    }
    effect_->play();
  } catch (const std::exception&) {
    // No sound is no reason to disturb a starting heat.
  }
}

}  // namespace runora
