/*
 * Fills an EventDocument with a fixed simulator race card. The document is created first, then the
 * event name and day are set. Each heat then gets its name, length, start time and dogs, taken
 * from the tables below by heat index.
 */
#include "event/sample_race_card.h"

#include <array>
#include <string>

#include "event/event_document.h"

namespace runora {
namespace {

// Dogs are laid out heat by heat, kEvent_shown_boxes to a heat: heat h, box b sits at index
// (h-1)*kEvent_shown_boxes + (b-1).
constexpr std::array<std::string_view, kSample_heats * kEvent_shown_boxes> kDogs = {
    "Ballymac Flash",  "Swift Rebel",    "Droopys Noble", "Crafty Kate",     "Salacres Hero",  "Lemon Dash",
    "Jet Stream Rio",  "Kinda Sparky",   "Moral Bingo",   "Brave Ségolène",  "Rapid Ruby",     "Silver Arrow",
    "Night Runner",    "Blue Comet",     "Tiger Lily",    "Mister Pepper",   "Quick Fox",      "Amber Storm",
    "Lucky Clover",    "Dark Horizon",   "Shadow Dancer", "Sunny Dundee",    "Kilkenny Lad",   "Zoë's Pride",
    "Hurricane Ivy",   "Red Baron",      "Copper Coin",   "Midnight Star",   "Frosty Jack",    "Whisper Grey",
    "Gold Rush Girl",  "Storm Chaser",   "Paddy's Pal",   "Velvet Thunder",  "Bolt Upright",   "Magic Mae",
};

constexpr std::array<std::string_view, kSample_heats> kHeat_names = {
    "Maiden Stakes", "Puppy Derby", "Sprint Trophy", "Open Race", "Consolation", "Cup Final",
};

constexpr std::array<std::string_view, kSample_heats> kLengths = {"480", "480", "280", "480", "480", "525"};

}  // namespace

void fill_sample_race_card(EventDocument& doc, std::string_view created_at, std::string_view event_day) {
  doc.Create_Runora_Race_File(created_at);
  doc.Event_name(kSample_event_name);
  doc.Get_day(event_day);
  for (int heat = 1; heat <= kSample_heats; ++heat) {
    // Heats count from 1 in the document, the tables from 0.
    const auto h = static_cast<std::size_t>(heat - 1);
    doc.Heat_Name(heat, kHeat_names[h]);
    doc.Heat_Length(heat, kLengths[h]);
    // A heat every quarter of an hour from 19:00.
    const int minutes = 19 * 60 + 15 * (heat - 1);
    // Heat 3 gives 1140 + 30 = 1170 minutes, so 19 and 30, "19:30". The "0" pads single-digit
    // minutes, so heat 1 reads "19:00", not "19:0".
    std::string time = std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
    doc.Heat_time(heat, time);
    for (int box = 1; box <= kEvent_shown_boxes; ++box)
      doc.Reg_Dog_Name(heat, box, kDogs[h * kEvent_shown_boxes + static_cast<std::size_t>(box - 1)]);
  }
}

}  // namespace runora
