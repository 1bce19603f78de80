#include "XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace e2e {

namespace {

Display* AsDisplay(void* p) {
  return static_cast<Display*>(p);
}

}  // namespace

std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (pipe == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

XWindow::XWindow() : m_pDisplay(XOpenDisplay(nullptr)) {}

XWindow::~XWindow() {
  if (m_pDisplay != nullptr) XCloseDisplay(AsDisplay(m_pDisplay));
}

bool XWindow::Find(int pid) {
  for (int i = 0; i < 600 && m_id == 0; ++i) {
    m_id = std::strtoul(
        CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null").c_str(), nullptr,
        10);
    if (m_id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return m_id != 0;
}

bool XWindow::Xdotool(const std::string& arguments) const {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool XWindow::MoveTo(int x, int y) {
  const std::string id = std::to_string(m_id);
  // Focused once: a focus change makes the client take its input devices
  // again, which a press in flight would not survive.
  if (!m_bFocused) m_bFocused = Xdotool("windowfocus --sync " + id);
  // xdotool's --sync waits for the pointer's motion, which a move onto the
  // point where it stands never brings (it gives up after 15 s).
  if (m_bFocused && PointerIsAt(x, y)) return true;
  return m_bFocused && Xdotool("mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
}

bool XWindow::PointerIsAt(int x, int y) const {
  if (m_pDisplay == nullptr || m_id == 0) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, atX = 0, atY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(AsDisplay(m_pDisplay), m_id, &root, &child, &rootX, &rootY, &atX, &atY, &buttons) != 0 &&
         atX == x && atY == y;
}

bool XWindow::Down(int button) {
  return Xdotool("mousedown " + std::to_string(button));
}

bool XWindow::Up(int button) {
  return Xdotool("mouseup " + std::to_string(button));
}

bool XWindow::RequestClose() {
  if (m_pDisplay == nullptr || m_id == 0) return false;
  Display* display = AsDisplay(m_pDisplay);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = m_id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, m_id, False, NoEventMask, &event) == 0) return false;
  XFlush(display);
  return true;
}

bool XWindow::Close(int pid) {
  if (!RequestClose()) return false;
  // The question comes as a window of its own.
  for (int i = 0; i < 600; ++i) {
    const std::string ids = CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    for (size_t at = 0; at < ids.size();) {
      const unsigned long id = std::strtoul(ids.c_str() + at, nullptr, 10);
      if (id != 0 && id != m_id)
        return Xdotool("windowfocus --sync " + std::to_string(id)) && Xdotool("key Return");
      const size_t next = ids.find('\n', at);
      at = next == std::string::npos ? ids.size() : next + 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool XWindow::Key(const std::string& names) {
  // Each key or chord held a tenth of a second, as a hand holds it: the
  // client reads the keyboard's state once a frame, so a chord pressed and
  // let go between two frames (xdotool's "key") is never seen.
  std::string arguments;
  for (size_t at = 0; at < names.size();) {
    const size_t end = std::min(names.find(' ', at), names.size());
    if (end > at) {
      const std::string name = names.substr(at, end - at);
      arguments += " keydown " + name + " sleep 0.1 keyup " + name + " sleep 0.06";
    }
    at = end + 1;
  }
  return !arguments.empty() && Xdotool(arguments);
}

bool XWindow::Type(const std::string& text) {
  return Xdotool("type --delay 60 '" + text + "'");
}

std::vector<uint32_t> XWindow::Pixels(int width, int height) const {
  std::vector<uint32_t> pixels;
  if (m_pDisplay == nullptr || m_id == 0) return pixels;
  Display* display = AsDisplay(m_pDisplay);
  XImage* image = XGetImage(display, m_id, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  // A 24-bit display keeps its pixels as 32-bit words: read by rows, not one
  // call a pixel (the test reads many frames while the client runs beside it).
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
    for (int x = 0; x < width; ++x)
      pixels.push_back((words ? row[x] : static_cast<uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return pixels;
}

bool XWindow::SavePng(const std::vector<uint32_t>& pixels, int width, int height,
                      const std::filesystem::path& path) {
  if (pixels.size() != static_cast<size_t>(width) * height) return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t p : pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  std::filesystem::create_directories(path.parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
}

}  // namespace e2e
