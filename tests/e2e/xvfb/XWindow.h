// Another program's window on the virtual display, seen from outside: found by
// its process with xdotool, driven with xdotool's real pointer and keyboard, and
// its pixels read back with Xlib (and saved as PNG files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Runs a shell command; its standard output (empty when it failed).
std::string CommandOutput(const std::string& command);

class XWindow {
 public:
  XWindow();
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  // Waits (bounded) for a shown window of that process; false when none comes.
  bool Find(int pid);
  // Focuses the window and moves the pointer to a client point.
  bool MoveTo(int x, int y);
  // A button (1 left, 3 right) pressed or released where the pointer is.
  bool Down(int button = 1);
  bool Up(int button = 1);
  // Asks the window to close as a desktop's close button does; the answer of a
  // question box the program then shows (waited for up to 60 s) is Return, its
  // default button.
  bool Close(int pid);
  // The window manager's close request alone.
  bool RequestClose();
  // xdotool's key names and chords ("Return", "shift+Escape"), space apart,
  // each held a while; and typed text, to the focused window.
  bool Key(const std::string& names);
  bool Type(const std::string& text);

  // The client area's pixels (0xRRGGBB by row), empty when it cannot be read.
  std::vector<uint32_t> Pixels(int width, int height) const;
  // The pixels saved as a PNG; false when that failed.
  static bool SavePng(const std::vector<uint32_t>& pixels, int width, int height,
                      const std::filesystem::path& path);

 private:
  bool Xdotool(const std::string& arguments) const;
  // The pointer stands on that client point.
  bool PointerIsAt(int x, int y) const;

  void* m_pDisplay = nullptr;  // Xlib's Display, kept out of this header (its macros)
  unsigned long m_id = 0;
  bool m_bFocused = false;
};

}  // namespace e2e
