#pragma once
// Init_Globals: the start-up step that fixes the settings file's path and the program-wide texts
// (names, version, folders, machine description). Runs once per process; the first window that
// needs the values calls it.
#include <string>

namespace runora {

// Fills globals() once; later calls return at once.
void Init_Globals();

// Reads osbitness and cpubitness from the settings file; a value not stored yet ("N/A") is
// computed and written back, so it is computed once per user.
void Check_Bitness();

// The user's data folder for Runora: $XDG_DATA_HOME/runora when that variable holds an absolute
// path, else ~/.local/share/runora. Empty when no home folder can be found.
std::string local_app_data_folder();

// Forgets the values so that a test can run Init_Globals again under other surroundings
// (another XDG_DATA_HOME).
void reset_globals_for_tests();

}  // namespace runora
