#pragma once
// Helpers for tests of capture threads: a scripted camera node, and waiting with or without the
// event loop until something has happened.
#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "fake_v4l2_io.h"

namespace runora::test {

// One camera node streaming `fourcc` at one size and rate.
inline FakeV4l2Node fake_camera(const std::string& path, const std::string& card, std::uint32_t fourcc,
                                std::uint32_t width, std::uint32_t height, std::uint32_t fps) {
  FakeV4l2Node node;
  node.path = path;
  node.card = card;
  node.formats = {{fourcc, 0, {{width, height, {{1, fps}}}}, false, {}}};
  return node;
}

// Runs the event loop until `done` or the time is up; whether `done` came true.
template <class Done>
bool wait_until(Done done, int limit_ms = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Waits with the event loop standing still, as a busy window's thread does.
template <class Done>
bool wait_until_without_events(Done done, int limit_ms = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace runora::test
