/*
 * Wraps the enemy list in a window whose height follows the number of enemies. Adding and removing
 * go to the list, and the frame derives its heights from the list's ids and row height.
 * GetMinMaxSize and HitTest together limit resizing to the bottom edge, and only when there are
 * more than four enemies.
 */
#include "CGWBtlEnemyListFrame.h"

#include "CGWUISystem.h"
#include "CaptionStrip.h"

#include <algorithm>

namespace {

constexpr char kSkinFile[] = "ui/btlenemylist.bcv";
constexpr uint32_t kListStyle = GWS_CHILD | GWS_VISIBLE;
constexpr uint32_t kListExStyle = 0x4;  // the scroll bar comes and goes with the rows
constexpr uint32_t kCaptionRed = 148;
constexpr int kResizeFirst = GW_HT_RESIZE_TOP, kResizeLast = GW_HT_RESIZE_BOTTOMRIGHT;

}  // namespace

int CGWBtlEnemyListFrame::LoadSkin(const char* bcvFile) {
  // List and frame each load the same part table into their own skin: the list draws the selection
  // band from it, the frame the caption.
  m_List.LoadSkin(bcvFile);
  return LoadSkinImages(bcvFile, CGWBtlEnemyListWnd::SkinParts(), &m_Skin) == GW_RESULT_HANDLED ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWBtlEnemyListFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_List.Create(GetUISystem(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top, kListStyle,
                     kListExStyle, this, nullptr, kListId, 0, 0))
    return GW_RESULT_FAIL;
  // A missing skin leaves the caption and the selection band undrawn.
  SetSkin(kSkinFile);
  return GW_RESULT_HANDLED;
}

int CGWBtlEnemyListFrame::OnResize(int w, int h) {
  const int result = CGWLayoutFrame::OnResize(w, h);
  // A resize before the list is created is skipped; OnCreate gives the list its size from the
  // client area.
  if (m_List.IsCreated()) {
    RECT client;
    GetClientRect(&client);
    m_List.SetWindowPos(0, 0, client.right - client.left, client.bottom - client.top, 0);
  }
  return result;
}

int CGWBtlEnemyListFrame::ShortRows() const {
  // No enemies still gives one row, three give 3, nine give 4.
  return std::clamp(static_cast<int>(m_List.Ids().size()), 1, kMaxShortRows);
}

int CGWBtlEnemyListFrame::HeightForRows(int nRows) const {
  RECT rc{0, 0, 0, m_List.RowHeight() * nRows};
  if (CGWUISystem* ui = GetUISystem()) ui->AdjustWindowRect(&rc, GetStyle(), GetExStyle(), true);
  return rc.bottom - rc.top;
}

// With six enemies and no force, a window eight rows high shrinks to six, while one five rows high
// is left alone. The width never changes here.
void CGWBtlEnemyListFrame::Relayout(bool bForce) {
  const RECT& w = WindowRect();
  const int width = w.right - w.left;
  if (bForce || m_bCompact != 0) {
    SetSize(width, HeightForRows(ShortRows()));
    return;
  }
  const int all = HeightForRows(static_cast<int>(m_List.Ids().size()));
  if (all < w.bottom - w.top) SetSize(width, all);
}

int CGWBtlEnemyListFrame::GetMinMaxSize(RECT* out) {
  CGWLayoutFrame::GetMinMaxSize(out);
  if (!m_List.IsCreated()) return GW_RESULT_HANDLED;
  const int count = static_cast<int>(m_List.Ids().size());
  const int shortHeight = HeightForRows(ShortRows());
  out->top = shortHeight;
  // Up to four enemies the two limits are equal, which fixes the height; six enemies allow four to
  // six rows.
  out->bottom = count <= kMaxShortRows ? shortHeight : HeightForRows(count);
  return GW_RESULT_HANDLED;
}

int CGWBtlEnemyListFrame::HitTest(POINT screen) {
  const int hit = CGWLayoutFrame::HitTest(screen);
  if (hit < kResizeFirst || hit > kResizeLast) return hit;
  if (hit == GW_HT_RESIZE_BOTTOM && m_List.Ids().size() > kMaxShortRows) return hit;
  // Any other resize border is reported as the caption. The range test relies on the resize codes
  // lying between kResizeFirst and kResizeLast.
  return GW_HT_CAPTION;
}

int CGWBtlEnemyListFrame::DrawFrame(CGWDrawContext* ctx) {
  const int result = CGWLayoutFrame::DrawFrame(ctx);
  if ((GetStyle() & GWS_CAPTION) != 0) DrawCaptionStrip(*this, m_Skin, kCaptionRed, ctx);
  return result;
}

void CGWBtlEnemyListFrame::Clear() {
  m_List.Clear();
  m_bCompact = 1;
}

// Updates only the compact flag; the window keeps its size until Relayout is called.
void CGWBtlEnemyListFrame::AddEnemy(uint64_t qwId) {
  m_List.AddId(qwId);
  m_bCompact = m_List.Ids().size() <= kMaxShortRows ? 1 : 0;
}

void CGWBtlEnemyListFrame::RemoveEnemy(uint64_t qwId) {
  m_List.RemoveId(qwId);
  // Runs after the id is gone, since it counts the ids, and before SyncTarget, whose scrolling
  // depends on the new height.
  Relayout(false);
  m_List.SyncTarget();
}

void CGWBtlEnemyListFrame::RestoreVisibility() {
  if (m_bySavedVisible == 0) return;
  ShowWindow(GW_SW_NORMAL);
  SyncTarget();
}
