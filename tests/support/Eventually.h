// Waits in real time (up to ten seconds) for a condition that a thread of
// the layer makes true, such as a graph catching up with the test clock.
#pragma once

#include <chrono>
#include <thread>

template <class Condition>
bool Eventually(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
