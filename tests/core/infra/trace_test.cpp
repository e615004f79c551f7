// Trace lines reach a running runora-trace viewer; a viewer started after the first trace call of
// a process is never used by it. The lookup happens once per process, so each case that needs its
// own lookup runs in a child process of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "infra/trace.h"
#include "infra/trace_socket.h"
#include "support/temp_dir.h"

extern char** environ;

namespace runora {
namespace {

// Waits for a condition that another process makes true; gives up after a generous while so that
// a broken viewer fails the test instead of hanging it.
template <class F>
bool eventually(F&& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class Viewer {
 public:
  Viewer(const std::string& socket, const std::string& output) : socket_(socket) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string exe = RUNORA_TRACE_EXE;
    std::string flag = "--socket";
    char* argv[] = {exe.data(), flag.data(), socket_.data(), nullptr};
    spawned_ = ::posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Viewer() {
    if (!spawned_) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool listening() const {
    return spawned_ && eventually([&] { return std::filesystem::exists(socket_); });
  }

 private:
  std::string socket_;
  pid_t pid_ = 0;
  bool spawned_ = false;
};

TEST(Trace, a_viewer_started_later_is_not_found) {
  test::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  const std::string socket = trace_socket_path();
  const std::string output = dir.file("viewer.txt");
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Trace_Text("*before any viewer");  // the lookup finds nothing
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
    Trace_Text("*after the viewer started");
    ::_exit(trace_viewer_present() ? 1 : 0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  {
    Viewer viewer(socket, output);
    ASSERT_TRUE(viewer.listening());
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(test::read_file(output), "");
}

TEST(Trace, lines_reach_a_running_viewer) {
  test::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  const std::string socket = trace_socket_path();
  EXPECT_EQ(socket, dir.file("Runora_HDMI_TRACEWIN"));
  const std::string output = dir.file("viewer.txt");
  Viewer viewer(socket, output);
  ASSERT_TRUE(viewer.listening());

  Trace_Items("*DAV_error_handler1, ", 11, ",", 42L, std::vector<std::string>{"a", "b"});
  ASSERT_TRUE(eventually([&] { return test::read_file(output).find('\n') != std::string::npos; }));
  const std::string line = test::read_file(output);
  const std::regex form(R"(^trace_tests C: \d+: \d+: \d{8} \d{6}: \*DAV_error_handler1, \t11\t,\t42\ta\tb\t\n$)");
  EXPECT_TRUE(std::regex_match(line, form)) << line;
}

}  // namespace
}  // namespace runora
