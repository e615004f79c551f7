#pragma once
// What the error report's buttons send out: the mail link and the printed page, built as plain
// data so that they are checked without a mail program or a printer.
#include <string>
#include <string_view>
#include <vector>

namespace runora {

// "mailto:<address>?Subject= <title> error&Body=<entry>%0D%0A...  <comments>": every text is
// percent-encoded, so a '&', '#' or '%' in a report or comment cannot cut the message short.
std::string error_report_mail_link(std::string_view address, std::string_view program_title,
                                   const std::vector<std::string>& entries, std::string_view comments);

// The same mail as plain text, for pasting into a mail program by hand when none is set up here:
// "To: <address>", "Subject: <title> error", a blank line, the entries and the comments, a line each.
std::string error_report_mail_text(std::string_view address, std::string_view program_title,
                                   const std::vector<std::string>& entries, std::string_view comments);

// Percent-encoding of everything but the unreserved characters of a URI.
std::string percent_encode(std::string_view text);

// One printed line of the report, top to bottom.
struct PrintLine {
  std::string text;
  int point_size = 10;
  bool italic = false;
};

// The page: title in 24 point, the report entries, the comments, and the support contact block.
std::vector<PrintLine> error_report_print_lines(std::string_view program_title,
                                                const std::vector<std::string>& entries,
                                                std::string_view comments);

}  // namespace runora
