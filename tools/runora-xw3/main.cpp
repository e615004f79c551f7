// runora-xw3: inspect, export, make and time .xw3 recordings from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "simulate_command.h"
#include "tool_status.h"

int main(int argc, char** argv) {
  using namespace runora::xw3tool;
  if (argc < 2) return usage_error("no command given");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  // Every command names its file or folder first. An option there is a slip (or a wish for help),
  // never a name to open or write: "simulate --help" must not record a heat into a file "--help".
  // A file whose name starts with a dash is given as "./-name".
  if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') {
    if (args[0] == "--help" || args[0] == "-h") {
      usage_error("");
      return kSuccess;
    }
    return usage_error(command + ": the first argument is the file or folder, not the option \"" + args[0] + "\"");
  }
  if (command == "info") return command_info(args);
  if (command == "recover") return command_recover(args);
  if (command == "header") return command_header(args);
  if (command == "frames") return command_frames(args);
  if (command == "export") return command_export(args);
  if (command == "make") return command_make(args);
  if (command == "results") return command_results(args);
  if (command == "click") return command_click(args);
  if (command == "event") return command_event(args);
  if (command == "simulate") return command_simulate(args);
  if (command == "strip") return command_strip(args);
  if (command == "readout") return command_readout(args);
  if (command == "autoread") return command_autoread(args);
  if (command == "--help" || command == "-h" || command == "help") {
    usage_error("");
    return kSuccess;
  }
  return usage_error("unknown command \"" + command + "\"");
}
