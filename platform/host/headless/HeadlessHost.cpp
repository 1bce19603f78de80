// The headless host: surfaces are records, input comes from the test, message
// boxes take scripted answers, the clipboard is a string.
#include <layer/headless.h>

#include "HeadlessAudio.h"
#include "HeadlessInput.h"
#include "HostInternal.h"
#include "kernel/CodePage.h"
#include "user/UserState.h"

#include <deque>
#include <map>
#include <mutex>

namespace layer {
namespace {

constexpr DWORD kDefaultStallTime = 2000;

struct Surface {
  std::string title;
  int width = 0;
  int height = 0;
  bool visible = false;
  RECT placed{};
  bool bordered = true;
};

// One lock guards the window records, the queues and the scripted behaviour. Events and answers
// are used up from the front, in the order they were added.
struct State {
  std::mutex lock;
  std::map<HWND, Surface> surfaces;
  std::deque<HostEvent> events;
  std::deque<int> answers;
  std::vector<headless::MessageBoxRecord> boxes;
  std::function<bool()> waitHook;
  std::function<void(const headless::MessageBoxRecord&)> boxHook;
  DWORD stallTime = kDefaultStallTime;
  std::string clipboard;
  CursorImage cursor;
  std::vector<std::string> log;
  int refreshes = 0;
} g_state;

bool Open() {
  return true;
}

// Only surfaces and queued events go here. Scripted answers, hooks, recorded boxes and the
// clipboard outlive a change of host until Reset clears them.
void Close() {
  std::lock_guard guard(g_state.lock);
  g_state.surfaces.clear();
  g_state.events.clear();
}

bool CreateSurface(HWND window, const char* title, int* x, int* y, int width, int height) {
  // CW_USEDEFAULT in x alone decides for both coordinates. The result is written back through the
  // pointers, so the caller learns where the window went: a 640 by 480 window is then placed at 0,
  // 0, 640, 480.
  if (*x == CW_USEDEFAULT) *x = *y = 0;
  std::lock_guard guard(g_state.lock);
  // Assignment replaces any record already kept for this window. The new one starts hidden, and
  // bordered keeps its default of true because the initialiser stops before it.
  g_state.surfaces[window] = Surface{title, width, height, false, RECT{*x, *y, *x + width, *y + height}};
  return true;
}

void DestroySurface(HWND window) {
  std::lock_guard guard(g_state.lock);
  g_state.surfaces.erase(window);
}

void ShowSurface(HWND window, bool visible) {
  std::lock_guard guard(g_state.lock);
  auto it = g_state.surfaces.find(window);
  // An unknown window is ignored, as lookup with find never creates a record.
  if (it != g_state.surfaces.end()) it->second.visible = visible;
}

bool SurfaceSize(HWND window, SIZE* size) {
  std::lock_guard guard(g_state.lock);
  auto it = g_state.surfaces.find(window);
  if (it == g_state.surfaces.end()) return false;
  *size = SIZE{it->second.width, it->second.height};
  return true;
}

void SetSurfaceIcon(HWND, const IconImage&) {}

void PlaceSurface(HWND window, const RECT& rect, bool bordered) {
  std::lock_guard guard(g_state.lock);
  auto it = g_state.surfaces.find(window);
  if (it == g_state.surfaces.end()) return;
  it->second.placed = rect;
  // The size follows the rectangle, so SurfaceSize agrees with the last placement: 100, 50, 740,
  // 530 gives 640 by 480.
  it->second.width = rect.right - rect.left;
  it->second.height = rect.bottom - rect.top;
  it->second.bordered = bordered;
}

bool PollEvent(HostEvent* event) {
  std::lock_guard guard(g_state.lock);
  if (g_state.events.empty()) return false;
  *event = std::move(g_state.events.front());
  g_state.events.pop_front();
  return true;
}

// The hook runs outside the lock: it posts input and answers boxes itself.
bool WaitEvent(DWORD) {
  std::function<bool()> hook;
  {
    std::lock_guard guard(g_state.lock);
    if (!g_state.events.empty()) return true;
    hook = g_state.waitHook;
  }
  // The requested wait time is ignored and nothing sleeps here. With no queued event the hook's
  // result is the answer, and without a hook the call returns false at once.
  return hook && hook();
}

DWORD StallTime() {
  std::lock_guard guard(g_state.lock);
  return g_state.stallTime;
}

int ShowMessageBox(const MessageBoxRequest& request) {
  headless::MessageBoxRecord record{request.owner, request.text,  request.caption, request.type, 0,
                                    false,         request.labels};
  std::function<void(const headless::MessageBoxRecord&)> hook;
  {
    std::lock_guard guard(g_state.lock);
    hook = g_state.boxHook;
  }
  // The hook runs before the answer queue is read and without the lock, so it can call
  // AnswerNextMessageBox for this very box. The record it sees still has answer 0 and scripted
  // false.
  if (hook) hook(record);
  {
    std::lock_guard guard(g_state.lock);
    if (!g_state.answers.empty()) {
      record.answer = g_state.answers.front();
      record.scripted = true;
      g_state.answers.pop_front();
    }
  }
  // This branch must run without the lock: Log ends in KeepLogLine, which takes the same
  // non-recursive mutex.
  if (!record.scripted) {
    // The default is looked up by position, so defaultIndex has to be a valid index into buttons.
    record.answer = request.buttons[static_cast<size_t>(request.defaultIndex)];
    // The log is read on a UTF-8 terminal; caption and text are code page 932. An
    // unanswered box's text is all that shows of an assertion in a program run alone.
    Log("MessageBoxA \"%s\" (%s): no answer scripted, the default button %d is taken",
        kernel::Utf16ToUtf8(kernel::Cp932ToUtf16(request.caption)).c_str(),
        kernel::Utf16ToUtf8(kernel::Cp932ToUtf16(request.text)).c_str(), record.answer);
  }
  std::lock_guard guard(g_state.lock);
  // The box is recorded last, once its answer is settled, so a hook looking at MessageBoxes does
  // not yet find the box it was called for.
  g_state.boxes.push_back(record);
  return record.answer;
}

bool StoreClipboard(const std::string& text) {
  std::lock_guard guard(g_state.lock);
  g_state.clipboard = text;
  return true;
}

bool ReadClipboard(std::string* text) {
  std::lock_guard guard(g_state.lock);
  *text = g_state.clipboard;
  return true;
}

void ShowCursorImage(const CursorImage& cursor) {
  std::lock_guard guard(g_state.lock);
  g_state.cursor = cursor;
}

RECT DesktopRect() {
  return RECT{0, 0, 1024, 768};
}

int RefreshRate() {
  return 60;
}

// No display to wait for: the wait is counted for tests.
void WaitForRefresh(int refreshes) {
  std::lock_guard guard(g_state.lock);
  g_state.refreshes += refreshes;
}

// The entries are matched to the members of HostOps by position alone, so they must keep that
// order. Swapping two with the same signature, such as CloseAudio and CloseInputDevices, would
// still compile.
const HostOps g_ops = {
    "headless",
    Open,
    Close,
    CreateSurface,
    DestroySurface,
    ShowSurface,
    SurfaceSize,
    SetSurfaceIcon,
    PollEvent,
    WaitEvent,
    StallTime,
    ShowMessageBox,
    StoreClipboard,
    ReadClipboard,
    ShowCursorImage,
    DesktopRect,
    RefreshRate,
    // Audio output
    headless_audio::AudioDevices,
    headless_audio::OpenAudio,
    headless_audio::CloseAudio,
    // Input devices and text input
    headless_input::OpenInputDevices,
    headless_input::CloseInputDevices,
    headless_input::PollDeviceEvent,
    headless_input::SetCompositionPoint,
    headless_input::CancelComposition,
    // Direct3D presentation
    HeadlessPresentFrame,
    // Surface placement
    PlaceSurface,
    nullptr,
    WaitForRefresh,
};

}  // namespace

const HostOps& HeadlessHost() {
  return g_ops;
}

// Log calls this whichever host is in use, so lines are kept here even while another host presents
// the windows. Callers must not hold the state lock.
void KeepLogLine(std::string line) {
  std::lock_guard guard(g_state.lock);
  g_state.log.push_back(std::move(line));
}

namespace headless {

void Reset() {
  // This makes sure a host is selected, and on first use the window system's module registered,
  // before the thread state is reset below.
  CurrentHost();
  {
    std::lock_guard guard(g_state.lock);
    // The surface records are not among the things cleared here, and device input has its own
    // ResetInput.
    g_state.events.clear();
    g_state.answers.clear();
    g_state.boxes.clear();
    g_state.waitHook = nullptr;
    g_state.boxHook = nullptr;
    g_state.stallTime = kDefaultStallTime;
    g_state.clipboard.clear();
    g_state.cursor = CursorImage{};
    g_state.log.clear();
    g_state.refreshes = 0;
  }
  // Called after the lock is released, so that any host operation it leads to can take the lock
  // itself.
  user::ResetThreadState();
}

void AnswerNextMessageBox(int answer) {
  std::lock_guard guard(g_state.lock);
  // Each box takes one answer. Two calls before a single box leave the second answer waiting for
  // the next box.
  g_state.answers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
  return g_state.boxes;
}

void SetMessageBoxHook(std::function<void(const MessageBoxRecord&)> hook) {
  std::lock_guard guard(g_state.lock);
  g_state.boxHook = std::move(hook);
}

void Post(const HostEvent& event) {
  std::lock_guard guard(g_state.lock);
  // Posting only queues the event; it is delivered when PollEvent next runs.
  g_state.events.push_back(event);
}

void PressCloseButton(HWND window) {
  HostEvent event;
  event.kind = HostEvent::kClose;
  event.window = window;
  Post(event);
}

void Key(HWND window, BYTE vk, bool down, const std::string& text) {
  HostEvent event;
  event.kind = HostEvent::kKey;
  event.window = window;
  event.vk = vk;
  event.down = down;
  event.text = text;
  Post(event);
}

void MouseButton(HWND window, int button, bool down, int x, int y) {
  HostEvent event;
  event.kind = HostEvent::kMouseButton;
  event.window = window;
  event.button = button;
  event.down = down;
  event.x = x;
  event.y = y;
  Post(event);
}

void MouseMove(HWND window, int x, int y) {
  HostEvent event;
  event.kind = HostEvent::kMouseMove;
  event.window = window;
  event.x = x;
  event.y = y;
  Post(event);
}

void Iconic(HWND window, bool minimised) {
  HostEvent event;
  event.kind = HostEvent::kIconic;
  event.window = window;
  // The down field carries the minimised state for this kind of event, as it carries the gained
  // state in Focus.
  event.down = minimised;
  Post(event);
}

void Focus(HWND window, bool gained) {
  // Held keys and buttons are let go first, so their release events are already in the device
  // queue when the focus event is posted. Gaining the focus presses nothing again.
  if (!gained) headless_input::ReleaseHeld();
  HostEvent event;
  event.kind = HostEvent::kFocus;
  event.window = window;
  event.down = gained;
  Post(event);
}

void SetWaitHook(std::function<bool()> hook) {
  std::lock_guard guard(g_state.lock);
  g_state.waitHook = std::move(hook);
}

void SetStallTime(DWORD milliseconds) {
  std::lock_guard guard(g_state.lock);
  g_state.stallTime = milliseconds;
}

std::string ClipboardText() {
  std::lock_guard guard(g_state.lock);
  return g_state.clipboard;
}

void SetClipboardText(const std::string& text) {
  // This takes the same path as a program's own copy, so ReadClipboard cannot tell the two apart.
  StoreClipboard(text);
}

bool SurfaceExists(HWND window) {
  std::lock_guard guard(g_state.lock);
  return g_state.surfaces.count(window) != 0;
}

bool SurfaceVisible(HWND window) {
  std::lock_guard guard(g_state.lock);
  auto it = g_state.surfaces.find(window);
  // A window without a record counts as not visible, so this alone does not tell a hidden window
  // from a destroyed one; SurfaceExists does.
  return it != g_state.surfaces.end() && it->second.visible;
}

bool SurfacePlacement(HWND window, RECT* rect, bool* bordered) {
  std::lock_guard guard(g_state.lock);
  auto it = g_state.surfaces.find(window);
  // For an unknown window neither output is written.
  if (it == g_state.surfaces.end()) return false;
  *rect = it->second.placed;
  *bordered = it->second.bordered;
  return true;
}

int RefreshesWaited() {
  std::lock_guard guard(g_state.lock);
  return g_state.refreshes;
}

const CursorImage& Cursor() {
  return g_state.cursor;
}

const std::vector<std::string>& LogLines() {
  return g_state.log;
}

}  // namespace headless
}  // namespace layer
