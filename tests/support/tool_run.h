#pragma once
// Runs a command-line tool of ours with arguments, capturing its exit status and both outputs.
#include <string>

#include "support/temp_dir.h"

namespace runora::test {

struct ToolRun {
  int status = -1;  // exit status, -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// The outputs pass through files in `dir`; `arguments` is given to the shell as it stands.
ToolRun run_tool(const std::string& executable, const std::string& arguments, const TempDir& dir);

}  // namespace runora::test
