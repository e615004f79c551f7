/*
 * Multiplies the primary screen's pixel geometry by 15. With no primary screen it returns a
 * value-initialised ScreenTwips.
 */
#include "infra/screen_twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace runora {

ScreenTwips primary_screen_twips() {
  constexpr int kTwipsPerPixel = 15;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect r = screen->geometry();
  return {r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel};
}

}  // namespace runora
