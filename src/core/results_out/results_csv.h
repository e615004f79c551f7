#pragma once
// A heat's result and the event table as CSV (RFC 4180: fields with separators, quotes or line
// breaks are quoted, lines end in CRLF), one header row, every row built from result_lines.
#include <string>

#include "results_out/event_table.h"
#include "results_out/heat_result.h"

namespace runora {

struct CsvStyle {
  char field_separator = ',';
  char decimal_separator = '.';  // in the seconds columns
  bool byte_order_mark = false;  // UTF-8 BOM first, so a spreadsheet takes the text as UTF-8
};

// What a spreadsheet opens as it is for a locale whose decimal separator is `decimal_separator`:
// a BOM, that decimal separator, and ";" between fields where the decimal separator is a comma.
CsvStyle spreadsheet_csv_style(char decimal_separator);

// Columns: Rank, Box, Dog, Status, Time, Time (s), Time (ms), Split, Split (s), Split (ms),
// Dead heat, Behind (s), Margin.
std::string heat_results_csv(const HeatResult& result, const CsvStyle& style);

// One row per box of every readable heat, in running order, with the heat's columns in front
// (Event, Heat, Heat name, Started, then the heat's columns, then Recording). Unreadable
// recordings are not rows: the caller reports them.
std::string event_results_csv(const EventTable& table, const CsvStyle& style);

// Seconds with hundredths as the time texts round them: 29870 ms gives "29.87" or "29,87".
std::string seconds_text(std::int32_t mill, char decimal_separator);

}  // namespace runora
