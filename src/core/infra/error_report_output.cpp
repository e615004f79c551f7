/*
 * Renders one error report, made of its entry lines and the user's comments, in three ways. The
 * first is a mailto link with every text percent-encoded, and the second is the same mail as plain
 * text. The third is the printed page as a list of lines, each with a point size and an italic
 * flag, ending with the support contact block.
 */
#include "infra/error_report_output.h"

#include "infra/support_contact.h"

namespace runora {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Only letters, digits and -._~ pass unchanged. Every other byte, including each byte of a
    // multi-byte UTF-8 character, becomes %XX in uppercase hex: a space becomes %20 and '&'
    // becomes %26.
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string error_report_mail_link(std::string_view address, std::string_view program_title,
                                   const std::vector<std::string>& entries, std::string_view comments) {
  // The title is encoded with its leading space, so the subject starts with %20, then the title,
  // then %20error.
  std::string link = "mailto:" + std::string(address) + "?Subject=" + percent_encode(" " + std::string(program_title)) +
                     percent_encode(" error") + "&Body=";
  // Each entry ends with an encoded CR LF, and the comments follow after two encoded spaces,
  // %20%20.
  for (const std::string& e : entries) link += percent_encode(e) + "%0D%0A";
  link += percent_encode("  " + std::string(comments));
  return link;
}

std::string error_report_mail_text(std::string_view address, std::string_view program_title,
                                   const std::vector<std::string>& entries, std::string_view comments) {
  std::string text = "To: " + std::string(address) + "\nSubject: " + std::string(program_title) + " error\n\n";
  for (const std::string& e : entries) text += e + "\n";
  text += std::string(comments) + "\n";
  return text;
}

std::vector<PrintLine> error_report_print_lines(std::string_view program_title,
                                                const std::vector<std::string>& entries,
                                                std::string_view comments) {
  std::vector<PrintLine> lines;
  // The title block is in 24 point between two blank lines; every later line is 10 point, and only
  // the "What to do" heading is italic.
  lines.push_back({"", 24, false});
  lines.push_back({std::string(program_title) + " Error report", 24, false});
  lines.push_back({"", 24, false});
  for (const std::string& e : entries) lines.push_back({e, 10, false});
  lines.push_back({std::string(comments), 10, false});
  lines.push_back({"What to do with this error report?", 10, true});
  lines.push_back({"To help fix the error, please report it by using any of the methods listed below!", 10, false});
  lines.push_back({"", 10, false});
  lines.push_back({"1 Send by normal mail to:", 10, false});
  for (auto l : kSupportPostalAddress) lines.push_back({std::string(l), 10, false});
  lines.push_back({"", 10, false});
  lines.push_back({"2 E-mail to:", 10, false});
  lines.push_back({std::string(kSupportMailAddress), 10, false});
  lines.push_back({"3 Call", 10, false});
  for (auto l : kSupportTelephone) lines.push_back({std::string(l), 10, false});
  return lines;
}

}  // namespace runora
