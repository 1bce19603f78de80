/*
 * Runs the input method editor (IME) of one window and passes what the user types and composes to
 * registered callbacks. MsgProc is the way in: it sends WM_IME_NOTIFY to OnNotify, composition
 * text to GetComposition and language changes to SetLanguageFont. Attach gives the window a
 * context created here and Detach takes it back, so the calls that work on m_hWnd have no context
 * to act on before Attach. They reach the context through ContextUse and must cope with getting
 * none. Activate, Deactivate and UpdateStatus share m_bActive, m_bOpen and m_bOpenToRestore, which
 * carry the open state across a deactivation.
 */
#include "Win_CWindowsIme.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>

namespace qvk {
namespace {

constexpr uint32_t kContextModeOwnWindows = 2;
// Both are indexes into kLanguages, so reordering that table means changing them too.
constexpr int32_t kLanguageKorean = 3;
constexpr int32_t kLanguageJapanese = 2;

// The composition font and code page of each keyboard language.
struct Language {
  WORD wLangID;
  UINT uCodePage;  // 0: the ANSI code page
  BYTE byCharset;
  const char16_t* pszFont;
};
constexpr Language kLanguages[] = {
    {0, 0, 1, u"Tahoma"},      {1028, 950, 136, u"新細明體"}, {1041, 932, 128, u"ＭＳ Ｐゴシック"},
    {1042, 949, 129, u"굴림"}, {2052, 936, 134, u"新宋体"},
};

// The low word of a keyboard handle is its language ID: 0x04110411 gives 0x0411, which is 1041 and
// so index 2. Entry 0 is the fallback for unlisted languages, hence the search from 1.
int32_t LanguageOf(HKL hKL) {
  const WORD wLangID = LOWORD(reinterpret_cast<uintptr_t>(hKL));
  for (int32_t i = 1; i < static_cast<int32_t>(std::size(kLanguages)); ++i) {
    if (kLanguages[i].wLangID == wLangID) return i;
  }
  return 0;
}

// Holds the window's context for one use.
class ContextUse {
 public:
  // A null window yields a null context without asking the system, so users of Get must test for
  // null.
  explicit ContextUse(HWND hWnd) : m_hWnd(hWnd), m_hIMC(hWnd != nullptr ? ImmGetContext(hWnd) : nullptr) {}
  ~ContextUse() {
    if (m_hIMC != nullptr) ImmReleaseContext(m_hWnd, m_hIMC);
  }
  // A copy would release the same context twice.
  ContextUse(const ContextUse&) = delete;
  ContextUse& operator=(const ContextUse&) = delete;
  HIMC Get() const { return m_hIMC; }

 private:
  HWND m_hWnd;
  HIMC m_hIMC;
};

}  // namespace

CNWindowsIME::CNWindowsIME() {
  // The low bit of GetKeyState is the toggle state of a lock key, not whether it is held down.
  m_byCapsLock = GetKeyState(VK_CAPITAL) & 1;
  m_byKanaLock = GetKeyState(VK_KANA) & 1;
  m_uCodePage = GetACP();
  // The high bit of GetVersion is clear on the Windows NT line; MakeFont then uses the wide API.
  m_bUnicode = (GetVersion() & 0x80000000u) == 0;
}

CNWindowsIME::~CNWindowsIME() {
  if (m_hWnd != nullptr) Detach(m_hWnd);
  if (m_hCandidate != nullptr) {
    // GetCandidateList leaves the block locked between calls, so it is unlocked before it is
    // freed.
    GlobalUnlock(m_hCandidate);
    GlobalFree(m_hCandidate);
  }
  if (m_hFont != nullptr) DeleteObject(m_hFont);
}

// With a name given, hKL is ignored and language, code page and charset stay as they were; without
// one, all of them follow the keyboard layout. The name is kept in wide and narrow form because
// MakeFont picks one of them by m_bUnicode.
void CNWindowsIME::SetLanguageFont(HKL hKL, const char* pszFontName) {
  if (pszFontName != nullptr) {
    NStrCopy(m_szFontName, pszFontName, kFontNameMax);
    if (MultiByteToWideChar(m_uCodePage, 0, m_szFontName, -1, m_wszFontName, kFontNameMax) == 0)
      m_wszFontName[0] = 0;
  } else {
    if (hKL == nullptr) hKL = GetKeyboardLayout(0);
    m_nLanguage = LanguageOf(hKL);
    const Language& language = kLanguages[m_nLanguage];
    m_uCodePage = language.uCodePage != 0 ? language.uCodePage : GetACP();
    m_byCharset = language.byCharset;
    NStrCopyW(m_wszFontName, language.pszFont, kFontNameMax);
    if (WideCharToMultiByte(m_uCodePage, 0, m_wszFontName, -1, m_szFontName, kFontNameMax, nullptr,
                            nullptr) == 0)
      m_szFontName[0] = 0;
    // MsgProc tests these bits to choose its result for WM_IME_COMPOSITION, so they have to follow
    // the layout.
    m_dwProperty = ImmGetProperty(hKL, IGP_PROPERTY);
  }
  if (m_hFont != nullptr) DeleteObject(m_hFont);
  m_hFont = MakeFont(m_wszFontName, m_szFontName);
  if (m_hFont == nullptr) m_hFont = MakeFont(u"Tahoma", "Tahoma");
}

HFONT CNWindowsIME::MakeFont(const char16_t* pszWide, const char* pszNarrow) const {
  constexpr int kWeight = 400;
  constexpr DWORD kQuality = 0;
  constexpr DWORD kPitchAndFamily = 1;  // FIXED_PITCH
  return m_bUnicode ? CreateFontW(m_nFontHeight, 0, 0, 0, kWeight, 0, 0, 0, m_byCharset, 0, 0, kQuality,
                                  kPitchAndFamily, pszWide)
                    : CreateFontA(m_nFontHeight, 0, 0, 0, kWeight, 0, 0, 0, m_byCharset, 0, 0, kQuality,
                                  kPitchAndFamily, pszNarrow);
}

// The font is refreshed even when a window is already attached, but a context is created only if
// there is none. The window's former context goes to m_hOldIMC for Detach to put back.
void CNWindowsIME::Attach(HWND hWnd) {
  SetLanguageFont(GetKeyboardLayout(0), nullptr);
  if (m_hWnd != nullptr) return;
  m_hWnd = hWnd;
  NASSERT(m_hNewIMC == 0);
  m_hNewIMC = ImmCreateContext();
  NASSERT(m_hNewIMC != 0);
  m_hOldIMC = ImmAssociateContext(hWnd, m_hNewIMC);
}

// Puts the former context back and destroys the created one only if the window handed it back or
// no longer exists. After WM_DESTROY has led here, m_hWnd is null and the destructor skips the
// call.
void CNWindowsIME::Detach(HWND hWnd) {
  m_bActive = false;
  if (m_hWnd == nullptr) return;
  if (hWnd == m_hWnd) m_hWnd = nullptr;
  // A window already gone hands nothing back; its context is ours to free.
  const HIMC hHandedBack = ImmAssociateContext(hWnd, m_hOldIMC);
  if (m_hNewIMC != nullptr && (hHandedBack == m_hNewIMC || !IsWindow(hWnd))) {
    ImmDestroyContext(m_hNewIMC);
    m_hNewIMC = nullptr;
  }
  m_hOldIMC = nullptr;
}

void CNWindowsIME::SetContextMode(uint32_t dwMode, bool bReattach) {
  const bool bChanged = dwMode != m_dwContextMode;
  m_dwContextMode = dwMode;
  if (!bReattach || !bChanged || !IsWindow(m_hWnd)) return;
  // Detach clears m_hWnd, so the handle is copied first; Attach then finds no window set and goes
  // on to create a new context.
  const HWND hWnd = m_hWnd;
  Detach(hWnd);
  Attach(hWnd);
}

// Switches the window between the created context and none, keeping m_hNewIMC for the way back.
// The temporary ContextUse ends with its statement, so the context is released before the
// association changes.
void CNWindowsIME::AssociateContext(bool bOn) {
  if (m_hWnd == nullptr || m_hNewIMC == nullptr) return;
  const bool bHas = ContextUse(m_hWnd).Get() != nullptr;
  if (bOn && !bHas) {
    HIMC hIMC = ImmAssociateContext(m_hWnd, m_hNewIMC);
    NASSERT(hIMC == 0);
  } else if (!bOn && bHas) {
    HIMC hIMC = ImmAssociateContext(m_hWnd, nullptr);
    NASSERT(hIMC == m_hNewIMC);
  }
}

bool CNWindowsIME::HasContext() const {
  const ContextUse context(m_hWnd);
  HIMC hIMC = context.Get();
  if (hIMC != nullptr) NASSERT(hIMC == m_hNewIMC);
  return hIMC != nullptr;
}

// Opens or closes the IME as bOpen says or, when bUseGiven is false, as m_bOpenToRestore recorded
// it. Without a context both flags are cleared, so a later restore starts closed.
void CNWindowsIME::Activate(bool bUseGiven, bool bOpen, bool bAssociate) {
  AssociateContext(bAssociate);
  const ContextUse context(m_hWnd);
  if (context.Get() == nullptr) {
    m_bOpen = m_bOpenToRestore = false;
    return;
  }
  m_bActive = true;
  const bool bWanted = bUseGiven ? bOpen : m_bOpenToRestore;
  // Closing an open IME cancels the unfinished composition first, which discards its text instead
  // of committing it.
  if (bUseGiven && !bOpen && m_bOpen) ImmNotifyIME(context.Get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
  ImmSetOpenStatus(context.Get(), bWanted);
  // The state is read back because the IME need not have accepted the request.
  m_bOpen = ImmGetOpenStatus(context.Get()) != FALSE;
}

void CNWindowsIME::Deactivate() {
  {
    const ContextUse context(m_hWnd);
    if (context.Get() != nullptr) {
      // This must precede the closing below: UpdateStatus copies the open state to
      // m_bOpenToRestore only while m_bActive is set, and would otherwise replace the remembered
      // state with closed.
      m_bActive = false;
      m_bOpenToRestore = m_bOpen;
      ImmNotifyIME(context.Get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
      ImmSetOpenStatus(context.Get(), FALSE);
    } else {
      AssociateContext(true);
    }
  }
  m_bOpen = false;
  UpdateStatus(m_hWnd, nullptr);
}

void CNWindowsIME::CancelComposition() {
  const ContextUse context(m_hWnd);
  if (context.Get() != nullptr) ImmNotifyIME(context.Get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
}

bool CNWindowsIME::GetConversionStatus(DWORD* pdwConversion, DWORD* pdwSentence) const {
  const ContextUse context(m_hWnd);
  return context.Get() != nullptr && ImmGetConversionStatus(context.Get(), pdwConversion, pdwSentence);
}

void CNWindowsIME::SetCompositionWindow(COMPOSITIONFORM* pForm) {
  {
    // The inner block releases the context before UpdateStatus acquires it again.
    const ContextUse context(m_hWnd);
    if (context.Get() == nullptr) return;
    ImmSetCompositionWindow(context.Get(), pForm);
  }
  UpdateStatus(m_hWnd, nullptr);
}

// A null hFont selects the font that SetLanguageFont built.
void CNWindowsIME::SetCompositionFont(HFONT hFont) {
  const ContextUse context(m_hWnd);
  LOGFONTA font{};
  if (context.Get() == nullptr || GetObjectA(hFont != nullptr ? hFont : m_hFont, sizeof font, &font) == 0)
    return;
  ImmSetCompositionFontA(context.Get(), &font);
}

// Moves the system caret and the composition window to the same point. bForce adds
// CFS_FORCE_POSITION, which tells the IME to take the point as it is, without adjusting it.
void CNWindowsIME::SetCaretPos(int32_t x, int32_t y, bool bForce) {
  if (ContextUse(m_hWnd).Get() == nullptr) return;
  ::SetCaretPos(x, y);
  COMPOSITIONFORM form{bForce ? DWORD{CFS_FORCE_POSITION | CFS_POINT} : DWORD{CFS_POINT}, POINT{x, y},
                       RECT{}};
  SetCompositionWindow(&form);
}

void CNWindowsIME::SetMark(const char16_t* pszMark) {
  NStrCopy(m_szModeMark, NToString(pszMark).c_str(), kModeMarkMax);
}

void CNWindowsIME::BuildModeMark(bool bOpen) {
  if (!bOpen) {
    SetMark(m_nLanguage == kLanguageJapanese && m_byKanaLock ? u"[ｶﾅ]" : u"[EN]");
    return;
  }
  if (m_nLanguage == kLanguageKorean) {
    if ((m_dwConversion & 3) == IME_CMODE_NATIVE) SetMark(u"[KO]");
    return;
  }
  // Only full-shape modes set a mark from here on. Conversion 0x0B, for example, holds full shape
  // (8), katakana (2) and native (1); its low two bits give 3 and pick the katakana mark.
  if (!(m_dwConversion & IME_CMODE_FULLSHAPE)) return;
  switch (m_dwConversion & 3) {
    case IME_CMODE_ALPHANUMERIC:
      SetMark(u"[全]");
      break;
    case IME_CMODE_NATIVE:
      SetMark(u"[あ]");
      break;
    case IME_CMODE_NATIVE | IME_CMODE_KATAKANA:
      SetMark(u"[ア]");
      break;
    default:
      NASSERT(0);
      SetMark(u"????");
  }
}

// Reads lock keys, open state and conversion mode afresh, rebuilds the mode mark and returns
// whether the IME is open. A window without a context counts as closed, reports conversion 0 and
// keeps its mark.
bool CNWindowsIME::UpdateStatus(HWND hWnd, DWORD* pdwConversion) {
  m_byKanaLock = GetKeyState(VK_KANA) & 1;
  m_byCapsLock = GetKeyState(VK_CAPITAL) & 1;
  const ContextUse context(hWnd);
  if (context.Get() == nullptr) {
    m_bOpen = false;
    if (m_bActive) m_bOpenToRestore = false;
    if (pdwConversion != nullptr) *pdwConversion = 0;
    m_byKanaClosed = m_byKanaLock;
    return false;
  }
  const bool bOpen = ImmGetOpenStatus(context.Get()) != FALSE;
  DWORD dwSentence = 0;
  ImmGetConversionStatus(context.Get(), &m_dwConversion, &dwSentence);
  if (pdwConversion != nullptr) *pdwConversion = m_dwConversion;
  m_bOpen = bOpen;
  if (m_bActive) m_bOpenToRestore = bOpen;
  (bOpen ? m_byKanaOpen : m_byKanaClosed) = m_byKanaLock;
  BuildModeMark(bOpen);
  return bOpen;
}

// The system call returns a byte count or a negative error code; the clamp turns an error into 0,
// so callers can use the result as a length.
LONG CNWindowsIME::ReadString(HIMC hIMC, DWORD dwIndex, void* pBuffer, DWORD dwBytes) const {
  std::memset(pBuffer, 0, dwBytes);
  const LONG nRead = ImmGetCompositionStringW(hIMC, dwIndex, pBuffer, dwBytes);
  return std::clamp<LONG>(nRead, 0, static_cast<LONG>(dwBytes));
}

void CNWindowsIME::GetComposition(HWND hWnd, WPARAM, LPARAM lFlags) {
  const ContextUse context(hWnd);
  HIMC hIMC = context.Get();
  if (hIMC == nullptr) return;
  std::memset(m_wszComposition, 0, sizeof(m_wszComposition));
  // The limit leaves out one unit, so the zeroed buffer stays terminated. The result counts bytes,
  // hence the halving: 6 bytes are 3 units.
  m_nComposition =
      (lFlags & GCS_COMPSTR)
          ? ReadString(hIMC, GCS_COMPSTR, m_wszComposition, (kCompositionMax - 1) * sizeof(char16_t)) / 2
          : 0;
  m_nAttribute = (lFlags & GCS_COMPATTR) ? ReadString(hIMC, GCS_COMPATTR, m_byAttribute, kAttributeMax) : 0;
  m_nClause = (lFlags & GCS_COMPCLAUSE) ? ReadString(hIMC, GCS_COMPCLAUSE, m_byClause, kClauseMax) : 0;
  std::memset(m_wszResult, 0, sizeof(m_wszResult));
  m_nResult = m_nResultClause = 0;
  if (lFlags & GCS_RESULTSTR) {
    if (lFlags & GCS_RESULTCLAUSE)
      m_nResultClause = ReadString(hIMC, GCS_RESULTCLAUSE, m_byResultClause, kClauseMax);
    m_nResult = ReadString(hIMC, GCS_RESULTSTR, m_wszResult, kCompositionMax * sizeof(char16_t)) / 2;
    // Committed text is reported before the composition callback below runs, so a receiver gets
    // the finished part ahead of what is still being composed.
    if (m_nResult > 0 && m_Result.m_pFunc != nullptr)
      m_Result.m_pFunc(m_wszResult, m_nResult, m_Result.m_User);
  }
  if (m_Composition.m_pFunc != nullptr)
    m_Composition.m_pFunc(m_wszComposition, m_nComposition, m_byAttribute, m_nAttribute, m_byClause,
                          m_nClause, m_Composition.m_User);
}

void CNWindowsIME::GetCandidateList(HWND hWnd, bool bOpening) {
  // Wider than the DWORD it is compared with, so that -1 can stand for no earlier selection.
  int64_t nSelection = -1;
  if (!bOpening && m_pCandidate != nullptr && m_nCandidateCount > 0) nSelection = m_pCandidate->dwSelection;
  m_nCandidateCount = 0;
  if (bOpening) ++m_nCandidateOpenings;
  const ContextUse context(hWnd);
  if (context.Get() == nullptr) return;
  const DWORD dwSize = ImmGetCandidateListA(context.Get(), 0, nullptr, 0);
  // The block only grows. If allocation or locking fails, the capacity drops to 0 and the next
  // call tries again.
  if (dwSize > m_dwCandidateCapacity) {
    if (m_hCandidate != nullptr) {
      GlobalUnlock(m_hCandidate);
      GlobalFree(m_hCandidate);
    }
    m_hCandidate = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dwSize);
    m_pCandidate = m_hCandidate != nullptr ? static_cast<CANDIDATELIST*>(GlobalLock(m_hCandidate)) : nullptr;
    m_dwCandidateCapacity = m_pCandidate != nullptr ? dwSize : 0;
  }
  if (m_pCandidate == nullptr || dwSize == 0 ||
      ImmGetCandidateListA(context.Get(), 0, m_pCandidate, m_dwCandidateCapacity) == 0)
    return;
  m_nCandidateCount = static_cast<int32_t>(m_pCandidate->dwCount);
  // A change that leaves the same selection above 0 empties the count: 3 before and 3 now gives 0
  // candidates. The next change then has no earlier selection to compare and keeps its count.
  if (!bOpening && nSelection > 0 && nSelection == m_pCandidate->dwSelection) m_nCandidateCount = 0;
}

void CNWindowsIME::NotifyState(int32_t nEvent) {
  if (m_State.m_pFunc != nullptr) m_State.m_pFunc(nEvent, m_State.m_User);
}

void CNWindowsIME::NotifyUI(int32_t nKind, bool bShown) {
  if (m_UI.m_pFunc != nullptr) m_UI.m_pFunc(nKind, bShown, m_UI.m_User);
}

// In kContextModeOwnWindows, status and candidate window events go to the UI callback and the
// result is false; in other modes these events return true and the callback is not called. The
// candidate list is kept up to date in both cases.
bool CNWindowsIME::OnNotify(HWND hWnd, WPARAM wParam) {
  const bool bOwnWindows = m_dwContextMode == kContextModeOwnWindows;
  switch (wParam) {
    case IMN_CLOSESTATUSWINDOW:
    case IMN_OPENSTATUSWINDOW:
      if (bOwnWindows) NotifyUI(kUIStatus, wParam == IMN_OPENSTATUSWINDOW);
      return !bOwnWindows;
    case IMN_OPENCANDIDATE:
      GetCandidateList(hWnd, true);
      m_bCandidateOpen = true;
      if (bOwnWindows) NotifyUI(kUICandidate, true);
      return !bOwnWindows;
    case IMN_CHANGECANDIDATE:
      GetCandidateList(hWnd, false);
      m_bCandidateOpen = true;
      return !bOwnWindows;
    case IMN_CLOSECANDIDATE:
      m_nCandidateCount = 0;
      m_bCandidateOpen = false;
      if (bOwnWindows) NotifyUI(kUICandidate, false);
      return !bOwnWindows;
    case IMN_SETCONVERSIONMODE:
    case IMN_PRIVATE:
      UpdateStatus(hWnd, nullptr);
      return false;
    case IMN_SETOPENSTATUS:
      NotifyState(UpdateStatus(hWnd, nullptr) ? kStateOpened : kStateClosed);
      return false;
    case IMN_GUIDELINE:
      return !bOwnWindows;
  }
  return false;
}

bool CNWindowsIME::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT*) {
  switch (uMsg) {
    case WM_DESTROY:
      Detach(hWnd);
      return false;
    case WM_INPUTLANGCHANGE:
      // lParam carries the new layout. The code page chosen here also decides how WM_CHAR bytes
      // are converted.
      SetLanguageFont(reinterpret_cast<HKL>(lParam), nullptr);
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // Runs before the key callback, so that the lock keys and open state are current when it is
      // called.
      UpdateStatus(hWnd, nullptr);
      const Callback<KeyFunc>& key = uMsg == WM_KEYDOWN ? m_KeyDown : m_KeyUp;
      if (key.m_pFunc != nullptr) key.m_pFunc(wParam, lParam, key.m_User);
      return false;
    }
    case WM_CHAR:
      // Values up to 0xFF are taken as one byte in the code page of the keyboard language; larger
      // ones are not reported.
      if (wParam <= 0xFF && m_Char.m_pFunc != nullptr) {
        const char byChar = static_cast<char>(wParam);
        char16_t wch = 0;
        MultiByteToWideChar(m_uCodePage, 0, &byChar, 1, &wch, 1);
        m_Char.m_pFunc(wch, static_cast<uint32_t>(lParam & 0x0F), lParam, m_Char.m_User);
      }
      return false;
    case WM_IME_STARTCOMPOSITION:
      m_bComposing = true;
      if (m_State.m_pFunc == nullptr) return true;
      NotifyState(kStateCompositionStart);
      NotifyUI(kUIComposition, true);
      return false;
    case WM_IME_ENDCOMPOSITION:
      m_bComposing = false;
      NotifyState(kStateCompositionEnd);
      NotifyUI(kUIComposition, false);
      return false;
    case WM_IME_COMPOSITION:
      GetComposition(hWnd, wParam, lParam);
      // True needs an IME that converts at the caret and has no special UI. If a state callback is
      // set, the message must also carry result text; without one, any composition message will
      // do.
      return (m_dwProperty & IME_PROP_AT_CARET) && !(m_dwProperty & IME_PROP_SPECIAL_UI) &&
             (m_State.m_pFunc == nullptr || (lParam & GCS_RESULTSTR));
    case WM_IME_SETCONTEXT:
      // wParam is nonzero when the window becomes active, so a deactivation yields false in every
      // mode.
      return wParam != 0 && m_dwContextMode == 0;
    case WM_IME_NOTIFY:
      return OnNotify(hWnd, wParam);
  }
  return false;
}

}  // namespace qvk
