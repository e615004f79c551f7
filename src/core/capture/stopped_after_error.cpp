/*
 * Starts false, so frame events are handled until capture stops.
 */
#include "capture/stopped_after_error.h"

namespace runora {

bool g_Stopped_after_error = false;

}  // namespace runora
