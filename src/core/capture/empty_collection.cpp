/*
 * Removes frames from the front until the window is empty, reporting the failing step on error.
 */
#include "capture/empty_collection.h"

#include <exception>
#include <string>

#include "platform/prompter.h"

namespace runora {

bool Empty_Collection(HeatFrames& frames) {
  int step = 1;
  try {
    while (frames.count() >= 1) {
      // Step 2 marks a failing removal.
      step = 2;
      frames.remove_first();
      step = 1;
    }
    return true;
  } catch (const std::exception&) {
    prompter().message("Empty_Collection error " + std::to_string(step));
    return false;
  }
}

}  // namespace runora
