/*
 * globals() builds one ProgramGlobals on its first call and hands that same object to every
 * caller.
 */
#include "infra/program_globals.h"

namespace runora {
ProgramGlobals& globals() {
  static ProgramGlobals g;
  return g;
}
}  // namespace runora
