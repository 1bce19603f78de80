// Test control of the headless host: input posted as if a user made it, a
// scripted answer for each message box, the clipboard, and what the layer
// logged. Everything runs on the test's thread.
//
// Waiting: GetMessageA on the headless host, with nothing in the queue, first
// calls the wait hook (when one is set) so that a test can act at the moment
// the program would block; it looks at the queue again whenever the hook
// answers true. When the hook answers false, or there is none, it waits for a
// post from another thread up to the stall time (2000 ms unless set) and then
// logs the stall and returns WM_QUIT with kStallExitCode, so a test that
// forgot to end a loop fails instead of hanging.
#pragma once

#include <layer/host.h>

#include <functional>
#include <string>
#include <vector>

namespace layer::headless {

// Exit code of a loop ended because nothing could ever arrive.
constexpr int kStallExitCode = kStalledLoopExitCode;

// One message box the program showed.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;     // code page 932, as given
  std::string caption;  // code page 932, as given
  UINT type = 0;
  int answer = 0;
  bool scripted = false;            // false: nobody answered, the default button was taken
  std::vector<std::string> labels;  // the buttons' labels in order (code page 932)
};

// Forgets scripted answers, recorded boxes, posted input, the wait and box
// hooks, the clipboard and the log, and empties the calling thread's message queue.
void Reset();

// The answer (IDYES, IDNO, ...) for the next box; answers queue in order. A
// box with no answer waiting takes its default button, and the layer logs it.
void AnswerNextMessageBox(int answer);
const std::vector<MessageBoxRecord>& MessageBoxes();
// Called as each box shows, before it takes its answer (null: none).
void SetMessageBoxHook(std::function<void(const MessageBoxRecord&)> hook);

// Input, delivered when the program next looks at its queue.
void Post(const HostEvent& event);
// The surface's close button.
void PressCloseButton(HWND window);
// A key going down or up; text is what it types (code page 932).
void Key(HWND window, BYTE vk, bool down, const std::string& text = {});
// A mouse button at a client point: 0 left, 1 right, 2 middle.
void MouseButton(HWND window, int button, bool down, int x, int y);
void MouseMove(HWND window, int x, int y);
// The surface gaining or losing the keyboard focus; a loss lets go of the
// keys and buttons held on the input devices, as a desktop does.
void Focus(HWND window, bool gained);
// The surface minimised (true) or shown again by the desktop.
void Iconic(HWND window, bool minimised);

// See the top of the file.
void SetWaitHook(std::function<bool()> hook);
void SetStallTime(DWORD milliseconds);

// The clipboard text (code page 932 bytes, without a terminator).
std::string ClipboardText();
void SetClipboardText(const std::string& text);

// Whether the surface of a top-level window exists and is shown.
bool SurfaceExists(HWND window);
bool SurfaceVisible(HWND window);
// Where the surface was last placed and whether it has a frame; false when
// there is no surface.
bool SurfacePlacement(HWND window, RECT* rect, bool* bordered);
// The display refreshes presents have waited for since the last Reset (the
// headless host counts them and does not wait).
int RefreshesWaited();
// The cursor last set (hidden: systemId 0 and no pixels).
const CursorImage& Cursor();

const std::vector<std::string>& LogLines();

// Audio output: the device names the host reports (one, "Headless Output",
// unless set; none is a machine without sound hardware), whether the output
// is open, and the next frames of the mix as interleaved 16-bit stereo at
// 44100 Hz (empty while the output is closed). Nothing plays unless pulled.
void SetAudioDevices(std::vector<std::string> names);
bool AudioOpen();
std::vector<int16_t> PullAudio(int frames);
// The last frame Direct3D presented in a window (X8R8G8B8 rows), and how
// many frames it presented there.
struct PresentedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  int count = 0;
};
PresentedFrame LastPresentedFrame(HWND window);

}  // namespace layer::headless
