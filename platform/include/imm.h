// The input method (IMM32): input contexts, open state, conversion mode,
// composition and result strings, and the WM_IME_* messages, fed by the
// host's text editing (an input method such as IBus or Fcitx under SDL,
// scripted compositions on the headless host).
//
// What differs from Windows:
// - The input method itself runs outside the program: the layer only sees
//   its composition and result. A composition that arrives while the
//   window's context is closed opens the context (IMN_SETOPENSTATUS), since
//   the user switched the input method on.
// - There are no candidate lists: ImmGetCandidateListA always answers 0 and
//   IMN_OPENCANDIDATE is never sent.
// - The conversion mode is a stored value (hiragana, full shape, roman at
//   first); the input method does not report its own.
// - GetKeyboardLayout reports the Japanese layout (0x04110411) and
//   ImmGetProperty answers IME_PROP_AT_CARET | IME_PROP_UNICODE for
//   IGP_PROPERTY and 0 for the other indexes.
// - ImmSetCompositionWindow tells the host where to show the composition
//   (CFS_POINT and CFS_FORCE_POSITION; CFS_RECT uses the rectangle's corner).
// - ImmSetCompositionFontA keeps the font in the context, where
//   ImmGetCompositionFontA reads it back; the desktop's input method draws
//   its composition with its own font. Get fails until a font was set.
//
// Messages: a composition sends WM_IME_STARTCOMPOSITION once, then
// WM_IME_COMPOSITION (GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE |
// GCS_CURSORPOS) at each change; its result sends WM_IME_COMPOSITION
// (GCS_RESULTSTR | GCS_RESULTCLAUSE) and WM_IME_ENDCOMPOSITION. They are
// sent to the focus window as the host reports the text. A window without a
// context gets the result as WM_CHAR bytes (code page 932) instead.
// DefWindowProcA turns an unhandled result into WM_IME_CHAR and WM_IME_CHAR
// into WM_CHAR.
#pragma once

#include <win32.h>

#define WM_IME_CHAR 0x0286

#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000

#define ATTR_INPUT 0x00
#define ATTR_TARGET_CONVERTED 0x01

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

#define IMN_CLOSESTATUSWINDOW 0x0001
#define IMN_OPENSTATUSWINDOW 0x0002
#define IMN_CHANGECANDIDATE 0x0003
#define IMN_CLOSECANDIDATE 0x0004
#define IMN_OPENCANDIDATE 0x0005
#define IMN_SETCONVERSIONMODE 0x0006
#define IMN_SETSENTENCEMODE 0x0007
#define IMN_SETOPENSTATUS 0x0008
#define IMN_GUIDELINE 0x000D
#define IMN_PRIVATE 0x000E

#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_CMODE_ROMAN 0x0010
#define IME_SMODE_PHRASEPREDICT 0x0008

#define IGP_PROPERTY 0x00000004
#define IME_PROP_AT_CARET 0x00010000
#define IME_PROP_SPECIAL_UI 0x00020000
#define IME_PROP_UNICODE 0x00080000

#define NI_COMPOSITIONSTR 0x0015
#define CPS_COMPLETE 0x0001
#define CPS_CANCEL 0x0004

#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

typedef struct tagCOMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
} COMPOSITIONFORM, *LPCOMPOSITIONFORM;

typedef struct tagCANDIDATELIST {
  DWORD dwSize;
  DWORD dwStyle;
  DWORD dwCount;
  DWORD dwSelection;
  DWORD dwPageStart;
  DWORD dwPageSize;
  DWORD dwOffset[1];
} CANDIDATELIST, *LPCANDIDATELIST;

HKL GetKeyboardLayout(DWORD threadId);

HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC context);
// Gives the window the context (null: none) and answers the one it had;
// a window starts with the thread's default context.
HIMC ImmAssociateContext(HWND window, HIMC context);
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
// Sends IMN_SETOPENSTATUS to the focus window when it uses the context and
// the state changes; closing drops a composition in progress.
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetConversionStatus(HIMC context, LPDWORD conversion, LPDWORD sentence);
// Sends IMN_SETCONVERSIONMODE to the focus window when it uses the context.
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);
DWORD ImmGetProperty(HKL layout, DWORD index);
// NI_COMPOSITIONSTR with CPS_CANCEL (drop) or CPS_COMPLETE (take the
// composition as the result); other actions answer FALSE.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// Byte counts; a null buffer or a length of 0 asks for the size.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferLength);
// Always 0: there are no candidate lists.
DWORD ImmGetCandidateListA(HIMC context, DWORD index, LPCANDIDATELIST list, DWORD bufferLength);
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmSetCompositionFontA(HIMC context, LPLOGFONTA font);
BOOL ImmGetCompositionFontA(HIMC context, LPLOGFONTA font);
