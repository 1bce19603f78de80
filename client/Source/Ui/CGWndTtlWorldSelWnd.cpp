/*
 * Shows the progress and the results of the status query as rows of a two-column list, and turns
 * the chosen row back into a name and an address. OnUpdate rebuilds the list when the query has
 * raised its update flag; once the query is finished, FillWorlds copies the results and gives each
 * row its world's index plus one as row data. WorldOfRow resolves that data for selecting, drawing
 * and OK, so the rows and m_Worlds must change together. OK and back report through title
 * requests, while the name and address stay here to be fetched.
 */
#include "CGWndTtlWorldSelWnd.h"

#include "CGWHeaderCellInfo.h"
#include "CGWHeaderColumn.h"

#include "../CServerStatusQuery.h"
#include "../MsgText.h"

#include <Bas_GNStr.h>
#include <win32.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kCtrlStyle = GWS_CHILD | GWS_VISIBLE;
constexpr size_t kNameCut = 255;

std::u16string WorldName(const t_RqServerWork& world) {
  // The name field may be filled to its last byte without a terminator, so the copy has one zero
  // byte more.
  char name[sizeof world.m_abyName + 1] = {};
  std::memcpy(name, world.m_abyName, sizeof world.m_abyName);
  std::u16string wide = qvk::NToWString(name);
  // Cutting comes before trimming, so blanks that end up last because of the cut are removed too.
  if (wide.size() > kNameCut) wide.resize(kNameCut);
  while (!wide.empty() && (wide.back() == u' ' || wide.back() == u'\n' || wide.back() == u'\t'))
    wide.pop_back();
  return wide;
}

// The upper bounds are inclusive: a load of 3000 gives 6200, 3001 gives 6201 and 7001 gives 6203.
uint32_t LoadMessage(uint32_t dwLoad) {
  if (dwLoad <= 3000) return 6200;
  if (dwLoad <= 5000) return 6201;
  if (dwLoad <= 7000) return 6202;
  return 6203;
}

}  // namespace

bool CGWndTtlWorldSelWnd::IsUsable(const t_RqServerWork& world) {
  return (world.m_abyFlags[0] & (kFlagNoState | kFlagState1934 | kFlagState1933)) == 0;
}

std::u16string CGWndTtlWorldSelWnd::StateText(const t_RqServerWork& world) {
  const uint8_t flags = world.m_abyFlags[0];
  // The order of the tests ranks the bits: flags of 0x30 give text 1934, and the load value counts
  // when none of the three bits is set.
  if (flags & kFlagNoState) return u"";
  if (flags & kFlagState1934) return GetMsgText(1934);
  if (flags & kFlagState1933) return GetMsgText(1933);
  return GetMsgText(LoadMessage(world.m_dwValue48));
}

int CGWndTtlWorldSelWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  LoadFrameSkin("ui/ttlfrm3.bcv");
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left;
  CGWUISystem* pUI = GetUISystem();
  if (!m_Title.Create(pUI, GetMsgText(1939).c_str(), 0, 0, w, 20, kCtrlStyle, 0, this, nullptr, 0, 0, 0) ||
      !m_List.Create(pUI, nullptr, 2, 24, w - 4, 80, kCtrlStyle, GWHL_EX_SINGLESEL | GWHL_EX_AUTOVSCROLL,
                     this, nullptr, kWorldList, 0, 0))
    return GW_RESULT_FAIL;
  m_Title.SetTextColor(kTtlTextColor);
  m_List.SetBkColor(0xFFFFFFFF);
  CGWHeaderColumn name, state;
  name.m_nWidth = 160;
  name.m_strTitle = GetMsgText(1924);
  state.m_nWidth = 128;
  state.m_strTitle = GetMsgText(1925);
  m_List.InsertColumn(0, name);
  m_List.InsertColumn(1, state);
  if (!CreateTtlButton(m_OkButton, this, kOkButton, 1907, 0, 128, 112, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_BackButton, this, kBackButton, 1908, w - 113, 128, 112, 24, kTtlButtonSkin))
    return GW_RESULT_FAIL;
  // There is no world to choose yet; EnableOkFor turns the button on once a row with an acceptable
  // world is selected.
  m_OkButton.EnableWindow(false);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

void CGWndTtlWorldSelWnd::SetLastWorld(const char* pszAddress, const char* pszName) {
  m_Address.SetString(pszAddress);
  m_strWorldName = pszName != nullptr ? qvk::NToWString(pszName) : u"";
}

const t_RqServerWork* CGWndTtlWorldSelWnd::WorldOfRow(int nRow) const {
  if (nRow < 0 || nRow >= m_List.GetRowCount()) return nullptr;
  // Row data is the index plus one, so 3 means m_Worlds[2] and 0 means no world. Message rows
  // appear while m_Worlds is empty, so the upper bound rejects them as well.
  const uint64_t data = m_List.GetRowData(nRow);
  return data != 0 && data <= m_Worlds.size() ? &m_Worlds[data - 1] : nullptr;
}

void CGWndTtlWorldSelWnd::ShowMessageRow(uint32_t nMsg) {
  m_List.InsertRow(0, GetMsgText(nMsg).c_str());
}

// The caller decides which state bits refuse the row; a row without a world disables OK whatever
// the mask.
void CGWndTtlWorldSelWnd::EnableOkFor(int nRow, uint8_t byRefused) {
  const t_RqServerWork* pWorld = WorldOfRow(nRow);
  m_OkButton.EnableWindow(pWorld != nullptr && (pWorld->m_abyFlags[0] & byRefused) == 0);
}

void CGWndTtlWorldSelWnd::FillWorlds() {
  m_Worlds = m_pQuery->GetResults();
  if (m_Worlds.empty()) {
    ShowMessageRow(1931);
    m_OkButton.EnableWindow(false);
    return;
  }
  // Row 0 stays selected when no name equals the remembered one. The comparison ignores case and
  // uses the cut and trimmed name, the same text TakeSelection later reads from the cell.
  int selected = 0;
  for (size_t i = 0; i < m_Worlds.size(); ++i) {
    const std::u16string name = WorldName(m_Worlds[i]);
    const int row = m_List.InsertRow(m_List.GetRowCount(), name.c_str());
    m_List.SetRowData(row, static_cast<uint32_t>(i + 1), 0);
    if (selected == 0 && !m_strWorldName.empty() && _wcsicmp(name.c_str(), m_strWorldName.c_str()) == 0)
      selected = row;
  }
  m_List.SetCurSel(selected);
  EnableOkFor(selected, kFlagState1934 | kFlagState1933);
}

int CGWndTtlWorldSelWnd::OnUpdate() {
  // Without the flag the rows are left alone, which keeps the player's selection between changes
  // of the query.
  if (m_pQuery == nullptr || m_pQuery->m_byUpdated == 0) return GW_RESULT_HANDLED;
  m_List.DeleteAllRows();
  // The row data indexes this vector, so it is emptied along with the rows.
  m_Worlds.clear();
  switch (m_pQuery->GetState()) {
    case CServerStatusQuery::kConnect:
      ShowMessageRow(1926);
      break;
    case CServerStatusQuery::kSendCount:
      ShowMessageRow(1927);
      break;
    case CServerStatusQuery::kWaitCount:
      ShowMessageRow(m_pQuery->IsRetrying() ? 1928 : 1927);
      break;
    case CServerStatusQuery::kSendWork:
      ShowMessageRow(1929);
      break;
    case CServerStatusQuery::kWaitWork:
      ShowMessageRow(m_pQuery->IsRetrying() ? 1930 : 1929);
      break;
    case CServerStatusQuery::kFinished:
      FillWorlds();
      break;
    default:
      break;
  }
  m_pQuery->m_byUpdated = 0;
  return GW_RESULT_HANDLED;
}

bool CGWndTtlWorldSelWnd::TakeSelection() {
  const t_RqServerWork* pWorld = WorldOfRow(m_List.GetCurSel());
  // The old address goes first, so a message row or an unusable world leaves none behind and the
  // result is false. The remembered name is kept in that case.
  m_Address.SetString(nullptr);
  if (pWorld != nullptr && IsUsable(*pWorld)) {
    const char16_t* name = m_List.GetCellText(m_List.GetCurSel(), 0);
    m_strWorldName = name != nullptr ? name : u"";
    const uint32_t a = pWorld->m_dwAddr;
    if (a != 0) {
      char dotted[32];
      // The lowest byte is printed first: 0x04030201 gives 1, 2, 3, 4 in that order. The longest
      // text has 15 characters and fits the buffer.
      std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF,
                    a >> 24);
      m_Address.SetString(dotted);
    }
  }
  char check[260];
  // Success is judged by reading the stored record back, so a world whose address is 0 also counts
  // as not taken.
  return m_Address.GetString(check, sizeof check) > 0;
}

int CGWndTtlWorldSelWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kOkButton) {
    const bool bTaken = TakeSelection();
    const t_RqServerWork* pWorld = WorldOfRow(m_List.GetCurSel());
    if (bTaken && pWorld != nullptr && IsUsable(*pWorld)) WriteTitleRequest(kTtlReqWorldOk);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kBackButton) {
    WriteTitleRequest(kTtlReqWorldBack);
    return GW_RESULT_HANDLED;
  }
  if (code == GWHLN_SELECT && sender == &m_List) {
    // For this notice a is the row, and a world without a shown state is refused here too.
    EnableOkFor(static_cast<int>(a), kFlagNoState | kFlagState1934 | kFlagState1933);
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  if (code == GWHLN_DRAWCELL && sender == &m_List) {
    auto* pCell = reinterpret_cast<CGWHeaderCellInfo*>(b);
    const t_RqServerWork* pWorld = WorldOfRow(static_cast<int>(a));
    if (pCell != nullptr && pCell->m_nColumn == 1 && pWorld != nullptr) {
      // The cell receives just a pointer, so the text must outlive this call; a local string would
      // be gone before it is drawn. The next state cell overwrites it.
      m_strCellText = StateText(*pWorld);
      pCell->m_pszText = m_strCellText.c_str();
    }
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
