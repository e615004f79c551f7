/*
 * Runs a tool through the shell, sending stdout and stderr to stdout.txt and stderr.txt in the
 * given folder, then reads both back; a run ended by a signal reports status -1.
 */
#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace runora::test {

ToolRun run_tool(const std::string& executable, const std::string& arguments, const TempDir& dir) {
  const std::string out = dir.file("stdout.txt");
  const std::string err = dir.file("stderr.txt");
  const std::string command = executable + " " + arguments + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

}  // namespace runora::test
