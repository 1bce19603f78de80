// Termination signals become the destruction of the main thread's windows.
#include <layer/signals.h>

#include "UserState.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace user {
namespace {

// A signal handler may only touch lock-free atomics.
std::atomic<int> g_requested{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::thread::id g_owner;

void OnSignal(int) {
  g_requested.store(1);
}

}  // namespace

void EndIfTerminationRequested() {
  if (g_requested.load() == 0 || std::this_thread::get_id() != g_owner) return;
  g_requested.store(0);
  for (HWND window : TopLevelWindows()) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  // A modal loop whose dialog is gone would wait for ever: it needs the quit,
  // unless one is already pending (a window's WM_DESTROY may post its own code).
  ThreadQueue& queue = CurrentQueue();
  bool posted;
  {
    std::lock_guard guard(queue.lock);
    posted = queue.quitPosted;
  }
  if (!posted) PostQuitMessage(0);
}

}  // namespace user

namespace layer {

void EndOnTerminationSignals() {
  user::g_owner = std::this_thread::get_id();
  struct sigaction action {};
  action.sa_handler = user::OnSignal;
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace layer
