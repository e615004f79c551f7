#include "timing/margin_lengths.h"

#include <array>
#include <string_view>

namespace runora {
namespace {

struct MarginStep {
  std::int32_t from_ms;  // the gap from which this text applies
  std::string_view text;
};

// 0.08 s a length: a quarter length is 20 ms. Below one length the racing press's own words.
constexpr std::array<MarginStep, 19> kMarginSteps{{
    {0, "dh"},
    {1, "nse"},
    {10, "sh"},
    {20, "hd"},
    {30, "nk"},
    {40, "\u00BD"},
    {60, "\u00BE"},
    {80, "1"},
    {100, "1\u00BC"},
    {120, "1\u00BD"},
    {140, "1\u00BE"},
    {160, "2"},
    {180, "2\u00BC"},
    {200, "2\u00BD"},
    {220, "2\u00BE"},
    {240, "3"},
    {260, "3\u00BC"},
    {280, "3\u00BD"},
    {300, "3\u00BE"},
}};

constexpr std::int32_t kLength_ms = 80;
// From four lengths on the margin is told in whole lengths.
constexpr std::int32_t kWholeLengthsFrom_ms = 4 * kLength_ms;

}  // namespace

std::string margin_in_lengths(std::int32_t behind_ms) {
  if (behind_ms < 0) return {};
  if (behind_ms >= kWholeLengthsFrom_ms) return std::to_string(behind_ms / kLength_ms);
  std::string_view text = kMarginSteps.front().text;
  for (const MarginStep& step : kMarginSteps) {
    if (behind_ms < step.from_ms) break;
    text = step.text;
  }
  return std::string(text);
}

std::vector<std::string> margins_behind(const std::vector<RankedResultRow>& rows) {
  std::vector<std::string> margins(rows.size());
  const RankedResultRow* in_front = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RankedResultRow& row = rows[i];
    if (row.kind != ResultKind::Timed) continue;
    if (in_front != nullptr) margins[i] = row.dead_heat ? "dh" : margin_in_lengths(row.time - in_front->time);
    in_front = &row;
  }
  return margins;
}

}  // namespace runora
