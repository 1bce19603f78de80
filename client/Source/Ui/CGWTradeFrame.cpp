/*
 * Runs the trade window: two offers side by side, the choices sent to the server and the contents
 * it reports. Reset opens a trade by storing its id and ClearItems drops it; while the id is 0,
 * contents are ignored and so are confirming, accepting and cancelling. Clicks arrive through
 * OnCommand, set flags in the character's trade record and send a request; contents messages set
 * the confirmation flags too. Tips and item information look an icon's key up in the two item
 * lists, so lists and icons have to match.
 */
#include "CGWTradeFrame.h"

#include "CGWDrawContext.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWImageSrcManager.h"
#include "CGWNumInputFrame.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "ItemWindowCommon.h"

#include "CActorCl.h"
#include "CAskRecordCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CUIRequestCl.h"
#include "ShopTradeMessages.h"

#include <Net_LeBytes.h>

#include <string>

using namespace itemwnd;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlack = 0xFF000000;
constexpr int kButtonH = 24;
constexpr size_t kRecordsAt = 56;
// Equals the number of GW_IMG_TRADE_BK_MARK in kSkinParts; DrawSkinBackground draws the mark by
// it, so the two must change together.
constexpr uint32_t kBackMark = 703;
constexpr uint32_t kNameFont = 15;
constexpr uint32_t kNameStyle = 0x70000 & ~GWS_EX_ST_PLATE;

const CGWSkinPartName kSkinParts[] = {{"GW_IMG_EDIT_LEFT", 700},
                                      {"GW_IMG_EDIT_CENTER", 701},
                                      {"GW_IMG_EDIT_RIGHT", 702},
                                      {"GW_IMG_TRADE_BK_MARK", 703},
                                      {"dummy", CGWSkinPartName::kEnd}};

void SetupView(CGWIconViewCtrl& view) {
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  view.SetCellSize(&cell);
  view.SetItemSize(&item);
  view.SetIconSize(&icon);
  // Cells of 38 by 38 fill the view's 76 by 152 from OnCreate with 2 columns and 4 rows, which
  // gives the 8.
  view.SetMaxItemCount(8);
}

}  // namespace

// Points into the character data, so callers fetch it anew each time and must expect null while
// there is no game or character.
CAskRecordCl* CGWTradeFrame::Ask() const {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pMyCharaData != nullptr ? &game->m_pMyCharaData->m_TradeAsk : nullptr;
}

int CGWTradeFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int fontH = GetFontHeight();
  struct t_Frame {
    int x, y, w, h;
  };
  // The left and right offer, then the two money fields. The right ones lie 132 further right, as
  // do the partner's controls below.
  const t_Frame frames[4] = {{8, 4, 92, 224}, {140, 4, 92, 224}, {36, 176, 60, 20}, {168, 176, 60, 20}};
  for (int i = 0; i < 4; ++i) {
    m_Frames[i].m_nLook = 1;
    if (!m_Frames[i].Create(ui, nullptr, frames[i].x, frames[i].y, frames[i].w, frames[i].h, 0x10000024, 0,
                            this, nullptr, 0, 0, 0))
      return GW_RESULT_FAIL;
  }
  m_Separator.m_nKind = 1;
  bool ok = m_Separator.Create(ui, nullptr, 120, 4, 1, 224, 0x10000024, 0, this, nullptr, 0, 0, 0);
  // One line, centred; not a plate, whose fixed text colour would hide the confirmation's red.
  ok = ok && m_MyNameText.Create(ui, u"あ", 8, 0, 92, 18, 0x24, kNameStyle, this, nullptr, 0, 0, 0);
  ok = ok && m_PartnerNameText.Create(ui, u"い", 140, 0, 92, 18, 0x24, kNameStyle, this, nullptr, 0, 0, 0);
  ok = ok && m_MyView.Create(ui, nullptr, 16, 22, 76, 152, 0x24, 0x20000, this, nullptr, kMyView, 0, 0);
  ok = ok &&
       m_PartnerView.Create(ui, nullptr, 148, 22, 76, 152, 0x24, 0x20000, this, nullptr, kPartnerView, 0, 0);
  ok = ok && m_MyMoneyBox.Create(ui, nullptr, 36, 176, 60, fontH + 8, 0x24, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_PartnerMoneyBox.Create(ui, nullptr, 168, 176, 60, fontH + 8, 0x24, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_MoneyButton.Create(ui, nullptr, 10, 174, 24, 24, 0x24, 0, this, this, kMoneyButton, 0, 0);
  ok = ok && m_PartnerMoneyButton.Create(ui, nullptr, 142, 174, 24, 24, 0x24, 0, this, nullptr,
                                         kPartnerMoneyButton, 0, 0);
  ok = ok && m_MyConfirmCheck.Create(ui, u"確認", 30, 178 + kButtonH, 56, kButtonH, 0x24, 0x40, this, this,
                                     kMyConfirm, 0, 0);
  ok = ok && m_PartnerConfirmCheck.Create(ui, u"確認", 162, 178 + kButtonH, 56, kButtonH, 0x24, 0x40, this,
                                          nullptr, kPartnerConfirm, 0, 0);
  ok = ok && m_AcceptButton.Create(ui, u"承諾", 16, 236, 96, kButtonH, 0x24, 0, this, this, kAccept, 0, 0);
  ok = ok && m_CancelButton.Create(ui, u"キャンセル", 128, 236, 96, kButtonH, 0x24, 0, this, nullptr, kCancel,
                                   0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* name : {&m_MyNameText, &m_PartnerNameText}) {
    name->SetFontID(kNameFont);
    name->SetTextColor(kWhite);
  }
  m_MyConfirmCheck.SetTextColor(kBlack);
  m_PartnerConfirmCheck.SetTextColor(kBlack);
  for (CGWMoneyBoxCtrl* box : {&m_MyMoneyBox, &m_PartnerMoneyBox}) {
    box->SetTextColor(kBlack);
    box->SetTextBackColor(0);
  }
  SetupView(m_MyView);
  SetupView(m_PartnerView);
  // Both amounts stand at kMoneyLimit until Reset sets them to 0.
  SetMoney(m_MyMoneyBox, &m_nMyMoney, kMoneyLimit);
  SetMoney(m_PartnerMoneyBox, &m_nPartnerMoney, kMoneyLimit);
  SetBackColor(0x00FFFFFF);
  // A missing skin only leaves the mark undrawn.
  LoadSkinImages("ui\\trade.bcv", kSkinParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

void CGWTradeFrame::SetMoney(CGWMoneyBoxCtrl& box, int32_t* pKept, int32_t amount) {
  *pKept = amount;
  box.SetMoney(amount);
}

// Accept and Cancel go off together once either is chosen, and only Reset turns them on again.
void CGWTradeFrame::EnableChoices(bool enable) {
  m_AcceptButton.EnableWindow(enable);
  m_CancelButton.EnableWindow(enable);
}

void CGWTradeFrame::SetNames(const char16_t* first, const char16_t* second) {
  m_MyNameText.SetText(first != nullptr ? first : u"");
  m_PartnerNameText.SetText(second != nullptr ? second : u"");
}

// Leaves the icons, the item lists and the flags in the trade record as they are. The id stored
// here is what lets RecvTradeContents accept messages.
void CGWTradeFrame::Reset(uint32_t dwTradeId) {
  m_MyNameText.SetTextColor(kWhite);
  m_PartnerNameText.SetTextColor(kWhite);
  EnableChoices(true);
  SetMoney(m_MyMoneyBox, &m_nMyMoney, 0);
  SetMoney(m_PartnerMoneyBox, &m_nPartnerMoney, 0);
  m_nTradeId = dwTradeId;
  for (CGWCheckBoxCtrl* check : {&m_MyConfirmCheck, &m_PartnerConfirmCheck}) {
    check->SetCheck(0);
    check->EnableWindow(true);
  }
}

// Repeating this changes nothing, which matters because each contents message with the own flag
// set leads here again. Only Reset undoes it.
void CGWTradeFrame::MarkFirstConfirmed() {
  m_MyNameText.SetTextColor(kRed);
  m_MyConfirmCheck.SetCheck(1);
  m_MyConfirmCheck.EnableWindow(false);
}

void CGWTradeFrame::MarkSecondConfirmed() {
  m_PartnerNameText.SetTextColor(kRed);
  m_PartnerConfirmCheck.SetCheck(1);
  m_PartnerConfirmCheck.EnableWindow(false);
}

// The item lists keep their records; with the id at 0, later contents messages are dropped.
void CGWTradeFrame::ClearItems() {
  m_MyView.DeleteAllItems();
  m_PartnerView.DeleteAllItems();
  m_nTradeId = 0;
}

bool CGWTradeFrame::SetOfferedItem(int side, const t_ItemKey* key, int defaultIndex, uint32_t count,
                                   uint32_t value, bool useValue, const t_ItemKey* before) {
  // View takes any side other than kOwnSide for the partner's, so a wrong side has to be stopped
  // here.
  if ((side != kOwnSide && side != kPartnerSide) || key == nullptr) return false;
  return SetKeyedIcon(View(side), *key, defaultIndex, useValue ? value : 0, static_cast<int>(count), true,
                      before != nullptr ? *before : t_ItemKey{});
}

bool CGWTradeFrame::SetItemIcon(int side, const t_ItemKey& key, int index, uint32_t iconIndex, int count,
                                bool showCount, const t_ItemKey& replace) {
  if (side != kOwnSide && side != kPartnerSide) return false;
  return SetKeyedIcon(View(side), key, index, iconIndex, count, showCount, replace);
}

void CGWTradeFrame::RecvTradeContents(const uint8_t* pMsg, size_t uSize) {
  const CActorCl* own = OwnActor();
  // The fixed fields read below end at byte 53, so the 56 bytes required cover them. The id at 16
  // must match, which drops messages of another trade.
  if (pMsg == nullptr || uSize < kRecordsAt || m_nTradeId == 0 || qvk::NGetLE32(pMsg + 16) != m_nTradeId ||
      own == nullptr)
    return;
  // Read into locals first: if the offers can't be read, the window keeps its old contents.
  CItemListCl a, b;
  if (!ReadTradeOffers(pMsg, uSize, a, b)) return;
  m_MyView.DeleteAllItems();
  m_PartnerView.DeleteAllItems();
  const uint64_t qwA = qvk::NGetLE64(pMsg + 20), qwB = qvk::NGetLE64(pMsg + 28);
  // The message names two sides without saying which is the own one; the actor's id settles it. If
  // it equals the second, mine is 1: own money comes from byte 44 and the own flag from 53, the
  // partner's from 40 and 52.
  const bool bOwnIsA = own->m_qwUid == qwA;
  if (!bOwnIsA && own->m_qwUid != qwB) return;
  const size_t mine = bOwnIsA ? 0 : 1;
  const uint32_t money[2] = {qvk::NGetLE32(pMsg + 40), qvk::NGetLE32(pMsg + 44)};
  const bool confirmed[2] = {pMsg[52] != 0, pMsg[53] != 0};
  SetMoney(m_MyMoneyBox, &m_nMyMoney, static_cast<int32_t>(money[mine]));
  SetMoney(m_PartnerMoneyBox, &m_nPartnerMoney, static_cast<int32_t>(money[1 - mine]));
  // Must come before the icons are set below, which are read from these lists. The old records
  // leave with a and b at the end.
  m_MyList.Swap(bOwnIsA ? a : b);
  m_PartnerList.Swap(bOwnIsA ? b : a);
  CAskRecordCl* ask = Ask();
  // A flag of 0 leaves an earlier confirmation standing; nothing is taken back here.
  if (confirmed[mine]) {
    SetSelfConfirmed();
    if (ask != nullptr) ask->m_abyFlags[kOwnConfirmed] = 1;
  }
  if (confirmed[1 - mine]) {
    SetPartnerConfirmed();
    if (ask != nullptr) ask->m_abyFlags[kPartnerConfirmed] = 1;
  }
  for (int side : {kOwnSide, kPartnerSide}) {
    const CItemListCl& list = side == kOwnSide ? m_MyList : m_PartnerList;
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const CItemRecordCl* item = list.GetAt(static_cast<int>(i));
      SetItemIcon(side, item->Key(), -1, item->Base().m_dwIconIndex, item->Count(), Stacks(*item),
                  t_ItemKey{});
    }
  }
}

bool CGWTradeFrame::OpenMoneyInput() {
  const POINT at = GetUISystem() != nullptr ? GetUISystem()->GetMousePos() : POINT{0, 0};
  // The pointer is kept until the input reports OK or cancel to OnCommand; null means it could not
  // be opened.
  m_pNumInput = OpenNumInput(*this, u"数値入力", at.x, at.y, 0, OwnMoney(), 0, 0);
  return m_pNumInput != nullptr;
}

// Confirm, accept and cancel each set their flag before sending, so a second click finds it set
// and sends nothing. The flags are set even when there is no request object to send with.
int CGWTradeFrame::OnClick(uint32_t id) {
  CAskRecordCl* ask = Ask();
  CUIRequestCl* request = UIRequest();
  const bool open = m_nTradeId != 0 && ask != nullptr;
  uint8_t none[4] = {};
  // Without a record the flags read as 0 from none. Writes happen only when open is true, and that
  // requires a record.
  uint8_t* flags = ask != nullptr ? ask->m_abyFlags : none;
  const bool ended = flags[kAccepted] != 0 || flags[kCancelled] != 0;
  switch (id) {
    case kMoneyButton:
      // No new amount once the own side has confirmed.
      if (flags[kOwnConfirmed] != 0) return GW_RESULT_HANDLED;
      PlaySound(GetUISystem(), 8);
      return OpenMoneyInput() ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
    case kMyConfirm:
      if (!open || flags[kOwnConfirmed] != 0) return GW_RESULT_HANDLED;
      PlaySound(GetUISystem(), 0);
      flags[kOwnConfirmed] = 1;
      m_MyConfirmCheck.EnableWindow(false);
      if (request != nullptr) request->SendTradeOffer(2);
      return GW_RESULT_HANDLED;
    case kAccept:
      if (!open || ended || flags[kOwnConfirmed] == 0 || flags[kPartnerConfirmed] == 0)
        return GW_RESULT_HANDLED;
      PlaySound(GetUISystem(), 1);
      flags[kAccepted] = 1;
      EnableChoices(false);
      if (request != nullptr) request->SendTradeOffer(1);
      return GW_RESULT_HANDLED;
    default:  // kCancel
      if (!open || ended) return GW_RESULT_HANDLED;
      PlaySound(GetUISystem(), 3);
      flags[kCancelled] = 1;
      EnableChoices(false);
      if (request != nullptr) request->SendTradeOffer(0);
      return GW_RESULT_HANDLED;
  }
}

const CItemListCl* CGWTradeFrame::ListOf(const CGWBase* view) const {
  return view == &m_MyView ? &m_MyList : view == &m_PartnerView ? &m_PartnerList : nullptr;
}

int CGWTradeFrame::OnItemInfo(uintptr_t b, CGWBase* sender) {
  auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
  if (info == nullptr || info->data[0] == 0) return GW_RESULT_HANDLED;
  const t_ItemKey key = KeyOfId(info->data[0]);
  const CItemListCl* list = ListOf(sender);
  // An icon without a list entry gives FillItemTip a null item and an empty name, and its result
  // decides the answer.
  const CItemRecordCl* item = key.IsZero() || list == nullptr ? nullptr : list->FindByKey(key);
  return FillItemTip(item, item != nullptr ? item->DisplayName() : u"", info) ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

// Unhandled lets OnCommand go on with the press, as it did not concern a view. An empty cell
// counts as handled, and a key missing from the list as a failure.
int CGWTradeFrame::OnRightPress(uintptr_t a, uintptr_t c, CGWBase* sender) {
  const CItemListCl* list = ListOf(sender);
  if (a != 2 || c == 0 || list == nullptr) return GW_RESULT_UNHANDLED;
  auto* view = static_cast<CGWIconViewCtrl*>(sender);
  const int index = view->ItemFromPoint(reinterpret_cast<const POINT*>(c));
  const CGWIconViewItem* icon = view->GetItem(index);
  if (icon == nullptr || icon->data[0] == 0) return GW_RESULT_HANDLED;
  const t_ItemKey key = KeyOfId(icon->data[0]);
  if (key.IsZero()) return GW_RESULT_HANDLED;
  const CItemRecordCl* item = list->FindByKey(key);
  if (item == nullptr) return GW_RESULT_FAIL;
  ShowItemInfo(item, sender == &m_MyView ? kOwnSource : kPartnerSource, index, 0);
  return GW_RESULT_HANDLED;
}

int CGWTradeFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1) {
    CAskRecordCl* ask = Ask();
    if (m_nTradeId != 0 && ask != nullptr) {
      const uint8_t* flags = ask->m_abyFlags;
      // After the own confirmation this command is swallowed before the base sees it, and no
      // cancel is sent; a click with kCancel still cancels then.
      if (flags[kOwnConfirmed] != 0) return GW_RESULT_HANDLED;
      // Otherwise an open trade is cancelled first, unless it was already accepted or cancelled,
      // and the base acts afterwards.
      if (flags[kAccepted] == 0 && flags[kCancelled] == 0) {
        ask->m_abyFlags[kCancelled] = 1;
        EnableChoices(false);
        if (CUIRequestCl* request = UIRequest()) request->SendTradeOffer(0);
      }
    }
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  }
  if (code == GWBN_CLICKED) {
    if (a == kMoneyButton || a == kMyConfirm || a == kAccept || a == kCancel) return OnClick(uint32_t(a));
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  }
  if (code == GWIVN_DRAWINFO) return OnItemInfo(b, sender);
  if (code == GWIVN_OTHERDOWN)
    if (const int result = OnRightPress(a, c, sender); result != GW_RESULT_UNHANDLED) return result;
  if (code == GW_NM_MONEY_BEGINDRAG) return GW_RESULT_FAIL;
  if (code == GW_NM_NUMINPUT_OK) {
    m_pNumInput = nullptr;
    // The amount entered arrives in a. The money box stays as it is until the server's contents
    // bring the new sum.
    if (CUIRequestCl* request = UIRequest())
      request->SendMoneyMove(static_cast<uint32_t>(a), CUIRequestCl::kInventory, CUIRequestCl::kTrade, -1);
    return GW_RESULT_HANDLED;
  }
  if (code == GW_NM_NUMINPUT_CANCEL) m_pNumInput = nullptr;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWTradeFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  CGWLayoutFrame::DrawSkinBackground(ctx);
  if (IsVisibleRectEmpty() || GetUISystem() == nullptr) return GW_RESULT_HANDLED;
  RECT visible;
  GetVisibleClientRect(&visible);
  CGWViewportScope scope(ctx, visible);
  const RECT& c = ClientRectScreen();
  // The mark is 64 square, centred across and 64 below the top: with left 100 and right 340 the
  // middle is 220, so it spans 188 to 252.
  const LONG x = (c.left + c.right) / 2 - 32, y = c.top + 64;
  const RECT mark{x, y, x + 64, y + 64};
  GetUISystem()->GetImageSrc()->DrawImage(ctx, kBackMark, &mark, nullptr);
  return GW_RESULT_HANDLED;
}
