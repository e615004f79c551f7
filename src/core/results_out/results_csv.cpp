/*
 * Turns heat results and the event table into CSV text through one writer that handles separators,
 * quoting, the optional BOM and CRLF row ends. Each data row is built by write_line from one entry
 * of result_lines; the event table puts four heat columns in front and the recording after. Rows
 * must be written in column order, with end_row between them. Texts that come from a recording go
 * through text(), which neutralises formula prefixes; the program's own words and numbers go
 * through raw().
 */
#include "results_out/results_csv.h"

#include <cstdlib>
#include <vector>

namespace runora {
namespace {

// Holds a reference to the style, so the style must outlive the writer; both callers pass their
// own parameter.
class CsvWriter {
 public:
  explicit CsvWriter(const CsvStyle& style) : style_(style) {
    // The BOM goes in at construction, so it always comes before the header row.
    if (style.byte_order_mark) out_ = "\xEF\xBB\xBF";
  }

  // Text from a recording: a leading =, +, - or @ would make a spreadsheet run it as a formula,
  // so such a text is kept as text with a leading apostrophe.
  void text(std::string_view value) {
    // Besides the four formula marks, a leading tab or carriage return is also prefixed; the
    // apostrophe field then still passes through raw's quoting.
    if (!value.empty() && (value.front() == '=' || value.front() == '+' || value.front() == '-' ||
                           value.front() == '@' || value.front() == '\t' || value.front() == '\r')) {
      raw("'" + std::string(value));
    } else {
      raw(value);
    }
  }

  // A field written as it is (numbers and the program's own words).
  void raw(std::string_view value) {
    if (!first_) out_.push_back(style_.field_separator);
    first_ = false;
    // A field is quoted only when it holds the field separator, a quote or a line break; inner
    // quotes are doubled, so say "hi" becomes "say ""hi""".
    const bool quote = value.find_first_of(std::string{style_.field_separator, '"', '\r', '\n'}) != std::string_view::npos;
    if (!quote) {
      out_.append(value);
      return;
    }
    out_.push_back('"');
    for (const char c : value) {
      if (c == '"') out_.push_back('"');
      out_.push_back(c);
    }
    out_.push_back('"');
  }

  // A missing value gives an empty field, which still takes its separator, so the columns stay
  // aligned.
  void number(const std::optional<std::int32_t>& value) { raw(value ? std::to_string(*value) : std::string()); }
  void seconds(const std::optional<std::int32_t>& mill) {
    raw(mill ? seconds_text(*mill, style_.decimal_separator) : std::string());
  }

  void end_row() {
    out_ += "\r\n";
    first_ = true;
  }

  // Moves the text out; the writer is not meant to be used afterwards.
  std::string take() { return std::move(out_); }

 private:
  const CsvStyle& style_;
  std::string out_;
  bool first_ = true;
};

std::string_view status_words(ResultStatus status) {
  switch (status) {
    case ResultStatus::Time:
      return "Time";
    case ResultStatus::NoTime:
      return "No time";
    case ResultStatus::Disqualified:
      return "Disqualified";
    case ResultStatus::DidNotFinish:
      return "Did not finish";
    case ResultStatus::NoRank:
      return "No rank";
  }
  // Reached only for a value outside the listed enumerators.
  return "No time";
}

const std::vector<std::string_view> kHeatColumns = {"Rank",       "Box",        "Dog",       "Status",    "Time",
                                                    "Time (s)",   "Time (ms)",  "Split",     "Split (s)", "Split (ms)",
                                                    "Dead heat",  "Behind (s)", "Margin"};

void write_line(CsvWriter& w, const ResultLine& line) {
  const RankedResultRow& row = *line.row;
  // A rank of zero or less gives an empty Rank field, not 0.
  w.number(row.rank > 0 ? std::optional<std::int32_t>(row.rank) : std::nullopt);
  w.raw(std::to_string(row.box));
  w.text(row.dog);
  w.raw(status_words(line.status));
  w.raw(row.time_text);
  w.seconds(line.finish_ms);
  w.number(line.finish_ms);
  // The split text is written only when there is a split time in milliseconds; otherwise the field
  // is empty.
  w.raw(line.split_ms ? row.split_text : std::string());
  w.seconds(line.split_ms);
  w.number(line.split_ms);
  w.raw(row.dead_heat ? "Yes" : "");
  w.seconds(line.behind_ms);
  w.text(line.margin.value_or(std::string()));
}

// "2024-05-01 14:32:10": every spreadsheet reads it as a date and time whatever its locale.
std::string spreadsheet_date_time(const std::string& started) {
  // Without an ISO form the text is kept as recorded. Otherwise the character right after the
  // ten-character date part is replaced by a blank.
  auto iso = iso_start_time(started);
  if (!iso) return started;
  (*iso)[10] = ' ';
  return *iso;
}

}  // namespace

CsvStyle spreadsheet_csv_style(char decimal_separator) {
  CsvStyle style;
  // Any separator other than a comma gives a point, and a comma decimal switches the field
  // separator to a semicolon so the two never clash.
  style.decimal_separator = decimal_separator == ',' ? ',' : '.';
  style.field_separator = style.decimal_separator == ',' ? ';' : ',';
  style.byte_order_mark = true;
  return style;
}

std::string seconds_text(std::int32_t mill, char decimal_separator) {
  const std::int64_t h = shown_hundredths(mill);
  // The sign is handled apart from the magnitude, so -5 hundredths gives "-0.05" rather than
  // "0.-5"; 2987 gives 29, then "87".
  const std::int64_t magnitude = std::llabs(h);
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (h < 0 ? "-" : "") + std::to_string(magnitude / 100) + decimal_separator + cents;
}

std::string heat_results_csv(const HeatResult& result, const CsvStyle& style) {
  CsvWriter w(style);
  for (const auto column : kHeatColumns) w.raw(column);
  w.end_row();
  for (const ResultLine& line : result_lines(result)) {
    write_line(w, line);
    w.end_row();
  }
  return w.take();
}

std::string event_results_csv(const EventTable& table, const CsvStyle& style) {
  CsvWriter w(style);
  // The header row is 4 heat columns, the 13 result columns and Recording; each data row writes
  // the same fields in the same order.
  for (const auto column : {"Event", "Heat", "Heat name", "Started"}) w.raw(column);
  for (const auto column : kHeatColumns) w.raw(column);
  w.raw("Recording");
  w.end_row();
  for (const EventGroup& group : event_groups(table)) {
    for (const HeatResult* heat : group.heats) {
      for (const ResultLine& line : result_lines(*heat)) {
        w.text(heat->event);
        w.text(heat->heat_id);
        w.text(heat->heat_name);
        w.raw(spreadsheet_date_time(heat->started));
        write_line(w, line);
        w.text(heat->recording);
        w.end_row();
      }
    }
  }
  return w.take();
}

}  // namespace runora
