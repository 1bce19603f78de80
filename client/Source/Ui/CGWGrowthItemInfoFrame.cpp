/*
 * Fills the window from two sources: the cached item definition and the server's growth data.
 * ShowItem resets the window, remembers the item, sends the request and tries the definition at
 * once; while m_bFilled stays false, OnDraw tries again on each draw. RecvInfo empties the boxes
 * and rebuilds both parts. OnResize and the scroll bar lead to ScrollContents, which moves the
 * child windows themselves, with m_nScrollRow recording the offset they stand at.
 */
#include "CGWGrowthItemInfoFrame.h"

#include "CGWInventoryFrame.h"
#include "CGWScrollBarCtrl.h"
#include "CGWSideSizingHit.h"
#include "CGWUISystem.h"
#include "ItemInfoIcon.h"
#include "ItemWindowCommon.h"

#include "CGameContextCl.h"
#include "CItemSrcParamCl.h"
#include "FormatWString.h"
#include "Item/ItemInfoDef.h"
#include "t_ItemSrcParam.h"

#include <algorithm>

using itemwnd::kTextColor;

namespace {

constexpr uint32_t kTextStyle = 0x24, kFrameStyle = 0x10000024, kBoxStyle = 0x8024, kBoxExStyle = 0xC;
constexpr const char16_t* kRowLabels[CGWGrowthItemInfoFrame::kRows] = {
    u"アイテム属性", u"開始必要人数", u"複製数", u"複製上限", u"状態", u"グロウポイント"};
constexpr const char16_t* kBoxLabels[3] = {u"★プロミスメッセージ", u"★効果", u"★ヒント"};
// Label y, box y, box height and frame kind of the promise, effect and hint boxes.
constexpr struct {
  int nLabelY, nBoxY, nHeight, nLook;
} kBoxes[3] = {{146, 162, 20, 2}, {190, 206, 44, 1}, {258, 274, 20, 2}};
// The hint box's y plus its height, 294. It becomes the content height UpdateScroll works with, so
// it must follow any change to the last entry of kBoxes.
constexpr int kContentBottom = 274 + 20;

}  // namespace

bool CGWGrowthItemInfoFrame::Create(CGWUISystem* pUI, int x, int y, CGWBase* pOwner, uint32_t dwId) {
  return CGWBase::Create(pUI, u"グロウアイテム", x, y, 248, 180, 0x20106582, 0, nullptr, pOwner, dwId, 0, 0);
}

int CGWGrowthItemInfoFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBackColor(0x80000040);
  return CreateControls() ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

bool CGWGrowthItemInfoFrame::CreateControls() {
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, F = GetFontHeight();
  CGWUISystem* ui = GetUISystem();
  // From here ok is carried through every Create, so the first failure skips the remaining ones
  // and makes OnCreate fail.
  bool ok = m_IconView.Create(ui, nullptr, 8, 0, 32, 32, kTextStyle, 0, this, this, 0, 0, 0);
  if (ok) {
    const SIZE size{32, 32};
    m_IconView.SetMaxItemCount(1);
    m_IconView.SetCellSize(&size);
    m_IconView.SetItemSize(&size);
  }
  ok = ok && m_Name.Create(ui, nullptr, 44, 0, W - 52, F, kTextStyle, 0x100, this, this, 0, 0, 0);
  ok = ok &&
       m_LevelLabel.Create(ui, u"グロウレベル", 44, 20, W - 52, F, kTextStyle, 0x100, this, this, 0, 0, 0);
  ok = ok && m_LevelValue.Create(ui, nullptr, 44, 20, W - 52, F, kTextStyle, 0x200, this, this, 0, 0, 0);
  ok = ok && m_Table.Create(ui, nullptr, 0, 38, W, 72, kFrameStyle, GWHL_EX_NOHEADER, this, this, 0, 0, 0);
  ok = ok && m_Meter.Create(ui, nullptr, 8, 118, 200, 24, kFrameStyle, 0, this, this, 0, 0, 0);
  for (int i = 0; ok && i < 3; ++i) {
    m_aFrames[i].m_nLook = kBoxes[i].nLook;
    ok = m_aLabels[i].Create(ui, kBoxLabels[i], 8, kBoxes[i].nLabelY, 200, F, kTextStyle, 0x100, this, this,
                             0, 0, 0) &&
         m_aFrames[i].Create(ui, nullptr, 8, kBoxes[i].nBoxY, 200, kBoxes[i].nHeight, kFrameStyle, 0, this,
                             this, 0, 0, 0) &&
         m_aBoxes[i].Create(ui, nullptr, 8, kBoxes[i].nBoxY, 200, kBoxes[i].nHeight, kBoxStyle, kBoxExStyle,
                            this, this, 0, 0, 0);
  }
  if (!ok) return false;
  for (CGWStaticText* text :
       {&m_Name, &m_LevelLabel, &m_LevelValue, &m_aLabels[0], &m_aLabels[1], &m_aLabels[2]})
    text->SetTextColor(kTextColor);
  for (CGWMsgTextListCtrl& box : m_aBoxes) {
    box.SetTextColor(kTextColor);
    box.SetWordWrap(true);
    box.SetBackColor(0);
  }
  m_Table.SetBackColor(0);
  m_Table.SetRowLook(F, kTextColor, kTextColor);
  for (int column = 0; column < 2; ++column) {
    CGWHeaderColumn look;
    // The two widths add up to W, the width the table was created with.
    look.m_nWidth = column == 0 ? 90 : W - 90;
    m_Table.InsertColumn(column, look);
  }
  // The rows are made once, with blank values; Reset and RecvInfo only rewrite the text of column
  // 1 and rely on all kRows rows being there.
  for (int row = 0; row < kRows; ++row) {
    m_Table.InsertRow(row, kRowLabels[row]);
    m_Table.SetCellText(row, 1, u"");
  }
  // Until this is set the content height is 0, so a resize during creation finds nothing to
  // scroll.
  m_nContentHeight = kContentBottom;
  return true;
}

int CGWGrowthItemInfoFrame::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  UpdateScroll(-1);
  return GW_RESULT_HANDLED;
}

int CGWGrowthItemInfoFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // The definition may not have been cached when the item was shown, so drawing is where the fill
  // is retried.
  if (!m_bFilled) FillDefinition();
  return CGWLayoutFrame::OnDraw(ctx, value);
}

// The minimum and maximum width are both 248; the height may go from 180 to 340.
int CGWGrowthItemInfoFrame::GetMinMaxSize(RECT* out) {
  CGWLayoutFrame::GetMinMaxSize(out);
  *out = RECT{248, 180, 248, 340};
  return GW_RESULT_HANDLED;
}

int CGWGrowthItemInfoFrame::HitTest(POINT screen) {
  return VerticalSizingHit(CGWLayoutFrame::HitTest(screen));
}

int CGWGrowthItemInfoFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWIVN_PRESS || code == GWIVN_DRAGQUERY) return GW_RESULT_FAIL;
  // GetScrollBarCtrl may have no control to return; the null test keeps a command without a sender
  // from matching that.
  if (code == GWSBN_POSCHANGED && sender != nullptr && sender == GetScrollBarCtrl(GW_SB_VERT)) {
    ScrollContents(int(a));
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// The same-item test needs owner, key and item id to agree and the window to be visible. It has to
// run before Reset, which wipes the remembered values it compares with. A null item leaves the
// window as it is, though the result is still 1.
int CGWGrowthItemInfoFrame::ShowItem(const CItemRecordCl* pItem, uint32_t dwOwnerLow, uint32_t dwOwnerHigh,
                                     uint32_t dwValue) {
  if (!IsCreated()) return 0;
  if (pItem == nullptr) return 1;
  // High word 1 and low word 2 give the owner 0x100000002.
  const uint64_t owner = (uint64_t{dwOwnerHigh} << 32) | dwOwnerLow;
  if (IsWindowVisible(false) && owner == m_qwOwner && !IsDifferentItemKey(pItem->Key(), m_Key) &&
      pItem->SrcId() == m_dwItemId) {
    Reset();
    ShowWindow(GW_SW_HIDE);
    return 1;
  }
  Reset();
  // The window keeps its own clone, so it doesn't depend on the caller's record after this call.
  m_pItem = pItem->Clone();
  m_Key = pItem->Key();
  m_dwItemId = pItem->SrcId();
  m_qwOwner = owner;
  m_dwValue = dwValue;
  m_dwIconIndex = 0;
  // No decoder gives an item a reference value: the request carries 0.
  SendGrowthInfoRequest(m_Key, 0);
  FillDefinition();
  ShowWindow(GW_SW_NORMAL);
  if (CGWUISystem* ui = GetUISystem()) ui->ActivateWindow(this);
  return 1;
}

// Leaves m_bFilled false when the definition or the own actor is missing, which is what makes
// OnDraw try again. Call it only while m_bFilled is false: the effect box is cleared here, but the
// hint box is emptied by Reset and RecvInfo, so a repeated call would add the hint line twice.
void CGWGrowthItemInfoFrame::FillDefinition() {
  const t_ItemSrcParam* source = m_dwItemId != 0 ? itemwnd::FindItemDefinition(m_dwItemId) : nullptr;
  if (source == nullptr || itemwnd::OwnActor() == nullptr) return;
  const t_ItemInfoDef def = ReadItemInfoDef(*source);
  // An index of 0 means none is known yet; one that is already set is kept over the definition's.
  if (m_dwIconIndex == 0) m_dwIconIndex = def.dwIconIndex;
  m_IconView.DeleteAllItems();
  m_IconView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, m_dwIconIndex, 0, def.name.c_str(), 0, 0, 0);
  m_Name.SetText(def.name.c_str());
  m_aBoxes[1].Clear();
  m_aBoxes[1].AddColorLine(source->m_Text1.c_str(), kTextColor);
  m_aBoxes[2].AddColorLine(source->m_Text2.c_str(), kTextColor);
  m_bFilled = true;
}

// The message is read completely before anything changes, so an unreadable one leaves the window
// as it was. m_bFilled is then dropped because clearing the icon and the boxes also removes what
// the definition had supplied.
void CGWGrowthItemInfoFrame::RecvInfo(const uint8_t* pMsg, size_t uSize) {
  t_GrowthInfo info;
  if (!ReadGrowthInfo(pMsg, uSize, info)) return;
  m_bFilled = false;
  if (m_IconView.IsCreated()) {
    itemwnd::PlaySound(GetUISystem(), 2);
    m_IconView.DeleteAllItems();
  }
  for (CGWMsgTextListCtrl& box : m_aBoxes) box.Clear();
  FillDefinition();
  m_LevelValue.SetText(FormatWString(u"%d", GrowthLevel(info.m_fPoints)).c_str());
  m_aBoxes[0].AddColorLine(info.m_Promise.c_str(), kTextColor);
  const auto values = GrowthTableValues(info, *m_pItem);
  for (int row = 0; row < kRows; ++row) m_Table.SetCellText(row, 1, values[size_t(row)].c_str());
  m_fPoints = info.m_fPoints;
  m_Meter.SetPoints(GrowthPointsWhole(info.m_fPoints));
}

void CGWGrowthItemInfoFrame::Reset() {
  m_Key = t_ItemKey{};
  m_dwItemId = 0;
  m_qwOwner = kNoOwner;
  m_dwValue = 0;
  m_dwIconIndex = 0;
  m_fPoints = 0.0f;
  // An empty record rather than null, because Item() and RecvInfo dereference m_pItem without a
  // test.
  m_pItem = std::make_unique<CItemRecordCl>();
  m_bFilled = false;
  if (m_IconView.IsCreated()) m_IconView.DeleteAllItems();
  if (m_LevelValue.IsCreated()) m_LevelValue.ClearText();
  if (m_aBoxes[0].IsCreated()) m_aBoxes[0].Clear();
  if (m_aBoxes[2].IsCreated()) m_aBoxes[2].Clear();
  if (m_Table.IsCreated())
    for (int row = 0; row < kRows; ++row) m_Table.SetCellText(row, 1, u"");
  // A newly shown item starts at the top instead of at the row the last one was scrolled to.
  if (IsCreated() && HasScrollBar(GW_SB_VERT)) UpdateScroll(0);
}

int CGWGrowthItemInfoFrame::RowHeight() const {
  return 2 * GetFontHeight();
}

// Works in rows of RowHeight(). With a row of 24 and a client height of 160, the page is 6 rows
// and the last position is 294 / 24 - 6 + 1 = 7; the extra row makes up for the rounding down, so
// the bottom of the content can be reached.
void CGWGrowthItemInfoFrame::UpdateScroll(int nRow) {
  if (nRow < 0) nRow = m_nScrollRow;
  RECT rc;
  GetClientRect(&rc);
  const int height = rc.bottom - rc.top, step = RowHeight();
  if (height < m_nContentHeight && step > 0) {
    ShowScrollBar(GW_SB_VERT, true);
    const int page = height / step;
    const int last = m_nContentHeight / step - page + 1;
    SetScrollRange(GW_SB_VERT, 0, last);
    SetScrollPage(GW_SB_VERT, page);
    // A taller window has a smaller last position, so the kept row may now lie beyond it.
    nRow = std::min(nRow, last);
    SetScrollPos(GW_SB_VERT, nRow);
  } else {
    // Everything fits, so the contents must go back to the top before the bar's absence leaves
    // them shifted.
    nRow = 0;
    if (HasScrollBar(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, false);
  }
  ScrollContents(nRow);
}

// Moves by the difference between the old and the new row: from row 2 to row 5 with a row height
// of 24, dy is -72 and the children go up. No base positions are stored, so m_nScrollRow must
// change only together with the children.
void CGWGrowthItemInfoFrame::ScrollContents(int nRow) {
  const int dy = RowHeight() * (m_nScrollRow - nRow);
  m_nScrollRow = nRow;
  if (dy == 0) return;
  // Each child control has to be listed here; one left out would stay in place while the others
  // scroll.
  CGWBase* children[] = {&m_IconView,   &m_Name,       &m_LevelLabel, &m_LevelValue, &m_Table,
                         &m_Meter,      &m_aLabels[0], &m_aFrames[0], &m_aBoxes[0],  &m_aLabels[1],
                         &m_aFrames[1], &m_aBoxes[1],  &m_aLabels[2], &m_aFrames[2], &m_aBoxes[2]};
  for (CGWBase* child : children) {
    if (!child->IsCreated()) continue;
    const RECT& rc = child->WindowRect();
    child->SetWindowPosScreen(rc.left, rc.top + dy, 0, 0, GW_SWP_NOSIZE | GW_SWP_NOKEEPONSCREEN);
  }
}
