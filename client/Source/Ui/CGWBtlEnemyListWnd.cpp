/*
 * Lists the battle's enemies by id and looks up their actors on each draw, so it holds no pointers
 * to them. m_nTop, the first row shown, links scrolling, drawing and hit testing, and UpdateScroll
 * keeps it in range after changes to the ids or the size. A click sends a target request to the
 * server; the highlight follows the own battle actor's target, not the click itself.
 */
#include "CGWBtlEnemyListWnd.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CGWMetrics.h"
#include "CGWScrollBarCtrl.h"
#include "CGWStatusBarGauge.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CaptionStrip.h"
#include "NetRequestSenders.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_SELECTBK_L", 145},    {"GW_IMG_SELECTBK_C", 146},    {"GW_IMG_SELECTBK_R", 147},
    {"GW_IMG_CAPTION_RED_L", 148}, {"GW_IMG_CAPTION_RED_C", 149}, {"GW_IMG_CAPTION_RED_R", 150},
    {"dummy", CGWSkinPartName::kEnd},
};
constexpr uint32_t kSelectBand = 145;
constexpr uint32_t kAutoVScroll = 0x4;
constexpr size_t kNameChars = 32;
constexpr uint32_t kTargetText = 0xFFE1E1E1;
constexpr uint32_t kText = 0xFF50463C;
constexpr int kGaugeHeight = 8;
constexpr int kEnemyScheme = 4;

}  // namespace

const CGWSkinPartName* CGWBtlEnemyListWnd::SkinParts() {
  return kSkinParts;
}

int CGWBtlEnemyListWnd::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kSkinParts, &m_Skin);
}

// An id already listed is not added twice, and the result is true in that case too.
bool CGWBtlEnemyListWnd::AddId(uint64_t qwId) {
  if (std::find(m_Ids.begin(), m_Ids.end(), qwId) == m_Ids.end()) m_Ids.push_back(qwId);
  UpdateScroll(-1);
  return true;
}

void CGWBtlEnemyListWnd::RemoveId(uint64_t qwId) {
  std::erase(m_Ids, qwId);
  UpdateScroll(-1);
}

void CGWBtlEnemyListWnd::Clear() {
  m_Ids.clear();
  m_nTop = 0;
  UpdateScroll(0);
}

// Sets the first row, with -1 meaning the present one, and fits the scroll bar to it. Only whole
// rows count as visible. With ten enemies and four visible rows the last top is 6, so a request
// for 8 ends at 6.
void CGWBtlEnemyListWnd::UpdateScroll(int top) {
  RECT client;
  GetClientRect(&client);
  const int visible = m_nRowHeight > 0 ? std::max(static_cast<int>(client.bottom - client.top) / m_nRowHeight, 0) : 0;
  const int count = static_cast<int>(m_Ids.size());
  const bool autoBar = (GetExStyle() & kAutoVScroll) != 0;
  if (top == -1) top = m_nTop;
  if (count > visible) {
    // Shown before the range is set, because the block below works only on a bar that exists.
    if (autoBar && IsCreated()) ShowScrollBar(GW_SB_VERT, true);
    top = std::clamp(top, 0, count - visible);
    if (HasScrollBar(GW_SB_VERT)) {
      SetScrollRange(GW_SB_VERT, 0, count - visible);
      SetScrollPage(GW_SB_VERT, visible);
      SetScrollPos(GW_SB_VERT, top);
    }
    m_nTop = top;
    return;
  }
  // Everything fits: the bar is reset to an empty range before it may be hidden, and the list
  // returns to its first row.
  if (HasScrollBar(GW_SB_VERT)) {
    SetScrollRange(GW_SB_VERT, 0, 0);
    SetScrollPage(GW_SB_VERT, 0);
    SetScrollPos(GW_SB_VERT, 0);
  }
  if (autoBar && IsCreated() && HasScrollBar(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, false);
  m_nTop = 0;
}

// Scrolls the own target's row to the top, or as near as the end of the list allows. A target that
// is not listed leaves the position unchanged, as does having no target.
void CGWBtlEnemyListWnd::SyncTarget() {
  const CBtlActorCl* pOwn = FindOwnBattleActor();
  if (pOwn == nullptr || pOwn->m_qwTarget == 0) return;
  const auto it = std::find(m_Ids.begin(), m_Ids.end(), pOwn->m_qwTarget);
  UpdateScroll(it != m_Ids.end() ? static_cast<int>(it - m_Ids.begin()) : -1);
}

RECT CGWBtlEnemyListWnd::GetRowRect(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Ids.size())) return RECT{0, 0, 0, 0};
  RECT client;
  GetClientRect(&client);
  // In client coordinates, relative to the first row shown: with top 2 and rows 20 high, index 3
  // spans y 20 to 40. Rows scrolled off above get negative values.
  return RECT{0, (index - m_nTop) * m_nRowHeight, client.right - client.left, (index - m_nTop + 1) * m_nRowHeight};
}

// Starts at the first row shown, so rows scrolled off above cannot be hit. The right and bottom
// edges are exclusive, which gives a point between two rows to the lower one.
int CGWBtlEnemyListWnd::RowFromPoint(POINT client) const {
  for (int i = std::max(m_nTop, 0); i < static_cast<int>(m_Ids.size()); ++i) {
    const RECT row = GetRowRect(i);
    if (client.x >= row.left && client.x < row.right && client.y >= row.top && client.y < row.bottom) return i;
  }
  return -1;
}

std::optional<uint64_t> CGWBtlEnemyListWnd::GetIdAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Ids.size())) return std::nullopt;
  return m_Ids[static_cast<size_t>(index)];
}

int CGWBtlEnemyListWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons != 1 || ui == nullptr || ui->GetCapture() != nullptr) return CGWBase::OnButtonDown(buttons, keys, x, y);
  POINT pt{x, y};
  ScreenToClient(&pt);
  // A click below the last row gives -1, for which GetIdAt returns no id; nothing is sent, but the
  // click still counts as handled.
  if (const std::optional<uint64_t> id = GetIdAt(RowFromPoint(pt))) NetSendTarget(0, *id, u"");
  return GW_RESULT_HANDLED;
}

int CGWBtlEnemyListWnd::OnResize(int w, int h) {
  const int result = CGWBase::OnResize(w, h);
  // The number of visible rows depends on the height, so the bar and the top row are worked out
  // again.
  UpdateScroll(-1);
  return result;
}

int CGWBtlEnemyListWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The bar's new position is taken over as the first row; its range was set in rows, so no
  // conversion is needed.
  if (code == GWSBN_POSCHANGED && sender == GetScrollBarCtrl(GW_SB_VERT)) m_nTop = static_cast<int>(a);
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWBtlEnemyListWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& c = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (qvk::CNRect(visible).IsRectEmpty() || GetWindowFont() == nullptr) return GW_RESULT_HANDLED;
  const CBtlActorCl* pOwn = FindOwnBattleActor();
  const CBtlActorManagerCl* pManager = pOwn != nullptr ? pOwn->GetManager() : nullptr;
  if (m_Ids.empty() || pManager == nullptr) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  int width = c.right - c.left;
  if (IsScrollBarVisible(GW_SB_VERT)) width -= Metric(GWM_BAR_W);
  int y = c.top;
  // Stops at the first row starting below the visible area, so a partly visible last row is still
  // drawn.
  for (size_t i = static_cast<size_t>(std::max(m_nTop, 0)); i < m_Ids.size() && y < visible.bottom; ++i) {
    const RECT row{c.left, y, c.left + width, y + m_nRowHeight};
    // An id without a battle actor leaves its row blank, but y still moves on, so the drawn rows
    // stay in line with RowFromPoint.
    if (const CBtlActorCl* pEnemy = pManager->Find(m_Ids[i])) DrawRow(ctx, *pEnemy, row, pOwn->m_qwTarget == m_Ids[i]);
    y += m_nRowHeight;
  }
  return GW_RESULT_HANDLED;
}

// The band goes down first so that the text and gauge lie over it. The name is cut to 32
// characters and then to the row's width less 2 pixels on each side; the gauge sits below it,
// placed by the font height.
void CGWBtlEnemyListWnd::DrawRow(CGWDrawContext* ctx, const CBtlActorCl& enemy, const RECT& row, bool bOwnTarget) {
  if (bOwnTarget) DrawSkinStrip(m_Skin, GetImageSrc(), kSelectBand, row, ctx);
  std::u16string name;
  EllipsizeText(&name, enemy.GetNameString().substr(0, kNameChars).c_str(), (row.right - row.left) - 4, nullptr);
  GetWindowFont()->DrawTextW(ctx->m_pd3dDevice, row.left + 2, row.top + 1, nullptr, name.c_str(), -1,
                             bOwnTarget ? kTargetText : kText);
  CGWStatusBarGauge gauge;
  gauge.SetParams(0, kEnemyScheme, false, 20, enemy.GetGaugeValue(), enemy.GetGaugeMax(), enemy.m_anShownGauge[0]);
  const int top = row.top + 3 + GetFontHeight();
  gauge.Draw(ctx, GetUISystem() != nullptr ? GetUISystem()->GetImageSrc() : nullptr, row.left + 2, top, row.right - 2,
             top + kGaugeHeight);
}
