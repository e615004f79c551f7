#include "capture/empty_collection.h"

#include <exception>
#include <string>

#include "capture/stopped_after_error.h"
#include "platform/prompter.h"

namespace runora {

void Empty_Collection(HeatFrames& frames) {
  int step = 1;
  try {
    while (frames.count() >= 1) {
      step = 2;
      frames.remove_first();
      step = 1;
    }
  } catch (const std::exception&) {
    g_Stopped_after_error = true;
    prompter().message("Empty_Collection error " + std::to_string(step));
  }
}

}  // namespace runora
