/*
 * Appends to the error and event logs, whose paths come from program_globals. Each call opens,
 * appends and closes the file, so no descriptor is kept between calls. A failure comes back as an
 * errno value, which the two callers turn into the "Log error" message.
 */
#include "infra/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "infra/date_text.h"
#include "infra/program_globals.h"
#include "platform/prompter.h"

namespace runora {
namespace {

void show_log_error(int err) {
  prompter().message("Log error\n" + std::generic_category().message(err) + " " + std::to_string(err));
}

}  // namespace

int append_to_log(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = 0;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from `done`; EINTR retries the same
  // part.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // A close failure counts only when no write error came first.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

void Write_Event_Log(std::string_view text) {
  const std::string line = default_date_time_text(std::time(nullptr)) + std::string(text) + "\n";
  if (const int err = append_to_log(event_log_path(), line); err != 0) show_log_error(err);
}

bool Save_Error_Log(const std::vector<std::string>& entries, std::string_view comments) {
  std::string block;
  for (const std::string& e : entries) block += e + "\n";
  block += std::string(comments) + "\n";
  // The row of stars parts one appended report from the next.
  block += std::string(44, '*') + "\n";
  const std::string path = error_log_path();
  if (const int err = append_to_log(path, block); err != 0) {
    show_log_error(err);
    return false;
  }
  prompter().message("Error info appended to file: " + path);
  return true;
}

}  // namespace runora
