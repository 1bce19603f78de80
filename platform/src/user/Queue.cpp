// The message queue of each thread: posting, sending, taking and dispatching.
#include <layer/host.h>

#include "UserState.h"

#include <chrono>

namespace user {
namespace {

constexpr DWORD kHostWaitSlice = 10;
// Bounds t_chars, as characters of keys that are never translated would otherwise pile up; the
// oldest go first.
constexpr size_t kRememberedChars = 64;

// Shared, so that a thread posting here keeps the queue alive until its push and notify are done.
thread_local std::shared_ptr<ThreadQueue> t_queue;
// Characters of key messages already taken from the queue, each under the id that its message
// carries in lPrivate.
thread_local std::deque<std::pair<DWORD, std::string>> t_chars;
thread_local DWORD t_nextCharsId = 0;

// Two zeros mean no range at all, as in the Windows message calls.
bool InRange(UINT message, UINT low, UINT high) {
  return (low == 0 && high == 0) || (message >= low && message <= high);
}

// A filter of -1 lets through only messages without a window; a window as filter also admits its
// descendants.
bool PassesFilter(const MSG& msg, HWND filter, UINT low, UINT high) {
  if (!InRange(msg.message, low, high)) return false;
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msg.hwnd == nullptr;
  return msg.hwnd == filter || IsChild(filter, msg.hwnd);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = Now();
  msg.pt = CursorScreenPosition();
  return msg;
}

// Posted messages first, then the quit message, then WM_PAINT, as on Windows.
bool Take(MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
  // Both calls run before the queue lock is taken, so anything they post can take it.
  EndIfTerminationRequested();
  PumpHostEvents();
  ThreadQueue& queue = CurrentQueue();
  {
    std::unique_lock guard(queue.lock);
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
      if (!PassesFilter(it->msg, filter, low, high)) continue;
      *msg = it->msg;
      // A peek that leaves the message in place hands out no characters; they stay with the queued
      // entry until it is removed.
      if (remove) {
        // Moved out first, since erase ends the entry's life.
        std::string chars = std::move(it->chars);
        queue.posted.erase(it);
        guard.unlock();
        RememberChars(*msg, std::move(chars));
        NoteRetrieved(*msg);
      }
      return true;
    }
    // Quit is a flag rather than a queued entry, so it cannot overtake a posted message that
    // passes the filter.
    if (queue.quitPosted && InRange(WM_QUIT, low, high)) {
      *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
      if (remove) queue.quitPosted = false;
      return true;
    }
  }
  // WM_PAINT is made up on demand from the windows' needsPaint flags. Removing it clears nothing:
  // it comes back until BeginPaint or ValidateRect resets the flag.
  HWND dirty = InRange(WM_PAINT, low, high) ? WindowToPaint(filter) : nullptr;
  if (dirty == nullptr) return false;
  *msg = MakeMessage(dirty, WM_PAINT, 0, 0);
  return true;
}

// Waits for something to take. False when nothing can come any more: the host
// delivers no input and no other thread posted within the host's stall time.
bool WaitForInput() {
  const layer::HostOps& host = layer::CurrentHost();
  // Host input ends the wait at once; the caller's next Take pumps it.
  if (host.WaitEvent(kHostWaitSlice)) return true;
  ThreadQueue& queue = CurrentQueue();
  std::unique_lock guard(queue.lock);
  // The condition is checked before sleeping too, so a post that came just before the wait is not
  // missed.
  return queue.arrived.wait_for(guard, std::chrono::milliseconds(host.StallTime()),
                                [&] { return !queue.posted.empty() || queue.quitPosted; });
}

}  // namespace

ThreadQueue& CurrentQueue() {
  return *CurrentQueueShared();
}

std::shared_ptr<ThreadQueue> CurrentQueueShared() {
  if (!t_queue) t_queue = std::make_shared<ThreadQueue>();
  return t_queue;
}

// Runs the window procedure directly on the calling thread, past the queue. A window without a
// procedure gets the default handling, and an unknown one gives 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* target = Find(window);
  if (target == nullptr) return 0;
  WNDPROC proc = target->proc;
  return proc ? proc(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

// Without a window the message goes to the calling thread's own queue. The waiting thread is woken
// after the lock is released, so it need not block on it again.
bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::string chars) {
  std::shared_ptr<ThreadQueue> queue = window ? QueueOf(window) : CurrentQueueShared();
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  {
    std::lock_guard guard(queue->lock);
    queue->posted.push_back(QueuedMessage{MakeMessage(window, message, wParam, lParam), std::move(chars)});
  }
  queue->arrived.notify_all();
  return true;
}

// Files the characters under a fresh id and writes that id into the message. Ids are counted up
// before use, so the first is 1 and 0 is left to mean no characters.
void RememberChars(MSG& msg, std::string chars) {
  msg.lPrivate = 0;
  if (chars.empty()) return;
  msg.lPrivate = ++t_nextCharsId;
  t_chars.emplace_back(msg.lPrivate, std::move(chars));
  if (t_chars.size() > kRememberedChars) t_chars.pop_front();
}

// Hands the characters out once: a second translation of the same message finds nothing.
std::string TakeChars(const MSG& msg) {
  for (auto it = t_chars.begin(); it != t_chars.end(); ++it) {
    if (it->first != msg.lPrivate || msg.lPrivate == 0) continue;
    std::string chars = std::move(it->second);
    t_chars.erase(it);
    return chars;
  }
  return {};
}

DWORD Now() {
  return timeGetTime();
}

// Empties the calling thread's queue, quit state and remembered characters, but keeps the queue
// object, which other threads may hold.
void ResetThreadState() {
  ThreadQueue& queue = CurrentQueue();
  std::lock_guard guard(queue.lock);
  queue.posted.clear();
  queue.quitPosted = false;
  queue.quitCode = 0;
  t_chars.clear();
  ResetInput();
}

}  // namespace user

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND topLevel : user::TopLevelWindows()) user::Send(topLevel, message, wParam, lParam);
    return TRUE;
  }
  if (user::Require(window) == nullptr) return 0;
  return user::Send(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND topLevel : user::TopLevelWindows()) user::Post(topLevel, message, wParam, lParam);
    return TRUE;
  }
  return user::Post(window, message, wParam, lParam);
}

// Only sets the flag and code; Take builds the WM_QUIT message. A second call before that replaces
// the exit code.
void PostQuitMessage(int exitCode) {
  user::ThreadQueue& queue = user::CurrentQueue();
  {
    std::lock_guard guard(queue.lock);
    queue.quitPosted = true;
    queue.quitCode = exitCode;
  }
  queue.arrived.notify_all();
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  return user::Take(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  // -1 is a filter value and not a window, so it skips the window check.
  if (msg == nullptr || (window != nullptr && window != reinterpret_cast<HWND>(-1) && !IsWindow(window))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  while (!user::Take(msg, window, filterMin, filterMax, true)) {
    if (user::WaitForInput()) continue;
    layer::Log("GetMessageA: the queue is empty and nothing can arrive; ending the loop with code %d",
               layer::kStalledLoopExitCode);
    // The posted quit lets the next Take deliver WM_QUIT if the range admits it, so the program's
    // loop ends instead of hanging.
    PostQuitMessage(layer::kStalledLoopExitCode);
  }
  return msg->message != WM_QUIT;
}

// TRUE means a key message, whether or not it had characters. Key releases pass the first test
// too.
BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool keyUp = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  if (!keyDown && !keyUp) return FALSE;
  std::string chars = user::TakeChars(*msg);
  if (chars.empty()) return TRUE;
  UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  std::shared_ptr<user::ThreadQueue> queue = user::CurrentQueueShared();
  std::lock_guard guard(queue->lock);
  // The characters come next, before any input that followed the key.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    // Pushing to the front in reverse keeps the order: for "AB", B goes in first and A lands
    // before it. The BYTE cast keeps bytes above 0x7F from being sign-extended in wParam.
    MSG charMsg = user::MakeMessage(msg->hwnd, charMessage, static_cast<BYTE>(*it), msg->lParam);
    queue->posted.push_front(user::QueuedMessage{charMsg, {}});
  }
  return TRUE;
}

// Messages without a window, such as WM_QUIT, have no procedure to go to and give 0.
LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  if (user::Require(msg->hwnd) == nullptr) return 0;
  return user::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
