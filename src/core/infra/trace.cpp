#include "infra/trace.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "infra/trace_socket.h"

namespace runora {
namespace {

struct Viewer {
  int fd = -1;
  sockaddr_un address{};
};

std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}

// Looks for the viewer once per process, as a viewer started later is not to be found.
const Viewer& viewer() {
  static const Viewer v = [] {
    Viewer found;
    const std::string path = trace_socket_path();
    if (path.size() >= sizeof(found.address.sun_path)) return found;
    found.address.sun_family = AF_UNIX;
    std::memcpy(found.address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return found;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&found.address), sizeof(found.address)) != 0) {
      ::close(fd);
      return found;
    }
    timeval timeout{5, 0};  // a blocked viewer holds the caller at most 5 s
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    found.fd = fd;
    return found;
  }();
  return v;
}

std::string program_name() {
  static const std::string name = [] {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string("runora");
    std::string full(buf, static_cast<std::size_t>(n));
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
  }();
  return name;
}

std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof(buf), "%Y%m%d %H%M%S", &local);
  return buf;
}

}  // namespace

std::string trace_socket_path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + kTraceViewerName;
  return std::string("/tmp/") + kTraceViewerName + "-" + std::to_string(::getuid());
}

bool trace_viewer_present() { return sink() || viewer().fd >= 0; }

bool trace_sink_installed() { return static_cast<bool>(sink()); }

void install_trace_sink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

void Send_Trace_Line(const std::vector<std::string>& values) {
  // Executable name, " C", the process id as the instance handle, the parent process id as the
  // second identifier, the local time, then each value followed by a tab.
  std::string line = program_name() + " C: " + std::to_string(::getpid()) + ": " + std::to_string(::getppid()) +
                     ": " + local_stamp() + ": ";
  for (const auto& v : values) {
    line += v;
    line += '\t';
  }
  if (sink()) {
    sink()(line);
    return;
  }
  const Viewer& v = viewer();
  if (v.fd < 0) return;
  static std::mutex send_mutex;  // a backend thread may trace too
  std::lock_guard lock(send_mutex);
  (void)::send(v.fd, line.data(), line.size(), MSG_NOSIGNAL);
}

}  // namespace runora
