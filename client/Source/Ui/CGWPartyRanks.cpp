/*
 * Shows party members as figures on a scale of places and lets an editor drag them about before
 * sending. Each row holds two ranks: the party's own and the one it is placed on; dragging changes
 * only the latter, and OK compares the two. SetData builds the rows and their figures, SyncParty
 * follows later party changes, and the mouse handlers and OnDraw work on the same rows. A drag
 * lives in m_dwDragging and m_qwDragId together with the mouse capture, and ends on button up or
 * when the capture is lost.
 */
#include "CGWPartyRanks.h"

#include "CActorCl.h"
#include "CCharaDrawCl.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "Social/CPartyManagerCl.h"
#include "TtlCharaSprite.h"

#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr int kPlaceWidth = 36;
constexpr int kBandTop = 24, kBandBottom = 96;
constexpr uint32_t kScaleImage = 141;
constexpr uint32_t kNameFont = 2;
constexpr uint32_t kNameColour = 0xFFE1E1E1;
constexpr int kCursorDrag = 4, kCursorOver = 3;
constexpr int32_t kFigureMotion = 100;

// Words 0, 1 and 5 together choose a figure by job; if one of them is 0, PrepareFigure looks the
// figure up by word 2 instead.
bool IsKindSet(const uint32_t (&kind)[6]) {
  return kind[0] != 0 && kind[1] != 0 && kind[5] != 0;
}

}  // namespace

CGWPartyRanks::CGWPartyRanks() = default;
CGWPartyRanks::~CGWPartyRanks() = default;

int CGWPartyRanks::PlaceAt(int x) {
  // Places run from right to left: x 0 to 35 is place 13, and x 486 is 486 / 36 = 13, so place 0.
  // A negative x counts as -1, giving 14, which is clamped to 13; x 504 and beyond gives -1 or
  // less, clamped to 0.
  return std::clamp(kPlaces - 1 - (x >= 0 ? x / kPlaceWidth : -1), 0, kPlaces - 1);
}

int CGWPartyRanks::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  const int h = Metric(kStandardHeightMetric);
  // 136 is two buttons of 60 with a gap of 16, so the close button ends at the right edge.
  const int x = client.right - client.left - 136, y = client.bottom - client.top - h;
  if (!m_Ok.Create(GetUISystem(), u"決定", x, y, 60, h, 0x64, 0, this, this, kOk, 0, 0) ||
      !m_CloseButton.Create(GetUISystem(), u"閉じる", x + 76, y, 60, h, GWS_CHILD | GWS_VISIBLE, 0, this,
                            this, kClose, 0, 0))
    return GW_RESULT_FAIL;
  m_dwDragging = 0;
  // Registers for OnUpdate, which animates the figures; OnDestroy takes the registration back.
  GetUISystem()->AddUpdateWindow(this);
  return GW_RESULT_HANDLED;
}

int CGWPartyRanks::OnDestroy() {
  Clear();
  if (CGWUISystem* ui = GetUISystem()) ui->RemoveUpdateWindow(this);
  return CGWLayoutFrame::OnDestroy();
}

void CGWPartyRanks::Clear() {
  m_byEdit = 0;
  m_Rows.clear();
}

// Leaves m_bReady false when no resource or sprite is found. Such a row has no figure to step or
// draw, but it still keeps its place, can be dragged and shows its name.
void CGWPartyRanks::PrepareFigure(t_Row& row) {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  const bool bKind = IsKindSet(row.m_adwKind);
  int nRes = 0;
  if (bKind)
    nRes = GetCharaResIdByJob(static_cast<int>(row.m_adwKind[5]), static_cast<int>(row.m_adwKind[1]),
                              static_cast<int>(row.m_adwKind[0]));
  else if (pData != nullptr)
    nRes = pData->FindCharaRes(static_cast<int>(row.m_adwKind[2]));
  if (nRes <= 0) return;
  const uint32_t w3 = row.m_adwKind[3], w4 = row.m_adwKind[4];
  CCharaDrawCl* pFigure = SetupTtlCharaSprite(row.m_pFigure, static_cast<uint32_t>(nRes), w3 & 0xFF,
                                              (w3 >> 8) & 0xFF, w4 & 0xFF, 1);
  if (pFigure == nullptr || pFigure->GetSetId() == 0) return;
  pFigure->SetMotionDir(kFigureMotion, 6, true);
  if (bKind) {
    // Part entries 6 and 7 are not worn on the scale.
    for (uint32_t e = 0; e < 6; ++e) {
      // Entries are three words apart, the kind first and the id second, so entry 5 reads words 15
      // and 16.
      const uint32_t dwKind = row.m_adwParts[3 * e], dwId = row.m_adwParts[3 * e + 1];
      if (dwKind != 0 && dwId != 0) pFigure->SetPart(dwKind, dwId, 0, 1);
    }
    // Fills part kinds 1 to 4 that the member's look left empty; this must follow the loop above,
    // or it would find them all empty.
    constexpr uint32_t kBare[4] = {200, 0, 0, 0};
    for (uint32_t k = 1; k <= 4; ++k)
      if (pFigure->GetPartId(k) == 0) pFigure->SetPart(k, kBare[k - 1], 0, 1);
  } else {
    pFigure->SetPart(1, 200, 0, 1);
    pFigure->SetPart(2, 250, 0, 1);
  }
  // Comes after the parts are set, so that the images loaded are those of the finished figure.
  pFigure->LoadImages();
  row.m_bReady = true;
}

void CGWPartyRanks::SetData(bool bEdit, const std::vector<t_RankLook>& looks) {
  // Editing is switched off first, so that without an own party the early return leaves an empty
  // scale that can't be edited.
  m_byEdit = 0;
  m_Ok.EnableWindow(false);
  m_Rows.clear();
  const CActorCl* pOwn = GsOwnActor();
  CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pOwn != nullptr && pParty != nullptr ? pParty->OwnParty() : nullptr;
  if (pData == nullptr) return;
  for (const CPartyMemberCl& member : pData->m_Members) {
    t_Row& row = m_Rows.emplace_back();
    row.m_qwId = member.m_qwId;
    // Both ranks start equal; a later difference means the figure was moved or the party's rank
    // changed.
    row.m_nServerRank = row.m_nPlacedRank = member.m_nRank;
    const auto it = std::find_if(looks.begin(), looks.end(),
                                 [&row](const t_RankLook& look) { return look.m_qwId == row.m_qwId; });
    // A member without a look keeps zeroed kinds, so PrepareFigure takes the lookup by word 2.
    if (it != looks.end()) {
      std::copy(std::begin(it->m_adwKind), std::end(it->m_adwKind), row.m_adwKind);
      std::copy(std::begin(it->m_adwParts), std::end(it->m_adwParts), row.m_adwParts);
    }
    PrepareFigure(row);
  }
  m_byEdit = bEdit ? 1 : 0;
  if (bEdit) m_Ok.EnableWindow(true);
}

void CGWPartyRanks::SyncParty() {
  CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pParty != nullptr ? pParty->OwnParty() : nullptr;
  if (m_Rows.empty() || pData == nullptr) return;
  // Must run before the next loop, which uses FindMember's result without a null test.
  std::erase_if(m_Rows, [pData](const t_Row& row) { return pData->FindMember(row.m_qwId) == nullptr; });
  // Only the server rank follows the party. The placed rank stays, so a move not yet sent
  // survives: a figure dragged from 3 to 5 remains on 5 while the party still says 3.
  for (t_Row& row : m_Rows) row.m_nServerRank = pData->FindMember(row.m_qwId)->m_nRank;
}

CGWPartyRanks::t_Row* CGWPartyRanks::RowOnPlace(int nPlace) {
  for (t_Row& row : m_Rows)
    if (row.m_nPlacedRank == nPlace && row.m_qwId != 0) return &row;
  return nullptr;
}

const CGWPartyRanks::t_Row* CGWPartyRanks::RowUnder(int x, int y) const {
  // Only the height band between 24 and 96 counts as a hit, both ends included; within it the
  // whole width of a place belongs to its figure.
  if (y < kBandTop || y > kBandBottom) return nullptr;
  return const_cast<CGWPartyRanks*>(this)->RowOnPlace(PlaceAt(x));
}

int CGWPartyRanks::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  const t_Row* pRow = RowUnder(x, y);
  // A drag starts only with the left button on a figure, in edit mode, and while no window holds
  // the capture.
  if ((buttons & 1) == 0 || ui->GetCapture() != nullptr || m_dwDragging != 0 || m_byEdit == 0 ||
      pRow == nullptr)
    return CGWLayoutFrame::OnButtonDown(buttons, keys, x, y);
  m_dwDragging = 1;
  // The id is kept rather than the row's address, since SyncParty or SetData may remove or rebuild
  // rows during the drag.
  m_qwDragId = pRow->m_qwId;
  m_ptDragStart = {x, y};
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWPartyRanks::OnMouseMove(uint32_t keys, int x, int y) {
  m_ptMouse = {x, y};
  if (m_dwDragging == 0) return CGWLayoutFrame::OnMouseMove(keys, x, y);
  const int nPlace = PlaceAt(x);
  // The figure jumps only to free places, so dragging never puts two on one place; over a taken
  // one it stays where it last fitted. At x 100 the place is 13 - 2 = 11. The height of the mouse
  // doesn't matter here.
  if (RowOnPlace(nPlace) == nullptr)
    for (t_Row& row : m_Rows)
      if (row.m_qwId == m_qwDragId) row.m_nPlacedRank = nPlace;
  return GW_RESULT_HANDLED;
}

void CGWPartyRanks::EndDrag() {
  m_dwDragging = 0;
  CGWUISystem* ui = GetUISystem();
  // Releases the capture only if this window still holds it, so another window's capture is left
  // alone.
  if (ui != nullptr && ui->GetCapture() == this) ui->ReleaseCapture();
}

int CGWPartyRanks::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & 1) == 0 || m_dwDragging == 0) return CGWLayoutFrame::OnButtonUp(buttons, keys, x, y);
  EndDrag();
  return GW_RESULT_HANDLED;
}

void CGWPartyRanks::OnCaptureLost(CGWBase* window) {
  m_dwDragging = 0;
  CGWLayoutFrame::OnCaptureLost(window);
}

int CGWPartyRanks::OnSetCursor(int hit) {
  CGWUISystem* ui = GetUISystem();
  if (m_dwDragging != 0) return ui->SetCursorShape(kCursorDrag), GW_RESULT_HANDLED;
  // The hit isn't given in coordinates, so the last position from OnMouseMove is used; it starts
  // at -1, -1, outside the band.
  if (RowUnder(m_ptMouse.x, m_ptMouse.y) != nullptr)
    return ui->SetCursorShape(kCursorOver), GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnSetCursor(hit);
}

int CGWPartyRanks::OnUpdate() {
  if (IsWindowVisible(false))
    for (t_Row& row : m_Rows)
      if (row.m_bReady) row.m_pFigure->StepMotion(true);
  return CGWLayoutFrame::OnUpdate();
}

int CGWPartyRanks::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const int nResult = CGWLayoutFrame::OnDraw(ctx, value);
  RECT client, visible;
  GetClientRect(&client);
  GetVisibleClientRect(&visible);
  if (visible.right <= visible.left || visible.bottom <= visible.top) return nResult;
  CGWViewportScope viewport(ctx, visible);
  ClientToScreenRect(&client);
  const RECT scale{client.left - 5, client.top - 8, client.left + 507, client.top + 120};
  if (CGWImageSrcManager* pSrc = GetImageSrc()) pSrc->DrawImage(ctx, kScaleImage, &scale, nullptr);
  const t_Row* pNamed = nullptr;
  for (const t_Row& row : m_Rows) {
    // In edit mode the figures stand where they were dragged, otherwise where the party has them.
    const int nRank = m_byEdit != 0 ? row.m_nPlacedRank : row.m_nServerRank;
    if (row.m_bReady)
      DrawTtlCharaSprite(ctx, *row.m_pFigure, client.left + PlaceX(nRank), client.top + 96, 0.75f);
    // During a drag the dragged figure is named wherever the mouse is; otherwise the one under the
    // mouse.
    if ((m_dwDragging != 0 && row.m_qwId == m_qwDragId) ||
        (m_dwDragging == 0 && &row == RowUnder(m_ptMouse.x, m_ptMouse.y)))
      pNamed = &row;
  }
  if (pNamed == nullptr) return nResult;
  const CActorCl* pActor = GsFindActor(pNamed->m_qwId);
  CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pParty != nullptr ? pParty->OwnParty() : nullptr;
  const CPartyMemberCl* pMember = pData != nullptr ? pData->FindMember(pNamed->m_qwId) : nullptr;
  // The party's name for the member comes first, so one whose actor isn't found still gets a name.
  const std::u16string name = pMember != nullptr  ? pMember->m_Name
                              : pActor != nullptr ? pActor->GetNameString()
                                                  : u"";
  qvk::CNFont* font = GetWindowFont();
  int width = 0;
  if (font != nullptr && !name.empty()) font->GetTextExtentW(name.c_str(), -1, 0, &width, nullptr);
  const int nRank = m_byEdit != 0 ? pNamed->m_nPlacedRank : pNamed->m_nServerRank;
  // Centres the name over its figure but keeps it 2 pixels inside the client area: on place 13 (x
  // 18) a name 60 wide would start at -12 and is moved to 2.
  const int x =
      std::clamp(client.left + PlaceX(nRank) - width / 2, client.left + 2, client.right - 2 - width);
  GetUISystem()->GetRenderSet()->DrawText(ctx, x, client.top + 16, kNameFont, name.c_str(), kNameColour);
  return nResult;
}

void CGWPartyRanks::SendRanks() {
  std::vector<CPartyManagerCl::t_RankEntry> entries;
  // All rows are sent, not just the moved ones.
  for (const t_Row& row : m_Rows) entries.push_back({row.m_qwId, row.m_nPlacedRank});
  CPartyManagerCl* pParty = GetPartyManager();
  CGWUISystem* ui = GetUISystem();
  if (!entries.empty() && pParty != nullptr && pParty->CheckRankSet() == 0 && pParty->SendRanks(entries)) {
    // Stays disabled until SetData is called again for editing, so the same ranks aren't sent
    // twice.
    m_Ok.EnableWindow(false);
    ui->PlayUISound0();
  } else {
    ui->PlayUISound5();
  }
}

int CGWPartyRanks::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kOk) {
    // Swallowed when editing is off.
    if (m_byEdit == 0) return GW_RESULT_HANDLED;
    const bool bMoved = std::any_of(m_Rows.begin(), m_Rows.end(),
                                    [](const t_Row& row) { return row.m_nPlacedRank != row.m_nServerRank; });
    // With nothing moved, OK posts the same notify as the close button and sends nothing.
    if (bMoved)
      SendRanks();
    else
      PostNotify(this, 1, 0, 0, 0, nullptr);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kClose) {
    PostNotify(this, 1, 0, 0, 0, nullptr);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
