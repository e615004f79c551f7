/*
 * One ProgramGlobals per process, made on first call; before Init_Globals sets app_data_folder,
 * the log paths start at "/".
 */
#include "infra/program_globals.h"

namespace runora {

ProgramGlobals& globals() {
  static ProgramGlobals g;
  return g;
}

std::string error_log_path() { return globals().app_data_folder + "/Runora_errlog.txt"; }

std::string event_log_path() { return globals().app_data_folder + "/Runora_eventlog.txt"; }

}  // namespace runora
