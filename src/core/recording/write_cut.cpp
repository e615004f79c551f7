/*
 * Keeps one process-wide state that every function here reads and changes.
 * bytes_allowed_before_cut first shows each write to the observer, then hands out what is left of
 * the budget and marks the cut once a write asks for more. require_no_cut turns a reached or
 * exactly spent budget into WriteCut.
 */
#include "recording/write_cut.h"

#include <algorithm>

namespace runora {

namespace {

struct CutState {
  // Empty while no cut is armed, so writes pass whole; otherwise the bytes still allowed, never
  // below zero.
  std::optional<std::int64_t> bytes_left;
  bool reached = false;
  bool skip_syncs = false;
  std::function<void(const WriteRecord&)> observer;
};

CutState& state() {
  static CutState s;
  return s;
}

}  // namespace

void arm_write_cut(std::int64_t bytes) {
  state().bytes_left = std::max<std::int64_t>(bytes, 0);
  state().reached = false;
}

void disarm_write_cut() {
  state().bytes_left.reset();
  state().reached = false;
}

bool write_cut_reached() { return state().reached; }

bool syncs_skipped() { return state().skip_syncs || state().bytes_left.has_value(); }

void skip_syncs(bool skip) { state().skip_syncs = skip; }

void observe_recording_writes(std::function<void(const WriteRecord&)> observer) {
  state().observer = std::move(observer);
}

std::int64_t bytes_allowed_before_cut(const std::string& path, std::int64_t offset, std::int64_t size) {
  CutState& s = state();
  if (s.observer) s.observer({path, offset, size});
  require_no_cut();
  if (!s.bytes_left) return size;
  // With 10 bytes left, a 25-byte write gets 10, leaves 0 and marks the cut reached; with 40 left
  // it gets 25 and leaves 15.
  const std::int64_t allowed = std::min(size, *s.bytes_left);
  *s.bytes_left -= allowed;
  if (allowed < size) s.reached = true;  // the caller writes what is allowed, then throws
  return allowed;
}

void require_no_cut() {
  CutState& s = state();
  // A budget used up exactly at the end of a write cuts whatever comes next.
  if (s.bytes_left && *s.bytes_left == 0) s.reached = true;
  if (s.reached) throw WriteCut();
}

}  // namespace runora
