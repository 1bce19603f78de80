/*
 * Shows one offered item with a Yes and a No button and sends the answer. SetItem puts a private
 * copy of the item's base data into the single row; a click leads through OnCommand to Answer,
 * which sends the choice, hides the window and drops the copy.
 */
#include "CGWTransferRecv.h"

#include "GrowthWindowMetrics.h"
#include "ItemWindowCommon.h"

#include "CUIRequestCl.h"

int CGWTransferRecv::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  m_Frame.m_nLook = 1;
  bool ok = m_Title.Create(ui, u"アイテムの選択", 0, 0, 192, 22, 0x10000024, 0x60000, this, this, 0, 0, 0);
  ok = ok && m_Frame.Create(ui, nullptr, 0, 22, 192, 33, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok && m_Row.Create(ui, nullptr, 1, 22, 190, 32, 0x8000024, 0, this, this, kRowId, 0, 0);
  ok = ok && m_Yes.Create(ui, u"はい", 8, H - kGrowthButtonH, kGrowthButtonW, kGrowthButtonH, 0x24, 0, this,
                          this, kYesId, 0, 0);
  ok = ok && m_No.Create(ui, u"いいえ", W - kGrowthButtonW, H - kGrowthButtonH, kGrowthButtonW,
                         kGrowthButtonH, 0x24, 0, this, this, kNoId, 0, 0);
  return ok ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

// The children keep the places OnCreate gave them.
int CGWTransferRecv::OnResize(int, int) {
  return GW_RESULT_HANDLED;
}

int CGWTransferRecv::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (sender == &m_Yes || sender == &m_No)) Answer(sender == &m_Yes);
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

void CGWTransferRecv::Answer(bool bYes) {
  // Yes without an item is ignored and leaves the window open; No needs no item.
  if (bYes && m_pOffered == nullptr) return;
  if (CUIRequestCl* request = itemwnd::UIRequest())
    request->SendGrowthTransfer(bYes ? 1 : 0, false, {0, 0, 0, 0});
  // Hides even when there was no request object to send with.
  Hide();
}

void CGWTransferRecv::SetItem(const CItemRecordCl* pItem) {
  if (pItem == nullptr) return;
  Empty();
  m_pOffered = std::make_unique<CItemRecordCl>();
  m_pOffered->SetBase(pItem->Base());
  // The row entry carries the copy's address, so the copy must live as long as the entry.
  m_Row.AddItem(-1, 1, pItem->Base().m_dwIconIndex, 0, pItem->DisplayName().c_str(), 0, 0,
                reinterpret_cast<uintptr_t>(m_pOffered.get()), 0);
}

void CGWTransferRecv::Empty() {
  // Entries go first, because they point at the copy freed next.
  m_Row.DeleteAllItems();
  m_pOffered.reset();
}

void CGWTransferRecv::Hide() {
  ShowWindow(GW_SW_HIDE);
  Empty();
}

void CGWTransferRecv::ShowEmpty() {
  Empty();
  ShowWindow(GW_SW_NORMAL);
}
