/*
 * Owns the numbered chat windows, the broadcast strip and the data they share: the line history,
 * the whisper names and the typed lines. AddLine gives a new line only to windows visible at that
 * moment but records it in the history, from which ShowWindow refills a window before showing it.
 * Locking docks the windows and leaves just the current one on screen; unlocking restores their
 * saved places. Typed lines sit in a ring that RecallTyped walks with an index held by the caller.
 */
#include "CGWChatWndManager.h"

#include <algorithm>

#include "CGWBroadCastMsgFrame.h"
#include "CGWChat.h"
#include "CGWMenu.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CNameHistory.h"
#include "Chat/CChatDataCl.h"

#include <win32.h>

namespace {

constexpr int kX = 416, kY = 500, kW = 384, kH = 100;
constexpr uint32_t kStyle = GWS_OVERLAPPED | GWS_SIZEEDGE;
constexpr uint32_t kLockedStyle = GWS_MOVELOCK;
constexpr uint32_t kMenuChecked = 0x8, kMenuDisabled = 0x20;
constexpr uint32_t kTrackFlags = 5;
constexpr int kShowActivate = 0x101;

// A copy of one name history with a reading position, so that two histories can be merged without
// changing them. Collect doesn't sort; the merge relies on ForEach giving the newest name first.
struct t_NameCursor {
  std::vector<std::pair<std::u16string, uint32_t>> names;
  size_t at = 0;
  bool Done() const { return at >= names.size(); }
};

t_NameCursor Collect(const CNameHistory& history) {
  t_NameCursor cursor;
  history.ForEach([&](const std::u16string& name, uint32_t dwTime) { cursor.names.emplace_back(name, dwTime); });
  return cursor;
}

}  // namespace

CGWChatWndManager::CGWChatWndManager() = default;

CGWChatWndManager::~CGWChatWndManager() {
  DestroyWindows();
}

// On failure the windows finished so far stay in m_Windows until DestroyWindows, while the one
// that failed is freed with its local pointer.
bool CGWChatWndManager::CreateWindows(CGWUISystem* pUI) {
  for (int n = 1; n <= kWindows; ++n) {
    auto pWnd = std::make_unique<CGWChat>(this);
    // Only window 1 starts visible.
    const uint32_t dwStyle = n == 1 ? kStyle | GWS_VISIBLE : kStyle;
    // The window id doubles as the control id, under which its place is saved.
    const uint32_t dwId = kFirstWindowId + static_cast<uint32_t>(n) - 1;
    if (!pWnd->Create(pUI, u"全体", kX, kY, kW, kH, dwStyle, 0, nullptr, nullptr, dwId, 0, dwId))
      return false;
    pWnd->EnableUpdate(true);
    pWnd->SetChatWindowNumber(n);
    pWnd->SetMode(CGWChat::kModeSay);
    pWnd->SaveRect();
    pWnd->SetCompletion(m_pCompletion);
    m_Windows[n] = std::move(pWnd);
  }
  // Without the face skin the portraits lack their name plates.
  m_FaceChat.LoadSkin();
  if (!m_Strip.Create(pUI, nullptr, kStripX, kStripY, kStripW, kStripH, kStripStyle, 0, nullptr, nullptr, 0, 0, 0))
    return false;
  m_Strip.EnableUpdate(true);
  return true;
}

void CGWChatWndManager::SetCompletion(const qvk::TNref_ptr<qvk::CNTextComplement>& completion) {
  // Kept as well as handed out, so windows created later receive it in CreateWindows.
  m_pCompletion = completion;
  for (auto& [n, pWnd] : m_Windows) pWnd->SetCompletion(completion);
}

// Destroys each created window before its object is freed by clear(). The typed lines are not
// touched and can still be recalled afterwards.
void CGWChatWndManager::DestroyWindows() {
  for (auto& [n, pWnd] : m_Windows)
    if (CGWBase::IsCreated(pWnd.get())) pWnd->DestroyWindow();
  m_Windows.clear();
  if (m_Strip.IsCreated()) m_Strip.DestroyWindow();
  m_History.clear();
  m_FaceChat.Clear();
}

void CGWChatWndManager::AddLine(uint32_t dwChatType, uint32_t /*dwTypeMask*/, uint32_t dwFlags,
                                const char16_t* pszText, uint32_t dwColor) {
  const char16_t* pszLine = pszText ? pszText : u"";
  for (int n = 1; n <= kWindows; ++n)
    if (IsWindowVisible(n)) GetWindow(n)->AddLine(dwChatType, dwColor, pszLine, dwFlags);
  // The strip shows broadcasts whichever chat windows are visible.
  if (dwChatType == kBroadcastType) m_Strip.ShowLine(pszLine);
  // Dropping the oldest line before adding keeps the history at kHistoryMax lines or fewer.
  if (m_History.size() >= kHistoryMax) m_History.pop_front();
  m_History.push_back({dwChatType, dwColor, pszLine, dwFlags});
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pChatData != nullptr)
    RebuildWhisperNames(pContext->m_pChatData->GetWhisperPartners(), pContext->m_pChatData->GetWhisperTargets());
}

// Merges both histories, newest first, into one list without repeats. Partners A at 500 and B at
// 300 with target b at 400 give A, b: the later B differs only in case and is skipped.
void CGWChatWndManager::RebuildWhisperNames(const CNameHistory& partners, const CNameHistory& targets) {
  m_Whisper.clear();
  t_NameCursor a = Collect(partners), b = Collect(targets);
  // Steps count names taken, repeats included, so the list may end up shorter than kWhisperMax.
  // The signed difference handles the wrap: 10 minus 0xFFFFFFF0 is 26, so the time just after the
  // wrap is the newer. This holds for times less than 2^31 ms apart, about 24 days.
  for (size_t step = 0; step < kWhisperMax && !(a.Done() && b.Done()); ++step) {
    // The newer head; the partner's on a tie. Times are milliseconds that wrap.
    const bool bTakeA = b.Done() || (!a.Done() && static_cast<int32_t>(a.names[a.at].second -
                                                                        b.names[b.at].second) >= 0);
    t_NameCursor& from = bTakeA ? a : b;
    // The cursor moves on even if the name is then skipped, or the next step would meet the same
    // name again.
    const std::u16string& name = from.names[from.at++].first;
    const bool bKnown = std::any_of(m_Whisper.begin(), m_Whisper.end(), [&](const std::u16string& held) {
      return _wcsicmp(held.c_str(), name.c_str()) == 0;
    });
    if (!bKnown) m_Whisper.push_back(name);
  }
}

// The pointer is good only until the next RebuildWhisperNames, which AddLine may trigger with any
// new line.
const char16_t* CGWChatWndManager::GetWhisperName(size_t i) const {
  return i < m_Whisper.size() ? m_Whisper[i].c_str() : nullptr;
}

// Null when the UI's active window is not one of the chat windows. GetCurrentWindow instead goes
// by number and visibility.
CGWChat* CGWChatWndManager::GetActiveWindow() const {
  for (const auto& [n, pWnd] : m_Windows)
    if (CGWBase::IsCreated(pWnd.get()) && pWnd->GetUISystem() != nullptr &&
        pWnd->GetUISystem()->GetActiveWindow() == pWnd.get())
      return pWnd.get();
  return nullptr;
}

void CGWChatWndManager::SetLocked(bool bLocked) {
  // Unlocking puts back what locking saved: only a lock can be undone.
  if (bLocked == m_bLocked) return;
  m_bLocked = bLocked;
  // Picked before the last loop hides windows, because GetCurrentWindow judges by visibility.
  CGWChat* pCurrent = GetCurrentWindow();
  for (const auto& [n, pWnd] : m_Windows) {
    if (!CGWBase::IsCreated(pWnd.get())) continue;
    if (bLocked) {
      pWnd->SetStyle(pWnd->GetStyle() | kLockedStyle);
      // Saved before docking; the other way round, RestoreRect would bring back the docked place.
      pWnd->SaveRect();
      pWnd->Dock();
    } else {
      pWnd->SetStyle(pWnd->GetStyle() & ~kLockedStyle);
      pWnd->RestoreRect();
      if (IsWindowVisible(n)) RefillWindow(n);
    }
  }
  if (!bLocked) return;
  for (const auto& [n, pWnd] : m_Windows)
    if (CGWBase::IsCreated(pWnd.get())) pWnd->ShowWindow(pWnd.get() == pCurrent ? kShowActivate : 0);
}

void CGWChatWndManager::RedockWindows() {
  for (const auto& [n, pWnd] : m_Windows)
    if (CGWBase::IsCreated(pWnd.get())) pWnd->Dock();
}

void CGWChatWndManager::RefreshWindows() {
  // Unlocked windows keep the places they have; only docked ones need placing again.
  if (m_bLocked) RedockWindows();
}

void CGWChatWndManager::FillWindowMenu(CGWMenu& menu, uint32_t dwBase) const {
  // The last visible window is shown checked and disabled, matching ShowWindow, which won't hide
  // it.
  const bool bAlone = CountVisible() <= 1;
  for (const auto& [n, pWnd] : m_Windows) {
    if (!CGWBase::IsCreated(pWnd.get())) continue;
    const bool bVisible = IsWindowVisible(n);
    const uint32_t dwFlags = bVisible ? (bAlone ? kMenuChecked | kMenuDisabled : kMenuChecked) : 0;
    // The number is made from a single character, so this works for windows 1 to 9.
    const std::u16string text = u"チャットウィンドウ" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    menu.AppendItem(dwFlags, static_cast<uint32_t>(n) + dwBase, text.c_str(), 0, 0, nullptr);
  }
}

void CGWChatWndManager::TrackWindowMenu(CGWChat* pWnd, int x, int y, uint32_t dwBase) {
  CGWUISystem* pUI = pWnd != nullptr ? pWnd->GetUISystem() : nullptr;
  CGWMenu menu;
  if (pUI == nullptr || !menu.Create(pUI)) return;
  FillWindowMenu(menu, dwBase);

  if (CGWPopupMenu* pPopup = pUI->CreateContextPopup()) pUI->TrackPopupMenu(pPopup, &menu, kTrackFlags, x, y, 0, pWnd);
}

void CGWChatWndManager::RefillWindow(int nNumber) {
  CGWChat* pWnd = GetWindow(nNumber);
  if (pWnd == nullptr) return;
  // Cleared first, since the history also holds lines the window has already shown.
  pWnd->ClearLines();
  for (const t_Line& line : m_History) pWnd->AddLine(line.dwChatType, line.dwColor, line.strText.c_str(), line.dwFlags);
}

void CGWChatWndManager::ShowWindow(int nNumber, bool bToggle, bool bShow) {
  CGWChat* pWnd = GetWindow(nNumber);
  if (!CGWBase::IsCreated(pWnd)) return;
  const bool bVisible = IsWindowVisible(nNumber);
  // With bToggle set, bShow is ignored.
  const bool bWanted = bToggle ? !bVisible : bShow;
  if (bWanted) {
    // A hidden window has missed the lines added meanwhile, so it is refilled before it appears.
    RefillWindow(nNumber);
    // Hiding needs two visible windows: with 1 and 3 open either may go, but a request to hide the
    // one left is ignored.
    pWnd->ShowWindow(1);
  } else if (bVisible && CountVisible() >= 2) {
    pWnd->ShowWindow(0);
  }
}

int CGWChatWndManager::CountVisible() const {
  int nCount = 0;
  for (int n = 1; n <= kWindows; ++n) nCount += IsWindowVisible(n) ? 1 : 0;
  return nCount;
}

bool CGWChatWndManager::IsWindowVisible(int nNumber) const {
  const CGWChat* pWnd = GetWindow(nNumber);
  return CGWBase::IsCreated(pWnd) && (pWnd->GetStyle() & GWS_VISIBLE) != 0;
}

CGWChat* CGWChatWndManager::GetWindow(int nNumber) const {
  const auto it = m_Windows.find(nNumber);
  return it != m_Windows.end() ? it->second.get() : nullptr;
}

// Falls back to the lowest-numbered visible window without changing m_nCurrent, so the chosen
// window is current again once it is visible.
CGWChat* CGWChatWndManager::GetCurrentWindow() const {
  if (IsWindowVisible(m_nCurrent)) return GetWindow(m_nCurrent);
  for (int n = 1; n <= kWindows; ++n)
    if (IsWindowVisible(n)) return GetWindow(n);
  return nullptr;
}

void CGWChatWndManager::SetCurrent(CGWChat* pWnd) {
  if (pWnd != nullptr) {
    m_nCurrent = pWnd->GetChatWindowNumber();
    return;
  }
  // Given null, takes the first visible window; if there is none, the old number stays.
  for (int n = 1; n <= kWindows; ++n)
    if (IsWindowVisible(n)) {
      m_nCurrent = n;
      return;
    }
}

// Index 0 is the newest line. In a full ring of 4 whose oldest line is in slot 1, it gives (1 + 4
// - 1 - 0) % 4 = slot 0.
const char16_t* CGWChatWndManager::GetTypedLine(size_t i) const {
  if (i >= m_uTypedCount) return nullptr;
  return m_Typed[(m_uTypedOldest + m_uTypedCount - 1 - i) % kTypedMax].c_str();
}

void CGWChatWndManager::AddTypedLine(const char16_t* pszText) {
  if (pszText == nullptr) return;
  // A full ring gives up its oldest line, and the new one takes that slot. With 4 slots and the
  // oldest in 1, the start moves to 2, the count drops to 3, and (2 + 3) % 4 is slot 1 again.
  if (m_uTypedCount == kTypedMax) {
    m_uTypedOldest = (m_uTypedOldest + 1) % kTypedMax;
    --m_uTypedCount;
  }
  m_Typed[(m_uTypedOldest + m_uTypedCount) % kTypedMax] = pszText;
  ++m_uTypedCount;
}

void CGWChatWndManager::RememberTyped(const std::u16string& line) {
  if (line.empty()) return;
  const char16_t* pszNewest = GetTypedLine(0);
  // Only the newest line is compared: the same line sent twice running is kept once, but one
  // repeated after another line is stored again.
  if (pszNewest == nullptr || line != pszNewest) AddTypedLine(line.c_str());
}

std::u16string CGWChatWndManager::RecallTyped(int* pIndex, int nStep) const {
  // The count is made signed so that an empty ring gives a top index of -1, not a huge number.
  // With 3 lines, -1 plus 1 gives 0, the newest; 2 plus 1 stays at 2, the oldest; 0 minus 1 gives
  // -1 and an empty line. pIndex must not be null.
  const int nCount = static_cast<int>(GetTypedCount());
  *pIndex = std::min(*pIndex + nStep, nCount - 1);
  if (*pIndex < 0) {
    *pIndex = -1;
    return u"";
  }
  const char16_t* pszLine = GetTypedLine(static_cast<size_t>(*pIndex));
  return pszLine != nullptr ? pszLine : u"";
}
