// The SDL host opens only on a window system: a display that cannot be
// reached must not leave the program running on a driver with no screen.
#include <layer/host.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// SDL's start-up keeps a block in the message-bus library for the process's life.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

// Sets or clears an environment variable for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlHost, AnUnreachableDisplayDoesNotOpen) {
  // Display 65,000 has no server: no socket of that number exists.
  ScopedVariable display("DISPLAY", ":65000");
  ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
  EXPECT_FALSE(layer::UseHost(layer::SdlHost()));
  EXPECT_EQ(&layer::CurrentHost(), &layer::HeadlessHost());
}

}  // namespace
