// runora-xw3: inspect, export and time .xw3 recordings from the command line.
#include <iostream>
#include <string>

namespace {
int usage() {
  std::cerr << "usage: runora-xw3 COMMAND FILE [ARGS]\n"
               "commands arrive with the recording reader and writer\n";
  return 1;
}
}  // namespace

int main() { return usage(); }
