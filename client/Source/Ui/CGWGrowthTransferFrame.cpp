/*
 * Runs one transfer of a growth item copy, on the giving or the receiving side. RecvAsk starts it,
 * sets m_bGiving and, when giving, fills the list; on the receiving side RecvOffer later puts the
 * offered item into the m_Recv window. Give or End sends the answer and marks it in the ask record
 * of the player's own data, which makes End do nothing once Give has run. Reset readies the frame
 * for the next transfer.
 */
#include "CGWGrowthTransferFrame.h"

#include "GrowthWindowMetrics.h"
#include "ItemWindowCommon.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CItemListCl.h"
#include "CMyCharaDataCl.h"
#include "CUIRequestCl.h"
#include "Growth/GrowthTransfer.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"

using namespace itemwnd;

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kColorId = 4;

const CActorCl* FindActor(uint64_t qwId) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pActorManager != nullptr ? game->m_pActorManager->Find(qwId) : nullptr;
}

CAskRecordCl* PendingAsk() {
  CMyCharaDataCl* data = GsOwnCharaData();
  return data != nullptr ? &data->m_GrowthAsk : nullptr;
}

// A copy has the growth flag set and the master flag clear; a master or an ordinary item fails the
// test.
bool IsCopy(const CItemRecordCl& item) {
  const uint32_t flags = item.Base().m_dwFlags;
  return (flags & t_GrowthItem::kFlagGrowth) != 0 && (flags & t_GrowthItem::kFlagMaster) == 0;
}

void SendAnswer(uint32_t dwAnswer, bool bGiving, const t_ItemKey& key) {
  CUIRequestCl* request = UIRequest();
  const uint32_t* w = key.m_adwWords;
  if (request != nullptr) request->SendGrowthTransfer(dwAnswer, bGiving, {w[0], w[1], w[2], w[3]});
}

}  // namespace

int CGWGrowthTransferFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int H = rc.bottom - rc.top, B = kGrowthButtonW, BH = kGrowthButtonH;
  CGWUISystem* ui = GetUISystem();
  m_Frame.m_nLook = 1;
  bool ok = m_Title.Create(ui, u"グロウアイテム譲渡：アイテムの選択", 0, 0, 192, 22, 0x10000024, 0x60000,
                           this, this, 0, 0, 0);
  ok = ok && m_Frame.Create(ui, nullptr, 0, 22, 192, 246, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok && m_List.Create(ui, nullptr, 1, 22, 190, 245, 0x8000024, 0, this, this, kListId, 0, 0);
  ok = ok && m_Give.Create(ui, u"渡す", 16, H - BH, B, BH, 0x24, 0, this, this, kGiveId, 0, 0);
  ok = ok && m_End.Create(ui, u"終了", B + 32, H - BH, B, BH, 0x24, 0, this, this, kEndId, 0, 0);
  ok = ok && m_Recv.Create(ui, u"グロウアイテムの譲渡(受け)", B + 32, H - BH, 228, 276, 0x104188, 0, nullptr,
                           this, kRecvId, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_Recv.ShowWindow(GW_SW_HIDE);
  return GW_RESULT_HANDLED;
}

int CGWGrowthTransferFrame::OnDestroy() {
  // m_Recv was created with this frame as owner but without a parent, so it is taken down
  // explicitly here.
  m_Recv.Hide();
  m_Recv.DestroyWindow();
  return CGWLayoutFrame::OnDestroy();
}

int CGWGrowthTransferFrame::OnResize(int, int) {
  return GW_RESULT_HANDLED;
}

int CGWGrowthTransferFrame::GetMinMaxSize(RECT* out) {
  CGWLayoutFrame::GetMinMaxSize(out);
  *out = RECT{320, 480, 320, 1024};
  return GW_RESULT_HANDLED;
}

int CGWGrowthTransferFrame::OnClose() {
  // Closing the window counts as declining, without the sound; End ignores it when an answer has
  // already been given.
  End(false);
  return CGWLayoutFrame::OnClose();
}

int CGWGrowthTransferFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && sender == &m_Give) return Give(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && sender == &m_End) return End(true), GW_RESULT_HANDLED;
  if (sender == &m_List && code == GWIVN_PRESS) return SelectRow(int(a)), GW_RESULT_HANDLED;
  if (sender == &m_List && code == GWIVN_OTHERDOWN) return GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Until the message is read, is found to be meant for the own player and the other player's actor
// is found, nothing is changed.
bool CGWGrowthTransferFrame::RecvAsk(const uint8_t* pMsg, size_t uSize) {
  t_GrowthTransferAsk ask;
  const CActorCl* own = OwnActor();
  if (!ReadGrowthTransferAsk(pMsg, uSize, ask) || own == nullptr || own->m_qwUid != ask.m_qwPlayerId)
    return false;
  const CActorCl* other = FindActor(ask.m_qwOtherId);
  if (other == nullptr) return false;
  const std::u16string name = other->GetNameString();
  SetText(name.c_str());
  m_dwTransferId = ask.m_dwTransferId;
  // The rows point at records held by m_Items, so the list is emptied first.
  m_List.DeleteAllItems();
  m_Items.clear();
  m_bGiving = ask.m_bGiving;
  if (!m_bGiving) {
    PutSysMsgF(kChatSystem, kColorId, u"### %sさんがグロウアイテムを譲渡しようとしています。\n",
               name.c_str());
    // The receiving side has nothing to choose from, so m_Recv opens empty and waits for the
    // offer.
    m_Recv.ShowEmpty();
    return true;
  }
  PutSysMsgF(kChatSystem, kColorId, u"### %sさんにグロウアイテムを譲渡します。\n", name.c_str());
  if (!ReadGrowthTransferItems(pMsg, uSize, m_Items)) return false;
  FillList();
  return true;
}

// Only copies get a row, so a row number is not an index into m_Items: with a master first and a
// copy second, the copy is row 0. Use RecordOf to get from a row to its item.
void CGWGrowthTransferFrame::FillList() {
  for (const t_GrowthItem& item : m_Items)
    if (IsCopy(*item.m_pItem)) m_List.AddRecord(*item.m_pItem, item.CopyPrice());
}

void CGWGrowthTransferFrame::RecvOffer(const uint8_t* pMsg, size_t uSize) {
  uint32_t dwId = 0;
  // An offer whose id differs from m_dwAskedId is dropped; of a matching one, only the first item
  // is shown.
  if (!ReadGrowthOfferId(pMsg, uSize, dwId) || dwId != m_dwAskedId || OwnActor() == nullptr) return;
  CItemListCl offered;
  ReadGrowthOfferItems(pMsg, uSize, offered);
  m_Recv.SetItem(offered.GetAt(0));
}

void CGWGrowthTransferFrame::Give() {
  CAskRecordCl* ask = PendingAsk();
  if (m_dwTransferId == 0 || ask == nullptr) return;
  PlaySound(GetUISystem(), 1);
  // From here on End returns early, so closing the window can't send a refusal after this.
  ask->m_abyFlags[kDecided] = 1;
  if (!m_bGiving) {
    SendAnswer(1, false, t_ItemKey{});
  } else {
    const CItemRecordCl* item = m_List.RecordOf(m_List.GetSelectedIndex());
    // Without a copy chosen nothing goes out; the exchange ends only through the server.
    if (item == nullptr || !IsCopy(*item)) return;
    // The giver must name the chosen copy by its key, while the receiver above accepts without
    // choosing an item.
    SendAnswer(1, true, item->Key());
  }
  // Give doesn't test kDecided itself; disabling the window is what holds off a second click.
  // Reset enables it again.
  EnableWindow(false);
}

// Declines at most once per ask: the kCancelled mark makes a later call return early, as when the
// end button is followed by closing the window. With no transfer running, nothing is sent.
void CGWGrowthTransferFrame::End(bool bSound) {
  CAskRecordCl* ask = PendingAsk();
  if (m_dwTransferId == 0 || ask == nullptr || ask->m_abyFlags[kDecided] != 0 ||
      ask->m_abyFlags[kCancelled] != 0)
    return;
  if (bSound) PlaySound(GetUISystem(), 3);
  ask->m_abyFlags[kCancelled] = 1;
  SendAnswer(0, m_bGiving, t_ItemKey{});
}

void CGWGrowthTransferFrame::SelectRow(int nRow) {
  PlaySound(GetUISystem(), 4);
  m_List.ColourRows(nRow, kChosenColor);
}

bool CGWGrowthTransferFrame::Reset() {
  // A transfer id of 0 turns Give and End into no-ops until RecvAsk stores a new one.
  m_dwTransferId = 0;
  m_dwAskedId = 0;
  if (m_List.IsCreated()) m_List.DeleteAllItems();
  m_Items.clear();
  m_bGiving = false;
  EnableWindow(true);
  if (m_Recv.IsCreated()) m_Recv.Hide();
  return true;
}
