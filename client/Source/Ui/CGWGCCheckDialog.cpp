/*
 * Asks for a last yes before a growth order goes to the server. The owner sets the NPC id and the
 * mode first, then Open takes the item, count and promise and fills the controls. Confirm builds
 * the message from those stored values and ends in Close, while the no button goes straight to
 * Close. The item is kept as a plain pointer, so the caller's record must stay in place until the
 * popup closes.
 */
#include "CGWGCCheckDialog.h"

#include "GrowthWindowMetrics.h"
#include "ItemWindowCommon.h"

#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "MsgText.h"

using itemwnd::kTextColor;

int CGWGCCheckDialog::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  // The rows are stacked in steps of line. With a font height of 12, line is 13: the promise label
  // sits at 49, its box from 62 to 92, the price at 100, the border at 129 and the notice at 138.
  const int W = rc.right - rc.left, H = rc.bottom - rc.top, line = GetFontHeight() + 1;
  const int B = kGrowthButtonW, BH = kGrowthButtonH;
  CGWUISystem* ui = GetUISystem();
  m_PromiseFrame.m_nLook = 1;
  bool ok = m_Row.Create(ui, nullptr, 1, 1, 190, 40, 0x8000024, 0, this, this, kRowId, 0, 0);
  ok = ok && m_PromiseLabel.Create(ui, GetMsgText(9906).c_str(), 0, 49, W, line, 0x24, 0x100, this, this,
                                   kPromiseLabelId, 0, 0);
  ok = ok &&
       m_PromiseFrame.Create(ui, nullptr, 0, line + 49, W, 2 * line + 4, 0x400024, 0, this, this, 0, 0, 0);
  ok = ok &&
       m_Promise.Create(ui, nullptr, 2, line + 51, W - 4, 2 * line, 0x24, 0, this, this, kPromiseId, 0, 0);
  ok = ok && m_PriceLabel.Create(ui, GetMsgText(9907).c_str(), 0, 3 * line + 61, W, line, 0x24, 0x100, this,
                                 this, kPriceLabelId, 0, 0);
  ok = ok && m_Price.Create(ui, nullptr, 0, 3 * line + 61, W, line, 0x24, 0x200, this, this, 0, 0, 0);
  ok = ok && m_Border.Create(ui, nullptr, 0, 4 * line + 77, W, 1, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_Notice.Create(ui, GetMsgText(9909).c_str(), 0, 4 * line + 86, W, 2 * line, 0x24, 0, this, this,
                             kNoticeId, 0, 0);
  ok = ok && m_Yes.Create(ui, u"はい", 8, H - BH, B, BH, 0x24, 0, this, this, kYesId, 0, 0);
  ok = ok && m_No.Create(ui, u"いいえ", W - B, H - BH, B, BH, 0x24, 0, this, this, kNoId, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* text : {&m_PromiseLabel, &m_Promise, &m_PriceLabel, &m_Price, &m_Notice})
    text->SetTextColor(kTextColor);
  return GW_RESULT_HANDLED;
}

int CGWGCCheckDialog::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, y = rc.bottom - rc.top - kGrowthButtonH;
  // Moves the buttons without resizing them, and skips one that does not exist yet, so a resize
  // during creation does no harm.
  if (m_Yes.IsCreated()) m_Yes.SetWindowPos(8, y, 0, 0, GW_SWP_NOSIZE);
  if (m_No.IsCreated()) m_No.SetWindowPos(W - kGrowthButtonW, y, 0, 0, GW_SWP_NOSIZE);
  return GW_RESULT_HANDLED;
}

int CGWGCCheckDialog::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && sender == &m_Yes) return Confirm(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && sender == &m_No) return Close(), GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Leaves m_qwNpcId and m_nMode alone: they belong to the visit, which goes on after a single check
// is closed.
void CGWGCCheckDialog::Forget() {
  m_Row.DeleteAllItems();
  m_pItem = nullptr;
  m_PromiseText.clear();
  m_nCount = 0;
}

void CGWGCCheckDialog::Open(const t_GrowthItem* pItem, int nCount, const std::u16string& promise) {
  if (pItem == nullptr) return;
  // Runs before the new values are stored, as it would wipe them. For the same reason promise must
  // not be a reference to m_PromiseText.
  Forget();
  m_Promise.ClearText();
  m_Price.ClearText();
  ShowWindow(GW_SW_NORMAL);
  m_pItem = pItem;
  m_PromiseText = promise;
  m_nCount = nCount;
  m_Row.AddRecord(*pItem->m_pItem, pItem->CopyPrice());
  m_Promise.SetText(promise.c_str());
  // The row shows the copy price, but the total uses the price of the current mode, so m_nMode
  // must be set before Open. A price of 1500 and a count of 3 show 4500.
  const int64_t price = int64_t(GrowthModePrice(m_nMode, *pItem)) * nCount;
  m_Price.SetText(FormatWString(GetMsgText(9908).c_str(), int(int32_t(price))).c_str());
}

void CGWGCCheckDialog::Close() {
  ShowWindow(GW_SW_HIDE);
  Forget();
}

bool CGWGCCheckDialog::Confirm() {
  CUIRequestCl* request = itemwnd::UIRequest();
  bool sent = false;
  if (m_pItem != nullptr && request != nullptr) {
    // The 64-bit id travels as two words, low one first: 0x0000000500000007 becomes 7, then 5.
    const uint32_t values[4] = {uint32_t(m_qwNpcId), uint32_t(m_qwNpcId >> 32), uint32_t(m_nMode),
                                0xFFFFFFFFu};
    const uint32_t* key = m_pItem->m_pItem->Key().m_adwWords;
    const uint32_t record[5] = {key[0], key[1], key[2], key[3], uint32_t(m_nCount)};
    sent = request->SendGrowthCheck(values, m_PromiseText.substr(0, kPromiseMax), record);
  }
  // Comes after the send because it clears the item, promise and count the message is made from.
  // It runs even when nothing was sent.
  Close();
  return sent;
}
