/*
 * Answers the debug output, version and process exit calls. Both OutputDebugString forms convert
 * to UTF-8 and meet in Emit, which under one lock keeps the text for TakeDebugOutput, writes it to
 * stderr for an attached debugger, or drops it.
 */
#include "CodePage.h"
#include "Debugger.h"

#include <win32/kernel.h>

#include <layer/debug_output.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr DWORD kMajor = 5;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 2600;

struct DebugOutput {
  std::mutex lock;
  bool capture = false;
  std::string kept;
};

DebugOutput& Output() {
  // Never freed, so threads still running during shutdown can write to it.
  static DebugOutput* output = new DebugOutput;
  return *output;
}

void Emit(const std::string& utf8) {
  DebugOutput& output = Output();
  std::lock_guard guard(output.lock);
  // Without a debugger Windows shows the text nowhere; a debugger here reads stderr.
  if (output.capture) {
    output.kept += utf8;
  } else if (kernel::DebuggerAttached()) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  }
}

}  // namespace

namespace layer {

void CaptureDebugOutput(bool on) {
  DebugOutput& output = Output();
  std::lock_guard guard(output.lock);
  output.capture = on;
}

std::string TakeDebugOutput() {
  DebugOutput& output = Output();
  std::lock_guard guard(output.lock);
  // Returns the kept text and empties it in one locked step; capturing stays on or off as it was.
  return std::exchange(output.kept, {});
}

}  // namespace layer

void OutputDebugStringA(LPCSTR text) {
  if (text != nullptr) Emit(kernel::Utf16ToUtf8(kernel::Cp932ToUtf16(text)));
}

void OutputDebugStringW(LPCWSTR text) {
  if (text != nullptr) Emit(kernel::Utf16ToUtf8(text));
}

DWORD GetVersion() {
  // Major version in the low byte, minor in the next, build in the high word: 5, 1 and 2600 give
  // 0x0A280105. The clear top bit marks the NT family.
  return kMajor | (kMinor << 8) | (kBuild << 16);
}

BOOL GetVersionExA(LPOSVERSIONINFOA versionInfo) {
  if (versionInfo == nullptr || versionInfo->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  versionInfo->dwMajorVersion = kMajor;
  versionInfo->dwMinorVersion = kMinor;
  versionInfo->dwBuildNumber = kBuild;
  versionInfo->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(versionInfo->szCSDVersion, 0, sizeof versionInfo->szCSDVersion);
  std::strcpy(versionInfo->szCSDVersion, "Service Pack 3");
  return TRUE;
}

void ExitProcess(UINT exitCode) {
  // _exit runs no atexit handlers or static destructors and flushes no streams, so buffered output
  // is written first.
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}
