// The user component's own state: window classes, the window tree and the
// message queues. Shared by the files of src/user only.
#pragma once

#include <layer/host.h>
#include <win32.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace user {

// Two clicks make a double click within this time and this distance.
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickSlop = 2;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;
  int windowCount = 0;
};

// A message waiting in a queue, with the characters a key message types.
struct QueuedMessage {
  MSG msg{};
  std::string chars;
};

// One thread's queue. Other threads only post into it.
struct ThreadQueue {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<QueuedMessage> posted;
  bool quitPosted = false;
  int quitCode = 0;
};

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  std::vector<HWND> children;  // top of the z-order first
  RECT rect{};                 // in the parent's client coordinates (the screen for top-level windows)
  WNDPROC proc = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  std::string text;
  bool visible = false;
  bool iconic = false;  // the host's surface is minimised
  bool destroying = false;
  bool needsPaint = false;
  bool needsErase = false;
  std::shared_ptr<ThreadQueue> queue;
};

// Windows. Find gives null for a handle that is not a window; Require also
// sets ERROR_INVALID_WINDOW_HANDLE.
Window* Find(HWND handle);
Window* Require(HWND handle);
// The queue of a window's thread, shared with posters on other threads.
std::shared_ptr<ThreadQueue> QueueOf(HWND handle);
// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();
// Top-level windows of the calling thread, newest first.
std::vector<HWND> TopLevelWindows();
// The window's top-level ancestor (itself when top-level).
HWND RootOf(HWND handle);
// The window's client rectangle origin in screen coordinates.
POINT ClientOrigin(const Window& window);

// Classes: the class a window of the module may be made from, or null.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);

// Sends a message to a window procedure in place (no lookups kept across the call).
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends a message to the window's queue (the calling thread's for null).
bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::string chars = {});

// Activation of top-level windows and the keyboard focus.
void Activate(HWND window);
void Deactivate();
// Forgets focus and activation that point into a window being destroyed.
void ForgetWindow(HWND window);
// The window of the top-level window's tree that holds the mouse capture, or null.
HWND CaptureOf(HWND root);
// Drops the capture of a window being destroyed.
void ForgetCapture(HWND window);
// Destroys the caret of a window being destroyed.
void ForgetCaret(HWND window);

// The picture of a program icon, for a surface; false for system icons.
bool IconImageOf(HICON icon, layer::IconImage* image);

// Input state kept for the thread that reads the queue.
void NoteRetrieved(const MSG& msg);
// The characters tied to a retrieved key message; empties them.
std::string TakeChars(const MSG& msg);
void RememberChars(MSG& msg, std::string chars);
// Async key state the host's input updates.
void SetAsyncKey(BYTE vk, bool down);
bool AsyncKeyDown(BYTE vk);
// Shift and Control as MK_* flags, from the async state.
WPARAM MouseKeyFlags();

// The cursor's last position on the screen, from the host's mouse events.
POINT CursorScreenPosition();
// A visible window of the calling thread that waits for WM_PAINT and passes
// the filter (null: any), or null.
HWND WindowToPaint(HWND filter);

// Turns every pending host event into window messages.
void PumpHostEvents();
// Destroys the calling thread's windows when a termination signal came for it
// (layer/signals.h).
void EndIfTerminationRequested();
// The layer's clock in milliseconds.
DWORD Now();

// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH over the window's own text.
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the component loadable as "user32.dll".
void RegisterModule();

// Resets the calling thread's queue and input state (headless test control).
void ResetThreadState();
void ResetInput();

}  // namespace user
