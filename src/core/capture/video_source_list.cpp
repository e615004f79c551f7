/*
 * Enumerates the capture component's sources and formats into list rows, finds the rows of a saved
 * choice, and writes the rows as a clipboard report. Rows from Do_Enum feed both other functions.
 * A saved choice is matched on the rows' friendly_name and format_index.
 */
#include "capture/video_source_list.h"

#include <algorithm>
#include <exception>

#include "capture/process_amt.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/trace.h"

namespace runora {
namespace {


// The list shows at most as many formats per source as a 16-bit count holds.
constexpr std::size_t kMaxFormatsPerSource = 32767;

}  // namespace

std::vector<VideoSourceListItem> Do_Enum(CaptureComponent& component) {
  std::vector<VideoSourceListItem> items;
  try {
    Trace_Text("*Do_Enum, begin");
    // Sources are numbered from 1, and the first one that fails to open ends the scan, so higher
    // numbers are never tried.
    for (int n = 1; n <= CaptureComponent::kMaxSources; ++n) {
      if (!component.open_source("video:" + std::to_string(n))) break;
      const std::string friendly_name = component.get("sourceFriendlyName");
      const std::string description = component.get("sourceDescription");
      const std::vector<VideoFormat> formats = component.formats();
      Trace_Items("*Source ", n, " ", friendly_name, " / ", description, " formats ", formats.size());
      const std::size_t count = std::min(formats.size(), kMaxFormatsPerSource);
      std::string previous;
      for (std::size_t d = 0; d < count; ++d) {
        std::string text = Process_AMT(formats[d]);
        // previous moves on with every format, listed or not: texts A, A, B, A give rows for
        // indexes 0, 2 and 3.
        if (d == 0 || text != previous) {
          items.push_back({n, friendly_name, static_cast<int>(d), text});
        }
        previous = std::move(text);
      }
    }
  } catch (const std::exception& e) {
    // items is declared outside the try, so rows found before the failure are still returned.
    report_failure(kForm_select_Video, "Do_Enum", e);
  }
  return items;
}

std::vector<std::size_t> saved_choice_rows(const std::vector<VideoSourceListItem>& items,
                                           const std::string& saved_friendly_name,
                                           const std::string& saved_prop_num) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The index is compared as decimal text, so a stored "3" matches index 3 but "03" never does;
    // every matching row is returned.
    if (items[i].friendly_name == saved_friendly_name && std::to_string(items[i].format_index) == saved_prop_num) {
      rows.push_back(i);
    }
  }
  return rows;
}

std::string source_list_report(const std::vector<VideoSourceListItem>& items, const std::string& local_time_text,
                               const std::string& program_title, const std::string& version_text,
                               const std::string& computer_name) {
  std::string text = "Video source enumeration at " + local_time_text + "\r\n";
  text += "Program version " + program_title + " " + version_text + " Computer name " + computer_name + "\r\n";
  for (const VideoSourceListItem& item : items) {
    // Each line holds the source number, name, format index and format text, two spaces apart.
    text += std::to_string(item.source_number) + "  " + item.friendly_name + "  " +
            std::to_string(item.format_index) + "  " + item.format_text + "\r\n";
  }
  return text;
}

}  // namespace runora
