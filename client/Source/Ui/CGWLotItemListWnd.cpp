/*
 * Owns one child window per lottery and shows up to five of them, chosen by the scroll position.
 * AddRow, RemoveRow and RemoveAll call Layout after changing the map, which recomputes the scroll
 * range and places the windows, so bar and rows stay in step. A row reports clicks and choices
 * through OnCommand, which selects it and tells the owner.
 */
#include "CGWLotItemListWnd.h"

#include "CGWUISystem.h"

#include <algorithm>

namespace {

constexpr int kVertical = 1;
constexpr uint32_t kScrolled = 7;
constexpr uint32_t kRowStyle = 0x100024;

}  // namespace

int CGWLotItemListWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_dwSelected = 0;
  SetScrollRange(kVertical, 0, 10);
  SetScrollPos(kVertical, 0);
  SetScrollPage(kVertical, 4);
  ShowScrollBar(kVertical, false);
  return GW_RESULT_HANDLED;
}

bool CGWLotItemListWnd::AddRow(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon) {
  if (m_Rows.count(dwNumber) != 0) return false;
  RECT client;
  GetClientRect(&client);
  auto pRow = std::make_unique<CGWLotItemWnd>();
  // Created before it enters the map, so a failed Create leaves the list as it was.
  if (!pRow->Create(GetUISystem(), nullptr, 0, 0, client.right - client.left, CGWLotItemWnd::kHeight,
                    kRowStyle, 0, this, this, dwNumber, 0, 0))
    return false;
  pRow->Init(dwNumber, itemName, dwIcon);
  m_Rows.emplace(dwNumber, std::move(pRow));
  Layout();
  return true;
}

void CGWLotItemListWnd::RemoveRow(uint32_t dwNumber) {
  auto it = m_Rows.find(dwNumber);
  if (it == m_Rows.end()) return;
  if (m_dwSelected == dwNumber) m_dwSelected = 0;
  if (it->second->IsCreated()) it->second->DestroyWindow();
  m_Rows.erase(it);
  Layout();
}

void CGWLotItemListWnd::RemoveAll() {
  for (auto& [dwNumber, pRow] : m_Rows)
    if (pRow->IsCreated()) pRow->DestroyWindow();
  m_Rows.clear();
  m_dwSelected = 0;
  Layout();
}

CGWLotItemWnd* CGWLotItemListWnd::Row(uint32_t dwNumber) const {
  auto it = m_Rows.find(dwNumber);
  return it != m_Rows.end() ? it->second.get() : nullptr;
}

void CGWLotItemListWnd::Layout() {
  const int n = static_cast<int>(m_Rows.size());
  SetScrollRange(kVertical, 0, std::max(0, n - kShownRows));
  ShowScrollBar(kVertical, n > kShownRows);
  // Clamped because the position may lie past the end once rows are removed: with 8 rows and
  // position 3, rows 3 to 7 show; with 6 rows left, first becomes 1.
  const int first = std::clamp(GetScrollPos(kVertical), 0, std::max(0, n - kShownRows));
  RECT client;
  GetClientRect(&client);
  int index = 0, y = 0;
  for (auto& [dwNumber, pRow] : m_Rows) {
    const bool bShown = index >= first && index < first + kShownRows;
    if (bShown) {
      pRow->SetWindowPos(0, y, client.right - client.left, CGWLotItemWnd::kHeight, 0);
      y += CGWLotItemWnd::kHeight;
    }
    pRow->ShowWindow(bShown ? GW_SW_NORMAL : GW_SW_HIDE);
    ++index;
  }
}

void CGWLotItemListWnd::Select(uint32_t dwNumber) {
  // The old mark is cleared first, so selecting the same row again leaves it marked. m_dwSelected
  // is set before the notification because the owner's handler reads GetSelected.
  if (CGWLotItemWnd* pOld = Row(m_dwSelected)) pOld->SetSelected(false);
  if (CGWLotItemWnd* pNew = Row(dwNumber)) pNew->SetSelected(true);
  m_dwSelected = dwNumber;
  PostNotify(GetOwner(), kSelectionChanged, dwNumber, 0, 0, this);
}

int CGWLotItemListWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == kScrolled) {
    Layout();
  } else if (code == CGWLotItemWnd::kClicked || code == CGWLotItemWnd::kChosen) {
    GetUISystem()->PlayUISound4();
    Select(static_cast<uint32_t>(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
