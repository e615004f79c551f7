#pragma once
// The source selection list without its window: enumerating every source's formats with the
// repeated-format rule, finding the saved choice in the list, and the list report for the clipboard.
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_component.h"

namespace runora {

// One row of the source selection list.
struct VideoSourceListItem {
  int source_number = 0;     // n of "video:n"
  std::string friendly_name;
  int format_index = 0;      // index of the format at its source
  std::string format_text;   // "1920*1080/25"

  friend bool operator==(const VideoSourceListItem&, const VideoSourceListItem&) = default;
};

// Do_Enum: opens "video:1", "video:2", ... at the component until one does not open, and lists each
// source's formats with their Process_AMT texts. A run of formats with the same text is listed
// once, under its lowest index; the same text again after a different one is listed again.
// A failing component call is reported ("Do_Enum of Form Form_select_Video") and ends the
// enumeration with the rows found so far.
std::vector<VideoSourceListItem> Do_Enum(CaptureComponent& component);

// Do_Select: the rows of the saved choice, friendly name (exact, case-sensitive) and index text
// equal to the stored ones, by their place in the list.
std::vector<std::size_t> saved_choice_rows(const std::vector<VideoSourceListItem>& items,
                                           const std::string& saved_friendly_name,
                                           const std::string& saved_prop_num);

// Iter2's text: a heading with the time ("yyyy-mm-dd hh:nn:ss"), program name and version and the
// computer name, then one line per row; lines end with CR LF.
std::string source_list_report(const std::vector<VideoSourceListItem>& items, const std::string& local_time_text,
                               const std::string& program_title, const std::string& version_text,
                               const std::string& computer_name);

}  // namespace runora
