// runora-trace: the trace viewer. Listens on the trace socket and prints every line it receives.
// Runora looks the viewer up once, at its first trace call: start this before the program.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "infra/trace_socket.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char* argv[]) {
  std::string path = runora::trace_socket_path();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--socket" && i + 1 < argc) {
      path = argv[++i];
    } else {
      std::cerr << "usage: runora-trace [--socket PATH]\n";
      return 1;
    }
  }
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) {
    std::cerr << "runora-trace: socket path too long: " << path << '\n';
    return 2;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("runora-trace: socket");
    return 2;
  }
  ::unlink(path.c_str());  // a viewer that died leaves its socket behind
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    std::perror("runora-trace: bind");
    return 2;
  }
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  std::cerr << "runora-trace: listening on " << path << '\n';
  std::string buffer(65536, '\0');
  while (!g_stop) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror("runora-trace: recv");
      break;
    }
    std::cout.write(buffer.data(), n);
    std::cout << std::endl;
  }
  ::close(fd);
  ::unlink(path.c_str());
  return 0;
}
