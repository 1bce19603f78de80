/*
 * Holds copies of the items picked for a trade, bounds their counts, prices them and turns them
 * into one buy or sell request. Start picks the mode and the shop actor, after which Add and the
 * count buttons ask GetAddableCount, which leads to BuyCount or SellCount. The record list and the
 * view rows share their indexes, and each row carries the address of its entry, so both must
 * change together. The running total has to follow every such change too. Prices come through the
 * shop frame, so it must be set before anything can be bought. Execute sends the basket or first
 * asks for confirmation.
 */
#include "CGWBasketFrame.h"

#include "CGWModelessMsgBox.h"
#include "CGWNumInputFrame.h"
#include "CGWShopFrame.h"
#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

#include "CItemRecordCl.h"
#include "CUIRequestCl.h"
#include "MsgText.h"

#include <algorithm>
#include <new>

using namespace itemwnd;

namespace {

constexpr int kButtonH = 24, kButtonW = 64;

// Totals are formed in 64 bits and limited here, so a large sum stops at the 32-bit bound instead
// of wrapping round.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool CGWBasketFrame::Create(CGWUISystem* ui, int x, int y, int w, int h, CGWBase* parent, CGWBase* owner,
                            uint32_t ctrlID) {
  return CGWBase::Create(ui, u"", x, y, w, h, 0x24, 0, parent, owner, ctrlID, 0, 0);
}

int CGWBasketFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  // Y is the top of the button row, and the total and money rows are placed upwards from it. With
  // H = 300, Y is 276, the total label sits at 227 and the money label at 249.
  const int bw = kButtonW + 52, Y = H - kButtonH;
  CGWUISystem* ui = GetUISystem();
  const std::u16string unit = GetMsgText(6839);
  m_TotalFrame.m_nLook = 1;
  m_MoneyFrame.m_nLook = 1;
  // Each step runs only if the ones before it succeeded, so the first failure skips the rest and
  // ends in GW_RESULT_FAIL.
  bool ok = m_TitleText.Create(ui, nullptr, 0, 0, W, 22, 0x10000024, 0x60000, this, this, 0, 0, 0);
  ok = ok && m_ItemView.Create(ui, nullptr, 1, 22, W - 2, 163, 0x8000024, 0, this, this, kViewId, 0, 0);
  ok = ok && m_TotalLabel.Create(ui, GetMsgText(6840).c_str(), 8, Y - 49, 40, 20, 0x10000024, 0, this, this,
                                 0, 0, 0);
  ok = ok && m_TotalFrame.Create(ui, nullptr, 56, Y - 53, 92, 20, 0x10000024, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_TotalBox.Create(ui, nullptr, 56, Y - 53, 92, 20, 0x10000024, 0, this, this, 0, 0, 0);
  ok =
      ok && m_TotalUnit.Create(ui, unit.c_str(), 156, Y - 49, 40, 20, 0x10000024, 0x100, this, this, 0, 0, 0);
  ok = ok && m_MoneyLabel.Create(ui, GetMsgText(6841).c_str(), 8, Y - 27, 40, 20, 0x10000024, 0, this, this,
                                 0, 0, 0);
  ok = ok && m_MoneyFrame.Create(ui, nullptr, 56, Y - 31, 92, 20, 0x10000024, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_MoneyBox.Create(ui, nullptr, 56, Y - 31, 92, 20, 0x10000024, 0, this, this, 0, 0, 0);
  ok =
      ok && m_MoneyUnit.Create(ui, unit.c_str(), 156, Y - 27, 40, 20, 0x10000024, 0x100, this, this, 0, 0, 0);
  ok = ok && m_ExecButton.Create(ui, GetMsgText(6842).c_str(), (W - 2 * bw - 10) / 2, Y, bw, kButtonH, 0x24,
                                 0, this, this, kExecId, 0, 0);
  ok = ok && m_CloseButton.Create(ui, GetMsgText(6843).c_str(), W - bw, Y, bw, kButtonH, 0x24, 0, this, this,
                                  kCloseId, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* text : {&m_TotalLabel, &m_TotalUnit, &m_MoneyLabel, &m_MoneyUnit})
    text->SetTextColor(kTextColor);
  for (CGWMoneyBoxCtrl* box : {&m_TotalBox, &m_MoneyBox}) {
    box->SetTextColor(kTextColor);
    box->SetTextBackColor(0);
    box->SetMoney(0);
  }
  return GW_RESULT_HANDLED;
}

int CGWBasketFrame::OnDestroy() {
  // The number input is a separate window that reports back to this one, so it is closed before
  // the basket goes.
  if (CGWBase::IsCreated(m_pNumInput)) m_pNumInput->DestroyWindow();
  m_pNumInput = nullptr;
  return CGWBaseFrame::OnDestroy();
}

int CGWBasketFrame::OnDraw(CGWDrawContext* /*ctx*/, uint32_t /*value*/) {
  // Reading the money at each draw keeps the display current without a notice when the amount
  // changes.
  m_MoneyBox.SetMoney(OwnMoney());
  return GW_RESULT_HANDLED;
}

void CGWBasketFrame::ShowTotal() {
  m_TotalBox.SetMoney(m_nTotal);
}

// The rows carry addresses of list entries, so neither side may be emptied alone. The actor id and
// the mode stay, which lets Execute and SendSell clear first and still address their request.
void CGWBasketFrame::Clear() {
  m_BasketList.DeleteAll();
  m_ItemView.DeleteAllItems();
  m_nTotal = 0;
  ShowTotal();
}

// Actor id and mode are set even when this returns false for want of an own actor; the entry limit
// and captions are then left as they were.
bool CGWBasketFrame::Start(uint64_t qwShopActor, int mode) {
  Clear();
  m_NpcId = qwShopActor;
  m_nMode = mode;
  m_pInputRecord = nullptr;
  m_pNumInput = nullptr;
  if (OwnActor() == nullptr) return false;
  m_MoneyBox.SetMoney(OwnMoney());
  m_BasketList.m_nLimit = kMaxEntries;
  if (IsCreated()) {
    m_ExecButton.SetCaption(GetMsgText(mode == kBuy ? 6835 : 6836).c_str());
    m_TitleText.SetText(GetMsgText(mode == kBuy ? 6837 : 6838).c_str());
  }
  return true;
}

// The input and its record are let go before the entries are deleted. The zero actor id makes
// Execute refuse until the next Start.
void CGWBasketFrame::Reset() {
  if (m_pNumInput != nullptr) SendMessage(m_pNumInput, 1, 0, 0, 0);
  m_pNumInput = nullptr;
  m_pInputRecord = nullptr;
  Clear();
  m_NpcId = 0;
}

// The product is cut towards zero, so price 15 at rate 0.5 gives 7. The range test is written as a
// negation so that a NaN rate also ends in 0, and it must come before the cast, which is undefined
// for values outside the range.
int32_t CGWBasketFrame::UnitPrice(const CItemRecordCl& record) const {
  if (m_pShopFrame == nullptr) return 0;
  const bool buy = m_nMode == kBuy;
  const uint32_t price = buy ? record.Base().m_dwBuyPrice : record.Base().m_dwSellPrice;
  const float product =
      static_cast<float>(price) * (buy ? m_pShopFrame->BuyRate() : m_pShopFrame->SellRate());
  // A rate gone wild never makes a price beyond what 32 bits hold.
  if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0;
  return static_cast<int32_t>(product);
}

// Recounts everything from the entries, while Add and RemoveEntry only adjust the running total by
// their own share.
int32_t CGWBasketFrame::CalcTotal() const {
  int64_t total = 0;
  for (uint32_t i = 0; i < m_BasketList.Count(); ++i) {
    const CItemRecordCl* entry = m_BasketList.GetAt(int(i));
    total += int64_t{UnitPrice(*entry)} * entry->Count();
  }
  return Clamp32(total);
}

// Compares addresses and never reads through the given pointer, so it may be asked about an entry
// that has since been removed.
int CGWBasketFrame::FindEntryByRecord(const CItemRecordCl* record) const {
  for (uint32_t i = 0; i < m_BasketList.Count(); ++i)
    if (m_BasketList.GetAt(int(i)) == record) return int(i);
  return -1;
}

int CGWBasketFrame::FindEntryByKey(const t_ItemKey& key) const {
  return key.IsZero() ? -1 : m_BasketList.IndexOfKey(key);
}

// The first entry of the record's item id that can take `more` pieces within the stack limit.
int CGWBasketFrame::FindEntryByCount(const CItemRecordCl& record, int32_t more) const {
  for (uint32_t i = 0; i < m_BasketList.Count(); ++i) {
    const CItemRecordCl* entry = m_BasketList.GetAt(int(i));
    // With a stack limit of 20, an entry of 15 takes 5 more but not 6; a partial fit does not
    // count.
    if (entry->SrcId() == record.SrcId() && entry->Count() + more <= entry->Base().m_shMaxCount)
      return int(i);
  }
  return -1;
}

// Fills the existing stacks in order and puts the remainder in one new entry. With limit 20,
// stacks of 18 and 15 and a record of 10, they take 2 and 5, and a new entry gets 3. A false
// result leaves the list already changed, so it should be a scratch list.
bool CGWBasketFrame::SimulateAdd(CItemListCl& list, const CItemRecordCl& record) {
  int32_t rest = record.Count();
  for (uint32_t i = 0; i < list.Count() && rest > 0; ++i) {
    CItemRecordCl* stack = list.GetAt(int(i));
    if (stack->SrcId() != record.SrcId()) continue;
    // A stack already above its limit counts as having no room; a negative value would take pieces
    // away from it.
    const int32_t room = std::max(0, stack->Base().m_shMaxCount - stack->Count());
    const int32_t take = std::min(room, rest);
    stack->SetCount(static_cast<int16_t>(stack->Count() + take));
    rest -= take;
  }
  if (rest <= 0) return true;
  if (static_cast<int32_t>(list.Count()) >= list.m_nLimit) return false;
  std::unique_ptr<CItemRecordCl> copy = record.Clone();
  copy->SetCount(static_cast<int16_t>(rest));
  // Copies of merchandise carry no key; the list takes any number of those.
  list.Insert(-1, std::move(copy));
  return true;
}

// Works on clones, so the own items stay untouched. The caller must set the limit of out
// beforehand, at least as high as both source limits. After a false result out may be partly
// filled.
bool CGWBasketFrame::SimulateMerge(CItemListCl& out, const CItemListCl& own, const CItemListCl& basket) {
  out.DeleteAll();
  if (out.m_nLimit < own.m_nLimit || out.m_nLimit < basket.m_nLimit) return false;
  for (uint32_t i = 0; i < own.Count(); ++i) out.Insert(-1, own.GetAt(int(i))->Clone());
  for (uint32_t i = 0; i < basket.Count(); ++i)
    if (!SimulateAdd(out, *basket.GetAt(int(i)))) return false;
  return true;
}

int32_t CGWBasketFrame::GetStackRoom(const CItemListCl& list, const CItemRecordCl& record) {
  const int32_t limit = record.Base().m_shMaxCount;
  // A free slot can hold a whole new stack, so the existing ones matter only when the list is
  // full.
  if (static_cast<int32_t>(list.Count()) < list.m_nLimit) return limit;
  return std::min(limit, StackRoom(list, record.SrcId()));
}

// Lowers wanted step by step: first by inventory room with the present basket already counted in,
// then by basket entries, then by money. False means a hard refusal, while true may still leave
// wanted at zero or below, which GetAddableCount sorts out.
bool CGWBasketFrame::BuyCount(const CItemRecordCl& record, int32_t& wanted) const {
  const int32_t money = OwnMoney();
  const CItemListCl* own = OwnItems();
  if (money <= 0 || own == nullptr) return false;
  CItemListCl sim;
  sim.m_nLimit = own->m_nLimit;
  if (!SimulateMerge(sim, *own, m_BasketList)) return false;
  if (Stacks(record)) {
    wanted = std::min({wanted, int32_t{record.Base().m_shMaxCount}, GetStackRoom(sim, record)});
  } else {
    if (static_cast<int32_t>(sim.Count()) >= sim.m_nLimit) return false;
    wanted = 1;
  }
  // An existing entry is used only if it takes all the wanted pieces; otherwise a new one is
  // needed, which a full basket cannot give.
  const bool opensEntry = !Stacks(record) || FindEntryByCount(record, wanted) < 0;
  if (opensEntry && IsFull()) return false;
  const int32_t unit = UnitPrice(record);
  if (unit <= 0) {
    wanted = 0;
  } else if (int64_t{unit} * wanted + m_nTotal > money) {
    // With money 1000, total 400 and unit price 250, three pieces would cost too much, and 600 /
    // 250 leaves 2. The result is negative if the total already exceeds the money.
    wanted = (money - m_nTotal) / unit;
  }
  return true;
}

bool CGWBasketFrame::SellCount(const CItemRecordCl& record, int32_t& wanted) const {
  const CItemListCl* own = OwnItems();
  // The item is looked up again in the current inventory, so the limit is the count owned now and
  // not the one in the copy.
  const CItemRecordCl* item = own != nullptr ? own->FindByKey(record.Key()) : nullptr;
  if (item == nullptr || item->Base().m_dwSellPrice == 0 ||
      static_cast<int32_t>(item->Base().m_dwSellPrice) < 0)
    return false;
  const int32_t owned = item->Count();
  const int entry = FindEntryByKey(record.Key());
  if (Stacks(record)) {
    int32_t already = 0;
    if (entry >= 0) {
      already = m_BasketList.GetAt(entry)->Count();
    } else if (IsFull()) {
      return false;
    }
    // Pieces already in the basket are taken off: owning 30 with 12 entered, a wish for 25 becomes
    // 18.
    wanted = std::min(wanted, owned - already);
  } else {
    // An item that does not stack goes in once per key, as a single piece.
    if (entry >= 0 || IsFull()) return false;
    wanted = 1;
  }
  return true;
}

bool CGWBasketFrame::GetAddableCount(const CItemRecordCl* record, int32_t wanted, int32_t* allowed) const {
  // Set to zero first, so that every refusal below leaves zero with the caller. BeginCountInput
  // relies on this and ignores the result.
  if (allowed != nullptr) *allowed = 0;
  if (record == nullptr || wanted <= 0) return false;
  if (m_nMode == kBuy && !BuyCount(*record, wanted)) return false;
  if (m_nMode == kSell && !SellCount(*record, wanted)) return false;
  if (allowed != nullptr) *allowed = std::max(0, wanted);
  return wanted > 0;
}

// The row keeps the raw address of the entry, so the entry must stay in the list as long as the
// row exists.
void CGWBasketFrame::AddViewRow(int index, CItemRecordCl* entry) {
  m_ItemView.AddItem(index, 1, entry->Base().m_dwIconIndex, 0, entry->DisplayName().c_str(), entry->Count(),
                     reinterpret_cast<uintptr_t>(entry), 0);
}

bool CGWBasketFrame::Add(std::unique_ptr<CItemRecordCl> copy) {
  int32_t allowed = 0;
  if (copy == nullptr || !GetAddableCount(copy.get(), copy->Count(), &allowed)) return false;
  // The price has to be read now, because the copy is moved into the list further down and is null
  // afterwards.
  const int32_t unit = UnitPrice(*copy);
  int merged = -1;
  if (Stacks(*copy))
    merged = m_nMode == kSell ? FindEntryByKey(copy->Key()) : FindEntryByCount(*copy, allowed);
  if (merged >= 0) {
    CItemRecordCl* entry = m_BasketList.GetAt(merged);
    entry->SetCount(static_cast<int16_t>(entry->Count() + allowed));
    // The row is replaced at the same index, which keeps rows and entries in step.
    m_ItemView.DeleteItem(merged);
    AddViewRow(merged, entry);
  } else {
    if (Stacks(*copy)) copy->SetCount(static_cast<int16_t>(allowed));
    const int at = m_BasketList.Insert(-1, std::move(copy));
    // A refused insertion returns before the view and the total are touched.
    if (at < 0) return false;
    AddViewRow(-1, m_BasketList.GetAt(at));
  }
  m_nTotal = Clamp32(int64_t{m_nTotal} + int64_t{unit} * allowed);
  ShowTotal();
  return true;
}

// Stores the count as given and rejects only zero and negative values, so stack, stock and money
// limits must be settled before the call. The owner is told through code 1025, as after
// RemoveEntry.
bool CGWBasketFrame::SetEntryCount(int index, int32_t count) {
  CItemRecordCl* entry = m_BasketList.GetAt(index);
  CBasketItemViewItem* row = m_ItemView.GetItem(index);
  if (entry == nullptr || row == nullptr || count <= 0) return false;
  entry->SetCount(static_cast<int16_t>(count));
  row->m_nCount = count;
  m_nTotal = CalcTotal();
  ShowTotal();
  PostNotify(GetOwner(), 1025, 0, 0, 0, this);
  return true;
}

bool CGWBasketFrame::IsStackable(int row) const {
  const CItemRecordCl* entry = m_BasketList.GetAt(row);
  return entry != nullptr && Stacks(*entry);
}

// The stack limit is tested separately because a buy may be allowed one more piece in a new entry:
// at 20 of 20 this entry must not grow, even with inventory room left.
void CGWBasketFrame::CountUp(int row) {
  if (!IsStackable(row)) return;
  const CItemRecordCl* entry = m_BasketList.GetAt(row);
  int32_t allowed = 0;
  // The entry itself counts as already in the basket, so ask for one more of its item.
  if (GetAddableCount(entry, 1, &allowed) && entry->Count() + 1 <= entry->Base().m_shMaxCount) {
    PlaySound(GetUISystem(), 4);
    SetEntryCount(row, entry->Count() + 1);
  } else {
    PlaySound(GetUISystem(), 5);
  }
}

void CGWBasketFrame::CountDown(int row) {
  if (!IsStackable(row)) return;
  const CItemRecordCl* entry = m_BasketList.GetAt(row);
  // The count stops at 1; an entry leaves the basket by being dropped outside the window, not by
  // counting down.
  if (entry->Count() - 1 > 0) {
    PlaySound(GetUISystem(), 4);
    SetEntryCount(row, entry->Count() - 1);
  } else {
    PlaySound(GetUISystem(), 5);
  }
}

void CGWBasketFrame::BeginCountInput(int row) {
  if (!IsStackable(row)) return;
  CItemRecordCl* entry = m_BasketList.GetAt(row);
  PlaySound(GetUISystem(), 8);
  const int32_t limit = entry->Base().m_shMaxCount;
  int32_t more = 0;
  GetAddableCount(entry, limit, &more);
  const POINT at = GetUISystem() != nullptr ? GetUISystem()->GetMousePos() : POINT{0, 0};
  // The upper bound is what is in the entry plus what may still be added, within the stack limit:
  // 5 and 10 more with limit 20 give 15, while 5 and 18 more give 20.
  const int32_t maximum = std::min(entry->Count() + more, limit);
  m_pNumInput = OpenNumInput(*this, u"売却", at.x, at.y, 1, maximum, entry->Count(), kNumInputId);
  if (m_pNumInput == nullptr) return;
  // The answer arrives later through OnCommand, so the entry is remembered until the input is
  // confirmed or cancelled.
  m_pInputRecord = entry;
  m_nInputMin = 1;
  m_nInputMax = maximum;
}

void CGWBasketFrame::OnNumInputOk(int32_t value) {
  // The entry may have been removed while the input was open, so its current index is searched for
  // instead of a stored one.
  const int index = m_pInputRecord != nullptr ? FindEntryByRecord(m_pInputRecord) : -1;
  if (index >= 0 && value != 0) SetEntryCount(index, value);
  m_pNumInput = nullptr;
  m_pInputRecord = nullptr;
}

bool CGWBasketFrame::RemoveEntry(int index) {
  const CItemRecordCl* entry = m_BasketList.GetAt(index);
  if (entry == nullptr) return false;
  // The share of the total is worked out while the entry still exists, and the row goes before the
  // entry whose address it carries.
  m_nTotal = Clamp32(int64_t{m_nTotal} - int64_t{UnitPrice(*entry)} * entry->Count());
  m_ItemView.DeleteItem(index);
  m_BasketList.RemoveAt(index);
  PostNotify(GetOwner(), 1025, 0, 0, 0, this);
  ShowTotal();
  return true;
}

bool CGWBasketFrame::Execute() {
  CUIRequestCl* request = UIRequest();
  const int entries = static_cast<int>(m_BasketList.Count());
  if (request == nullptr || request->IsBusy() || entries == 0 || m_NpcId == 0) return false;
  if (m_nMode == kBuy) {
    // The money may have changed since the entries were added, so the total is compared again
    // before sending.
    if (entries > kMaxEntries || m_nTotal > OwnMoney() || m_pShopFrame == nullptr) {
      Clear();
      return false;
    }
    PlaySound(GetUISystem(), 1);
    std::vector<uint32_t> rows;
    for (int i = 0; i < entries; ++i) {
      const CItemRecordCl* entry = m_BasketList.GetAt(i);
      // A purchase is sent as pairs of numbers: the item's index in the shop, then the count.
      rows.push_back(static_cast<uint32_t>(m_pShopFrame->FindItemIndex(entry)));
      rows.push_back(static_cast<uint32_t>(entry->Count()));
    }
    Clear();
    request->SendShopBuy(uint32_t(m_NpcId), uint32_t(m_NpcId >> 32), rows);
    return true;
  }
  if (m_nMode != kSell) return true;
  if (entries > kMaxEntries) {
    Clear();
    return false;
  }
  // A sale that would lift the money above the limit is not sent yet. The basket stays filled
  // while the box is open, and true then means only that the question was put; the answer comes as
  // code 85 in OnCommand.
  if (int64_t{OwnMoney()} + m_nTotal > kMoneyLimit) {
    auto* box = new (std::nothrow) CGWModelessMsgBox;
    if (box == nullptr) return false;
    if (!box->Create(GetUISystem(), kConfirmBoxId, GetMsgText(6844).c_str(), GetMsgText(6845).c_str(), 0x214,
                     m_pShopFrame, this, 0)) {
      delete box;
      return false;
    }
    return true;
  }
  PlaySound(GetUISystem(), 1);
  SendSell();
  return true;
}

void CGWBasketFrame::SendSell() {
  // Each entry gives its key words, the inventory marker and its count. They are collected before
  // Clear deletes the entries, and an empty basket sends nothing.
  std::vector<uint32_t> rows;
  for (uint32_t i = 0; i < m_BasketList.Count(); ++i) {
    const CItemRecordCl* entry = m_BasketList.GetAt(int(i));
    for (uint32_t word : entry->Key().m_adwWords) rows.push_back(word);
    rows.push_back(CUIRequestCl::kInventory);
    rows.push_back(static_cast<uint32_t>(entry->Count()));
  }
  Clear();
  CUIRequestCl* request = UIRequest();
  if (request != nullptr && !rows.empty())
    request->SendShopSell(uint32_t(m_NpcId), uint32_t(m_NpcId >> 32), rows);
}

void CGWBasketFrame::ShowEntryInfo(const POINT* point) {
  const int index = m_ItemView.ItemFromPoint(point);
  const CItemRecordCl* entry = m_BasketList.GetAt(index);
  if (entry != nullptr) ShowItemInfo(entry, kInfoSource, index, m_nMode == kBuy ? 1 : 2);
}

// The basket does not close itself but passes the wish to the shop frame, and does nothing while a
// request is still running.
void CGWBasketFrame::RequestClose() {
  if (RequestBusy() || m_pShopFrame == nullptr) return;
  PostNotify(m_pShopFrame, 1, 0, 0, 0, this);
}

int CGWBasketFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case GWBN_CLICKED:
      if (sender == &m_ExecButton) {
        Execute();
      } else if (sender == &m_CloseButton) {
        RequestClose();
      } else if (sender == &m_ItemView) {
        if (a == CBasketItemViewItemCtrl::kUp) CountUp(int(b));
        if (a == CBasketItemViewItemCtrl::kDown) CountDown(int(b));
        if (a == CBasketItemViewItemCtrl::kInput) BeginCountInput(int(b));
      }
      break;
    case GWIVN_PRESS:
      PlaySound(GetUISystem(), 4);
      return GW_RESULT_HANDLED;
    case GWIVN_DROP: {
      if (sender != &m_ItemView || b == 1) break;
      const POINT cursor = GetUISystem() != nullptr ? GetUISystem()->GetMousePos() : POINT{0, 0};
      const RECT& rc = WindowRect();
      // The right and bottom edges count as outside: in a window from 100 to 300, a drop at x =
      // 300 removes the entry and one at 299 keeps it.
      if (cursor.x < rc.left || cursor.x >= rc.right || cursor.y < rc.top || cursor.y >= rc.bottom)
        RemoveEntry(int(a));
      return GW_RESULT_HANDLED;
    }
    case GWIVN_OTHERDOWN:
      // Here c carries the address of a POINT, hence the test for zero before the cast.
      if (sender == &m_ItemView && a == 2 && c != 0) ShowEntryInfo(reinterpret_cast<const POINT*>(c));
      return GW_RESULT_HANDLED;
    case GWIVN_DBLCLK:
      return GW_RESULT_HANDLED;
    case GW_NM_NUMINPUT_OK:
      OnNumInputOk(static_cast<int32_t>(a));
      return GW_RESULT_HANDLED;
    case GW_NM_NUMINPUT_CANCEL:
      m_pNumInput = nullptr;
      m_pInputRecord = nullptr;
      return GW_RESULT_HANDLED;
    case 85:
      // Only answer 3 of the confirmation box sends the held sale; with another answer the basket
      // keeps its entries.
      if (a == kConfirmBoxId && b == 3) SendSell();
      break;
    default:
      break;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}
