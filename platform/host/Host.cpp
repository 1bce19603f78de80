// The host in use, its selection, and the layer's log.
#include <layer/host.h>

#include "HostInternal.h"
#include "user/UserState.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace layer {
namespace {

std::atomic<const HostOps*> g_current{nullptr};

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// The first use of the window system also makes user32.dll loadable.
const HostOps& CurrentHost() {
  const HostOps* host = g_current.load();
  if (host == nullptr) {
    const HostOps& headless = HeadlessHost();
    headless.Open();
    user::RegisterModule();
    // When two threads get here together, only one exchange succeeds. The failed one loads the
    // stored pointer into host, so both callers return the same host.
    if (g_current.compare_exchange_strong(host, &headless)) host = &headless;
  }
  return *host;
}

bool UseHost(const HostOps& host) {
  const HostOps& previous = CurrentHost();
  if (&previous == &host) return true;
  // The new host opens before the old one closes, so a failed Open leaves the previous host in use
  // and still open.
  if (!host.Open()) return false;
  g_current = &host;
  previous.Close();
  return true;
}

const HostOps* SelectHost() {
  const char* headless = std::getenv(kHeadlessVariable);
  if (headless && std::string_view(headless) == "1")
    return UseHost(HeadlessHost()) ? &HeadlessHost() : nullptr;
  if (HasDisplay() && UseHost(SdlHost())) return &SdlHost();
  return nullptr;
}

// At 60 Hz with now at 20000, refresh 1 is current; waiting one refresh targets number 2, which
// begins at 33334, so the delay is 13334. With refreshes at zero or below the target is the
// current refresh, already begun, and the delay is 0.
uint64_t RefreshDelayMicros(uint64_t now, int rate, int refreshes) {
  const uint64_t hertz = static_cast<uint64_t>(rate > 0 ? rate : kDefaultRefreshRate);
  // The k-th refresh begins at k * 1000000 / hertz microseconds, rounded up.
  const uint64_t current = now * hertz / 1000000;
  const uint64_t target = current + static_cast<uint64_t>(refreshes > 0 ? refreshes : 0);
  const uint64_t start = (target * 1000000 + hertz - 1) / hertz;
  return start > now ? start - now : 0;
}

void Log(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  std::fprintf(stderr, "[layer] %s\n", line);
  // The kept line is the formatted buffer, so both outputs are cut at 1023 characters.
  KeepLogLine(line);
}

}  // namespace layer
