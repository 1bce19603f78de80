// The engine's assertion form. A failed check calls _CustomAssert with the
// condition text, the source file and line, and the site's own flag; it breaks
// into the debugger only when the handler answers Retry and breaking is
// allowed. Execution always goes on behind the check (but after Abort).
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

// Option bits of the handler.
constexpr uint32_t NASSERT_OPT_NO_MESSAGEBOX = 1;  // no box; NIsAssertBreak is false
constexpr uint32_t NASSERT_OPT_NO_DEBUGOUT = 2;    // nothing to the debugger output
constexpr uint32_t NASSERT_OPT_NO_CLIPBOARD = 8;   // no copy of the report to the clipboard

// True unless the no-message-box bit is set.
bool NIsAssertBreak();
// Replaces the option bits.
void NSetAssertOptions(uint32_t bits);

// Sees every failed check, whatever the options and the site's flag say;
// test harnesses install one to fail a test on a report it did not expect.
using NAssertObserver = void (*)(const char* message, const char* condition, const char* file, int line);
// Replaces the observer (null: none).
void NSetAssertObserver(NAssertObserver observer);

}  // namespace qvk

// Reports a failed check; true only when the user chose Retry.
// flags bit 0: comment form (the condition text is replaced).
bool _CustomAssert(int flags, const char* message, const char* condition, const char* file, int line,
                   bool* siteFlag);

#define NASSERT_REPORT_(flags, message, text)                                                      \
  do {                                                                                             \
    static bool s_assertSiteFlag = false;                                                          \
    if (_CustomAssert((flags), (message), (text), __FILE__, __LINE__, &s_assertSiteFlag) &&        \
        ::qvk::NIsAssertBreak())                                                                   \
      DebugBreak();                                                                                \
  } while (0)

// Checks a condition; the site reports once and then stays silent.
#define NASSERT(cond)                            \
  do {                                           \
    if (!(cond)) NASSERT_REPORT_(0, nullptr, #cond); \
  } while (0)

// Checks a condition and gives an explanation with the report.
#define NASSERT_MSG(cond, message)                 \
  do {                                             \
    if (!(cond)) NASSERT_REPORT_(0, (message), #cond); \
  } while (0)

// Reports a message that is always a failure: the condition text is !"message".
#define NASSERT_FAIL(message) NASSERT_REPORT_(0, nullptr, "!\"" message "\"")
