// The input method of the main window for the game's own text fields: an
// input context of its own, opened and closed as fields take and lose the
// focus, the composition and result strings, a mark of the input mode, and
// callbacks that the focused field installs.
#pragma once

#include <imm.h>

#include <cstdint>

namespace qvk {

class CNWindowsIME final {
 public:
  // Events of the state callback.
  enum { kStateCompositionStart = 1, kStateCompositionEnd = 2, kStateOpened = 3, kStateClosed = 4 };
  // Window kinds of the UI callback.
  enum { kUIStatus = 1, kUIComposition = 2, kUICandidate = 3 };
  static constexpr int kCompositionMax = 512;
  static constexpr int kAttributeMax = 512;
  static constexpr int kClauseMax = 2048;
  static constexpr int kModeMarkMax = 24;
  static constexpr int kFontNameMax = 50;

  typedef void (*CharFunc)(char16_t wch, uint32_t dwRepeat, LPARAM lParam, uintptr_t user);
  typedef void (*KeyFunc)(WPARAM wParam, LPARAM lParam, uintptr_t user);
  typedef void (*ResultFunc)(const char16_t* pszResult, int32_t nLength, uintptr_t user);
  typedef void (*CompositionFunc)(const char16_t* pszComp, int32_t nLength, const uint8_t* pbyAttr,
                                  int32_t nAttr, const uint8_t* pbyClause, int32_t nClause, uintptr_t user);
  typedef void (*StateFunc)(int32_t nEvent, uintptr_t user);
  typedef void (*UIFunc)(int32_t nKind, bool bShown, uintptr_t user);

  template <class F>
  struct Callback {
    F m_pFunc = nullptr;
    uintptr_t m_User = 0;
  };

  CNWindowsIME();
  CNWindowsIME(const CNWindowsIME&) = delete;
  CNWindowsIME& operator=(const CNWindowsIME&) = delete;
  // Detaches when still attached; frees the candidate block.
  ~CNWindowsIME();

  // Offered every message of the window before its own handling; true when
  // the window must not handle it further.
  virtual bool MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Gives the window a context of its own.
  void Attach(HWND hWnd);
  // Gives the window its previous context back.
  void Detach(HWND hWnd);
  // How the input method's own windows are treated; 2 shows them through the UI callback.
  void SetContextMode(uint32_t dwMode, bool bReattach);
  // The composition font: its name from the keyboard layout's language, or
  // the name given; "Tahoma" when no font of that name can be made.
  void SetLanguageFont(HKL hKL, const char* pszFontName);
  void AssociateContext(bool bOn);
  bool HasContext() const;
  // A text field takes the input method: open as given or as it was last left.
  void Activate(bool bUseGiven, bool bOpen, bool bAssociate);
  // The text field lets it go: the open state is kept for the next Activate.
  void Deactivate();
  void CancelComposition();
  // The input method composes in the font given, or in the composition font
  // for null.
  void SetCompositionFont(HFONT hFont);
  bool GetConversionStatus(DWORD* pdwConversion, DWORD* pdwSentence) const;
  void SetCompositionWindow(COMPOSITIONFORM* pForm);
  // The system caret and the composition window at a client point (the
  // composition forced there when asked).
  void SetCaretPos(int32_t x, int32_t y, bool bForce);
  // Reads the open state and conversion mode and builds the mode mark.
  bool UpdateStatus(HWND hWnd, DWORD* pdwConversion);
  void GetComposition(HWND hWnd, WPARAM wParam, LPARAM lFlags);
  void GetCandidateList(HWND hWnd, bool bOpening);

  // The input-mode mark (code page 932).
  const char* GetModeMark() const { return m_szModeMark; }
  bool IsOpen() const { return m_bOpen; }
  bool IsComposing() const { return m_bComposing; }
  bool IsActive() const { return m_bActive; }
  DWORD GetConversionMode() const { return m_dwConversion; }
  int32_t GetLanguageIndex() const { return m_nLanguage; }
  UINT GetCodePage() const { return m_uCodePage; }
  const char* GetFontName() const { return m_szFontName; }
  HFONT GetCompositionFont() const { return m_hFont; }
  int32_t GetCandidateCount() const { return m_nCandidateCount; }

  Callback<CharFunc> m_Char;
  Callback<KeyFunc> m_KeyDown;
  Callback<KeyFunc> m_KeyUp;
  Callback<ResultFunc> m_Result;
  Callback<CompositionFunc> m_Composition;
  Callback<StateFunc> m_State;
  Callback<UIFunc> m_UI;

 private:
  bool OnNotify(HWND hWnd, WPARAM wParam);
  void SetMark(const char16_t* pszMark);
  void BuildModeMark(bool bOpen);
  void NotifyState(int32_t nEvent);
  void NotifyUI(int32_t nKind, bool bShown);
  LONG ReadString(HIMC hIMC, DWORD dwIndex, void* pBuffer, DWORD dwBytes) const;
  // A composition font of the height and charset with the face given.
  HFONT MakeFont(const char16_t* pszWide, const char* pszNarrow) const;

  uint8_t m_byCapsLock = 0;
  uint8_t m_byKanaLock = 0;
  uint8_t m_byKanaClosed = 0;
  uint8_t m_byKanaOpen = 0;
  DWORD m_dwConversion = 0;
  char m_szModeMark[kModeMarkMax] = {};
  int32_t m_nLanguage = 0;
  BYTE m_byCharset = 0;
  UINT m_uCodePage = 0;
  HFONT m_hFont = nullptr;
  int32_t m_nFontHeight = 16;
  char16_t m_wszFontName[kFontNameMax] = {};
  char m_szFontName[kFontNameMax] = {};
  DWORD m_dwProperty = 0;
  bool m_bComposing = false;
  bool m_bActive = false;
  bool m_bUnicode = false;
  HGLOBAL m_hCandidate = nullptr;
  DWORD m_dwCandidateCapacity = 0;
  CANDIDATELIST* m_pCandidate = nullptr;
  int32_t m_nCandidateCount = 0;
  int32_t m_nCandidateOpenings = 0;
  char16_t m_wszComposition[kCompositionMax + 1] = {};
  int32_t m_nComposition = 0;
  uint8_t m_byAttribute[kAttributeMax] = {};
  int32_t m_nAttribute = 0;
  uint8_t m_byClause[kClauseMax] = {};
  int32_t m_nClause = 0;
  char16_t m_wszResult[kCompositionMax + 1] = {};
  int32_t m_nResult = 0;
  uint8_t m_byResultClause[kClauseMax] = {};
  int32_t m_nResultClause = 0;
  HWND m_hWnd = nullptr;
  HIMC m_hOldIMC = nullptr;
  HIMC m_hNewIMC = nullptr;
  bool m_bOpen = false;
  bool m_bOpenToRestore = false;
  bool m_bCandidateOpen = false;
  uint32_t m_dwContextMode = 0;
};

}  // namespace qvk
