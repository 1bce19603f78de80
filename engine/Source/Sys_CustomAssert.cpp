/*
 * Reports a failed assertion to an observer, the clipboard, the debugger and an Abort/Retry/Ignore
 * box, and turns the box's answer into a return value. _CustomAssert drives it all: it formats one
 * report, then hands it to the outputs that the option bits leave on. Options and observer are
 * process-wide atomics, while the caller's site flag decides whether a place that has already
 * reported stays quiet. The box is reached through functions looked up at run time, so a failure
 * to show it still leaves the other outputs done.
 */
#include "Sys_CustomAssert.h"

#include "Bas_GNStr.h"
#include "Sys_NClipboard.h"

#include <layer/modules.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace qvk {
namespace {

// 0 leaves the clipboard, the debug output and the box all on, as the bits only switch outputs
// off.
std::atomic<uint32_t> g_assertOptions{0};
std::atomic<NAssertObserver> g_assertObserver{nullptr};

constexpr size_t kReportSize = 2048;
constexpr size_t kDebugLineSize = 512;
// MB_DEFBUTTON2 preselects Retry, so a bare Enter makes _CustomAssert return true.
constexpr UINT kBoxStyle =
    MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_DEFBUTTON2 | MB_TASKMODAL | MB_SETFOREGROUND;

// The handler's own texts are source text (UTF-8); the report is shown,
// copied and written in the program's code page.
constexpr const char* kCommentMode = "コメントモード";
constexpr const char* kInternalError = "_CustomAssert 内部エラー";
constexpr const char* kIgnoreTail = "(このAssertを無視すると二度とでません)\r\n\r\n";

typedef int(WINAPI* MessageBoxFn)(HWND, LPCSTR, LPCSTR, UINT);
typedef HWND(WINAPI* GetActiveWindowFn)();
typedef HWND(WINAPI* GetLastActivePopupFn)(HWND);
typedef HWINSTA(WINAPI* GetProcessWindowStationFn)();
typedef BOOL(WINAPI* GetUserObjectInformationFn)(HANDLE, int, LPVOID, DWORD, LPDWORD);

// The box's functions, bound from user32.dll at the first report that shows one.
struct BoxFunctions {
  MessageBoxFn messageBox = nullptr;
  GetActiveWindowFn getActiveWindow = nullptr;
  GetLastActivePopupFn getLastActivePopup = nullptr;
  GetProcessWindowStationFn getProcessWindowStation = nullptr;
  GetUserObjectInformationFn getUserObjectInformation = nullptr;
  bool isNt = false;
  UINT serviceNotification = MB_SERVICE_NOTIFICATION;
};

template <typename F>
F Bind(HMODULE module, const char* name) {
  return layer::ProcAs<F>(GetProcAddress(module, name));
}

BoxFunctions LoadBoxFunctions() {
  BoxFunctions functions;
  HMODULE user32 = LoadLibraryA("user32.dll");
  if (user32 == nullptr) return functions;
  functions.messageBox = Bind<MessageBoxFn>(user32, "MessageBoxA");
  functions.getActiveWindow = Bind<GetActiveWindowFn>(user32, "GetActiveWindow");
  functions.getLastActivePopup = Bind<GetLastActivePopupFn>(user32, "GetLastActivePopup");
  // The top bit is clear on NT systems and the low byte is the major version: 3 selects the NT 3.x
  // value of the service flag, 4 and above keep the default.
  DWORD version = GetVersion();
  functions.isNt = (version & 0x80000000u) == 0;
  if (LOBYTE(version) < 4) functions.serviceNotification = MB_SERVICE_NOTIFICATION_NT3X;
  if (functions.isNt) {
    functions.getProcessWindowStation = Bind<GetProcessWindowStationFn>(user32, "GetProcessWindowStation");
    functions.getUserObjectInformation =
        Bind<GetUserObjectInformationFn>(user32, "GetUserObjectInformationA");
  }
  return functions;
}

const BoxFunctions& BoxFunctionsOnce() {
  // Initialised once even when several threads assert together. user32.dll is not freed here, so
  // the pointers stay usable.
  static const BoxFunctions s_functions = LoadBoxFunctions();
  return s_functions;
}

// Missing functions count as not visible, which sends ShowBox down its service notification
// branch.
bool StationVisible(const BoxFunctions& functions) {
  if (functions.getProcessWindowStation == nullptr || functions.getUserObjectInformation == nullptr)
    return false;
  HWINSTA station = functions.getProcessWindowStation();
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  return station != nullptr &&
         functions.getUserObjectInformation(station, UOI_FLAGS, &flags, sizeof(flags), &needed) &&
         (flags.dwFlags & WSF_VISIBLE);
}

// The box's answer, or 0 when no box could be shown.
int ShowBox(const char* report, const char* caption) {
  const BoxFunctions& functions = BoxFunctionsOnce();
  if (functions.messageBox == nullptr) return 0;
  UINT style = kBoxStyle;
  HWND owner = nullptr;
  if (functions.isNt && !StationVisible(functions)) {
    // A process on an invisible window station, such as a service, has no desktop that the user
    // sees. This flag shows the box on the active desktop and requires a null owner, so owner
    // stays unset here.
    style |= functions.serviceNotification;
  } else if (functions.getActiveWindow != nullptr) {
    owner = functions.getActiveWindow();
    // With the last active popup as owner, the box comes up over an open dialog instead of over
    // its parent.
    if (owner != nullptr && functions.getLastActivePopup != nullptr)
      owner = functions.getLastActivePopup(owner);
  }
  return functions.messageBox(owner, report, caption, style);
}

// A text in the program's code page: source text (UTF-8) is converted, text
// that is not UTF-8 (already in the code page) goes as it stands.
std::string ReportText(const char* text) {
  // A length of -1 counts the terminator, so even an empty text yields 1 and a result of 0 means
  // the text was rejected.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) == 0) return text;
  return NToString(NUtf8ToWString(text));
}

// file must not be null, as it goes straight to %s. The message gets its own line only when
// message and condition are both present. A long report is cut to 2047 bytes plus the terminator.
void FormatReport(char (&report)[kReportSize], const char* message, const char* condition, const char* file,
                  int line, const char* tail) {
  static const std::string s_conditionLabel = ReportText("条件");
  static const std::string s_contentLabel = ReportText("内容");
  const std::string conditionText = ReportText(condition ? condition : kInternalError);
  const std::string tailText = ReportText(tail);
  if (message != nullptr && condition != nullptr) {
    std::snprintf(report, sizeof(report),
                  "Debug assertion Failed!\r\n\r\nFile: %s\r\nLine: %d\r\n\r\n%s: %s\r\n\r\n%s: %s\r\n\r\n%s",
                  file, line, s_conditionLabel.c_str(), conditionText.c_str(), s_contentLabel.c_str(),
                  ReportText(message).c_str(), tailText.c_str());
  } else {
    std::snprintf(report, sizeof(report),
                  "Debug assertion Failed!\r\n\r\nFile: %s\r\nLine: %d\r\n\r\n%s: %s\r\n\r\n%s", file, line,
                  s_conditionLabel.c_str(), conditionText.c_str(), tailText.c_str());
  }
}

}  // namespace

bool NIsAssertBreak() {
  return (g_assertOptions.load(std::memory_order_relaxed) & NASSERT_OPT_NO_MESSAGEBOX) == 0;
}

void NSetAssertOptions(uint32_t bits) {
  g_assertOptions.store(bits, std::memory_order_relaxed);
}

void NSetAssertObserver(NAssertObserver observer) {
  g_assertObserver.store(observer, std::memory_order_relaxed);
}

}  // namespace qvk

// Returns true only for Retry. With a null siteFlag the place reports on every failure.
bool _CustomAssert(int flags, const char* message, const char* condition, const char* file, int line,
                   bool* siteFlag) {
  using namespace qvk;
  // Called before the site flag is tested, so the observer also hears of silenced failures, with
  // condition and file as passed in. The single load keeps the pointer tested and the pointer
  // called the same.
  if (NAssertObserver observer = g_assertObserver.load(std::memory_order_relaxed))
    observer(message, condition, file, line);
  if (siteFlag != nullptr && *siteFlag) return false;
  // The replacement is never null, so FormatReport prints the message even if the caller gave no
  // condition.
  if (flags & 1) condition = kCommentMode;
  if (file == nullptr) file = "";
  char report[kReportSize];
  FormatReport(report, message, condition, file, line, siteFlag ? kIgnoreTail : "");

  uint32_t options = g_assertOptions.load(std::memory_order_relaxed);
  if (!(options & NASSERT_OPT_NO_CLIPBOARD)) NCopyToClipboard(report);
  if (!(options & NASSERT_OPT_NO_DEBUGOUT)) {
    // Gives a line such as "a.cpp(12) : Assert!", a form that Visual Studio's output window can
    // jump from.
    char where[kDebugLineSize];
    std::snprintf(where, sizeof(where), "%s(%d) : Assert!\n", file, line);
    OutputDebugStringA(where);
    OutputDebugStringA(report);
  }
  if (!(options & NASSERT_OPT_NO_MESSAGEBOX)) {
    int answer = ShowBox(report, siteFlag ? "CustomAssert!(IgnoreAlways)" : "CustomAssert!");
    if (answer == IDABORT) ExitProcess(1);
    if (answer == IDRETRY) return true;
  }
  // Reached on Ignore, when no box could be shown and when the box is switched off, so in all
  // three cases a flagged site reports once.
  if (siteFlag != nullptr) *siteFlag = true;
  return false;
}
