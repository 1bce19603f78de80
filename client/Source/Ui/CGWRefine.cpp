/*
 * Runs the synthesis of two own items from the choice of materials to the display of the result.
 * SetMaterial fills a slot and, with both filled, asks the server for candidates, which
 * OnRefineList puts on the result pages. OnCommand leads through one or two confirmation boxes to
 * SendRefineRequest. OnRefineOutcome then starts a countdown that OnUpdate finishes by showing the
 * item and closing. Fee, vial count and failure risk all come from the effect levels held in the
 * panels, so those must be filled first.
 */
#include "CGWRefine.h"

#include "CGWImageSrcManager.h"
#include "CGWModelessMsgBox.h"
#include "CGWPtInRect.h"
#include "CGWSkinPartName.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CUIRequestCl.h"
#include "Craft/CraftOutcome.h"
#include "Craft/OwnItemLookup.h"
#include "Craft/RefineList.h"
#include "GsRecvCommon.h"
#include "Item/ItemWindowData.h"
#include "NetRequestSenders.h"
#include "RefineTable.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kConfirmBox = 5300, kRiskBox = 5301;
constexpr uint32_t kOkCancel = 531;
constexpr int kChatSystem = 14;
constexpr uint32_t kRefusalColour = 65;
constexpr int kTabWidth = 80, kTabHeight = 24;
// Message 372: the new item's key at 24, the outcome at 40.
constexpr size_t kResultKeyAt = 24, kOutcomeAt = 40;
// OnDraw passes these ids to DrawImage as plain numbers, so a changed id must be changed there
// too.
const CGWSkinPartName kSkinParts[] = {{"GW_IMG_IDX_ITEM_A_LABEL", 300003},    {"GW_IMG_IDX_ITEM_B_LABEL", 300004},
                                      {"GW_IMG_IDX_GLYPHVIAL_FRAME", 300006}, {"GW_IMG_IDX_LINE_LEFT", 300007},
                                      {"GW_IMG_IDX_LINE_RIGHT", 300008},      {"GW_IMG_IDX_LINE_CENTER", 300009},
                                      {"GW_IMG_IDX_YELLOW_LU", 300011},       {"GW_IMG_IDX_YELLOW_RU", 300012},
                                      {"GW_IMG_IDX_YELLOW_LD", 300013},       {"GW_IMG_IDX_YELLOW_RD", 300014},
                                      {"GW_IMG_IDX_YELLOW_L", 300015},        {"GW_IMG_IDX_YELLOW_R", 300016},
                                      {"GW_IMG_IDX_YELLOW_U", 300017},        {"GW_IMG_IDX_YELLOW_D", 300018},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr char16_t kUncombinable[] = u"このアイテムとの組み合わせでは効果合成することができません";

// The number of effect levels above 0.
int RaisedLevels(const CGWRefineItem& item) {
  return (item.EffectLevel(0) > 0 ? 1 : 0) + (item.EffectLevel(1) > 0 ? 1 : 0);
}

}  // namespace

int CountOwnGlyphVials() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_pItems != nullptr ? own->m_pItems->CountByName(u"グリフバイアル") : 0;
}

int CGWRefine::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (LoadSkinImages("ui\\gousei.bcv", kSkinParts) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  // Each creation runs only if the ones before it succeeded, so the first failure stops the chain
  // and fails OnCreate.
  bool ok = m_Title.Create(ui, u"合成素材", 8, -6, 394, 24, 0x10000024, 0x60000, this, this, 0, 0, 0);
  ok = ok && m_Material[0].Create(ui, nullptr, 8, 36, 194, 64, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_Material[1].Create(ui, nullptr, 208, 36, 194, 64, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_GlyphVial.Create(ui, nullptr, 257, 152, 144, 68, 0x24, 0, this, this, 0, 0, 0);
  // The four result panels share one rectangle; SelectResult hides them all before showing one.
  for (CGWRefineItem& result : m_Result) ok = ok && result.Create(ui, nullptr, 8, 158, 194, 64, 0x4, 0, this, this, 0, 0, 0);
  ok = ok && m_ResultTab.Create(ui, nullptr, 8, 126, 324, 80, 0x24, 0x8, this, this, 0, 0, 0);
  ok = ok && m_RefineBtn.Create(ui, u"合成", 232, 240, 74, 24, 0x24, 0, this, this, kRefineId, 0, 0);
  ok = ok && m_EndBtn.Create(ui, u"終了", 328, 240, 74, 24, 0x24, 0, this, this, kEndId, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_ResultTab.SetMinTabWidth(kTabWidth);
  m_ResultTab.SetTabSize(SIZE{kTabWidth, kTabHeight});
  for (CGWRefineItem& result : m_Result) result.m_bResultPanel = 1;
  m_Result[0].ShowWindow(GW_SW_NORMAL);
  SetResultTabs(4);
  if (ui != nullptr) ui->AddUpdateWindow(this);
  return GW_RESULT_HANDLED;
}

void CGWRefine::PlaySound(int id) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(id);
}

// Leaves the selection context alone, because Close needs the words SetSelectContext stored to
// answer the server.
void CGWRefine::Open() {
  m_Material[0].Reset();
  m_Material[1].Reset();
  ResetResults();
  ShowWindow(GW_SW_NORMAL);
  PlaySound(6);
  m_nWait = -1;
  m_bOpen = 1;
}

void CGWRefine::Close() {
  m_bOpen = 0;
  ShowWindow(GW_SW_HIDE);
  // The answer goes out only for a non-zero first word, and both words are cleared afterwards, so
  // a second Close sends nothing.
  if (m_dwSelectA != 0) NetSendSelectAnswer(m_dwSelectA, m_dwSelectB, 0);
  m_dwSelectA = m_dwSelectB = 0;
  m_nWait = -1;
}

// Blanks the results but keeps the materials. The button stays disabled until OnRefineList has a
// finished list, so old result ids cannot be requested.
void CGWRefine::ResetResults() {
  m_GlyphVial.Reset();
  std::fill(std::begin(m_aResultId), std::end(m_aResultId), 0u);
  for (CGWRefineItem& result : m_Result) result.Reset();
  SetResultTabs(1);
  m_RefineBtn.EnableWindow(false);
}

void CGWRefine::SetResultTabs(int n) {
  static const char16_t* const kCaptions[] = {u"結果A", u"結果B", u"結果C", u"結果D"};
  m_ResultTab.RemoveAllTabs();
  // The clamp keeps the index inside kCaptions: 0 still gives one tab and 9 gives four.
  for (int i = 0; i < std::clamp(n, 1, 4); ++i) {
    CGWTabInfo info;
    info.caption = kCaptions[i];
    m_ResultTab.AddTab(i, info);
  }
  m_ResultTab.SetCurTab(0);
}

void CGWRefine::RefuseLastSlot() {
  PutSysMsgF(kChatSystem, kRefusalColour, kUncombinable);
  // Only the item dropped last is taken out; the other material stays for a new try. Before any
  // drop the slot is -1 and nothing is reset.
  if (m_nLastSlot == 0 || m_nLastSlot == 1) m_Material[m_nLastSlot].Reset();
}

bool CGWRefine::SetMaterial(int slot, const t_ItemKey& key) {
  if (slot != 0 && slot != 1) return false;
  const CItemRecordCl* item = FindOwnItem(key);
  if (item == nullptr) return false;
  if (item->m_bBroken) {
    PutSysMsgF(kChatSystem, kRefusalColour, u"破損しているアイテムは効果合成することができません");
    return false;
  }
  if (!m_Material[slot].SetFromItemRecord(key)) return false;
  // Noted only once the panel has accepted the item, because a refusal can also come later, from
  // the server's list, and must know which slot to empty.
  m_nLastSlot = slot;
  const t_ItemKey& a = m_Material[0].GetItemKey();
  const t_ItemKey& b = m_Material[1].GetItemKey();
  // One filled slot is already a success; the request waits for the second.
  if (a.IsZero() || b.IsZero()) return true;
  // The previous pair's candidates go before the new pair is checked, so a refused pair does not
  // leave them on display.
  ResetResults();
  const CItemRecordCl* itemA = FindOwnItem(a);
  const CItemRecordCl* itemB = FindOwnItem(b);
  // Both items are looked up again by key, as one placed earlier may no longer be found; that
  // counts as a refusal too.
  if (itemA == nullptr || itemB == nullptr || !IsCombinable(*itemA, *itemB)) {
    RefuseLastSlot();
    return false;
  }
  CGameContextCl* game = GsGame();
  if (game != nullptr && game->m_pUIRequest != nullptr) game->m_pUIRequest->SendRefine(ToUIItemKey(a), ToUIItemKey(b));
  return true;
}

int CGWRefine::HitTestMaterialSlot(const POINT& pt) const {
  for (int slot = 0; slot < 2; ++slot)
    if (GWPtInRect(m_Material[slot].ClientRectScreen(), pt)) return slot;
  return -1;
}

int CGWRefine::LevelSum() const {
  int sum = 0;
  // Adds up all four pages, not just the one shown: levels 1 and 0 on the first page and 0 and 2
  // on the second, with the rest at 0, give 3.
  for (const CGWRefineItem& result : m_Result) sum += result.EffectLevel(0) + result.EffectLevel(1);
  return sum;
}

void CGWRefine::SelectResult(int n) {
  for (CGWRefineItem& result : m_Result) result.ShowWindow(GW_SW_HIDE);
  // An index outside 0..3 leaves every page hidden and keeps m_nCurResult and the costs as they
  // were.
  if (n < 0 || n > 3) return;
  m_Result[n].ShowWindow(GW_SW_NORMAL);
  m_nCurResult = n;
  SetCosts();
}

void CGWRefine::SetCosts() {
  m_GlyphVial.m_nFee = GetRefineFee(LevelSum());
  // Here the number of raised effects counts, not their height: levels 2 and 0 against 1 and 3 are
  // passed on as 1 and 2.
  m_GlyphVial.m_nNeeded = GetRefineResultKind(RaisedLevels(m_Material[0]), RaisedLevels(m_Material[1]));
}

void CGWRefine::ShowCandidates(const t_RefineList& list) {
  for (CGWRefineItem& result : m_Result) result.Reset();
  for (int n = 0; n < list.m_nCandidates; ++n) {
    const t_RefineCandidate& candidate = list.m_Candidates[n];
    // The id is kept under the page's index, which is how SendRefineRequest finds it. The id and
    // page arrays hold four entries, so m_nCandidates must not exceed 4.
    m_aResultId[n] = candidate.m_dwResultId;
    CGWRefineItem& result = m_Result[n];
    if (!candidate.m_Texts.m_Name.empty())
      result.SetItem(candidate.m_dwIcon, candidate.m_Texts.m_Name.c_str(), candidate.m_nSlotCount, 0);
    for (int i = 0; i < 2; ++i) {
      result.SetEffectText(i, candidate.m_Texts.m_Effect[i].c_str());
      result.SetEffectLevel(i, candidate.m_nLevel[i]);
    }
  }
}

void CGWRefine::OnRefineList(const uint8_t* pMsg, size_t uSize) {
  t_RefineList list;
  if (!DecodeRefineList(pMsg, uSize, list)) return;
  SetResultTabs(list.m_nTabs);
  // A refusal by the server empties the last slot just as the local check in SetMaterial does.
  if (!list.m_bAccepted) {
    RefuseLastSlot();
    return;
  }
  if (!list.m_bListed) return;
  ShowCandidates(list);
  // Until the list is marked ended, the candidates are filled in but no costs are set and the
  // button stays disabled.
  if (!list.m_bEnded) return;
  // Selecting the first page sets the fee and vial count, which CanPayCost reads, so it comes
  // before the button is enabled.
  SelectResult(0);
  m_RefineBtn.EnableWindow(true);
}

bool CGWRefine::CanPayCost() const {
  if (m_Material[0].GetItemKey().IsZero() || m_Material[1].GetItemKey().IsZero()) return false;
  // Exact amounts are enough: a fee of 500 with 500 in hand passes. A missing material was refused
  // above without a message.
  if (Fee() <= OwnMoneyAmount() && GlyphVialsNeeded() <= CountOwnGlyphVials()) return true;
  PutSysMsgF(kChatSystem, kRefusalColour, u"合成に必要な手数料、またはグリフバイアルが足りません。");
  return false;
}

bool CGWRefine::HasFailureRisk() const {
  // A rate of 100 needs no second confirmation, 99 does; without an own actor no risk is reported.
  return GsOwnActor() != nullptr && GetRefineRate(LevelSum()) < 100;
}

void CGWRefine::SendRefineRequest() {
  // Checked again at sending, since money or vials may have changed while a confirmation box was
  // open.
  if (!CanPayCost()) return;
  CGameContextCl* game = GsGame();
  if (game == nullptr || game->m_pUIRequest == nullptr) return;
  game->m_pUIRequest->SendRefineCheck(ToUIItemKey(m_Material[0].GetItemKey()),
                                      ToUIItemKey(m_Material[1].GetItemKey()), m_aResultId[m_nCurResult]);
}

void CGWRefine::OnRefineOutcome(const uint8_t* pMsg, size_t uSize) {
  // The outcome word takes bytes 40 to 43, so 44 bytes are needed; that also covers the key, four
  // words from 24 to 39.
  if (uSize < kOutcomeAt + 4) return;
  static const char16_t* const kOutcomes[] = {u"効果合成に成功しました。",
                                               u"効果合成に失敗し、素材が損傷してしまいました。",
                                               u"効果合成に失敗し、素材の品質が低下してしまいました。",
                                               u"効果合成に失敗し、素材を失ってしまいました。",
                                               u"効果合成に失敗しました。"};
  const uint32_t outcome = qvk::NGetLE32(pMsg + kOutcomeAt);
  if (ShowCraftOutcome(outcome, kOutcomes) != CraftOutcome::kStarted) return;
  m_nWait = kWaitFrames;
  // Only outcome 1 carries a key; for the others OnUpdate passes on a default one instead of the
  // last result's.
  m_ResultKey = t_ItemKey();
  if (outcome == 1)
    for (int i = 0; i < 4; ++i) m_ResultKey.m_adwWords[i] = qvk::NGetLE32(pMsg + kResultKeyAt + 4 * i);
}

int CGWRefine::OnUpdate() {
  if (m_bOpen == 0 || m_nWait < 0) return GW_RESULT_HANDLED;
  // Starting from 120, the first 119 calls return here and the 120th goes on. Close sets the wait
  // back to -1, so this happens once.
  if (--m_nWait > 0) return GW_RESULT_HANDLED;
  ShowCraftedItemInfo(m_ResultKey);
  Close();
  return GW_RESULT_HANDLED;
}

int CGWRefine::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWImageSrcManager* images = GetImageSrc();
  if (images == nullptr) return GW_RESULT_HANDLED;
  const RECT& w = WindowRect();
  const int L = w.left, T = w.top, R = w.right;
  const auto draw = [&](uint32_t id, int left, int top, int right, int bottom) {
    const RECT rc{left, top, right, bottom};
    images->DrawImage(ctx, id, &rc, nullptr);
  };
  draw(300003, L + 16, T + 52, L + 76, T + 68);
  draw(300004, L + 216, T + 52, L + 276, T + 68);
  draw(300007, L, T + 147, L + 5, T + 152);
  draw(300009, L + 5, T + 147, R - 4, T + 151);
  draw(300008, R - 4, T + 147, R + 1, T + 152);
  // The yellow frame around the result page.
  const int X = L + 16, Y = T + 189;
  // The frame is three pixels thick and lies outside X and Y: with L at 100, X is 116, the left
  // strip spans 113 to 116 and the right one 310 to 313.
  draw(300011, X - 3, Y - 3, X, Y);
  draw(300012, X + 194, Y - 3, X + 197, Y);
  draw(300013, X - 3, Y + 63, X, Y + 66);
  draw(300014, X + 194, Y + 63, X + 197, Y + 66);
  draw(300015, X - 3, Y, X, Y + 64);
  draw(300016, X + 194, Y, X + 197, Y + 64);
  draw(300017, X, Y - 3, X + 194, Y);
  draw(300018, X, Y + 63, X + 194, Y + 66);
  return GW_RESULT_HANDLED;
}

int CGWRefine::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1) {
    Close();
    PlaySound(7);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kRefineId) {
    if (CanPayCost()) {
      auto* box = new (std::nothrow) CGWModelessMsgBox;
      // A box that was created stays open after this call and answers through code 85 with its id
      // in a; one that failed is deleted here.
      if (box != nullptr && !box->Create(GetUISystem(), kConfirmBox, u"効果合成確認",
                                         u"この結果で効果合成します。\nよろしいですか？", kOkCancel, this, this, 0))
        delete box;
    }
  } else if (code == GWBN_CLICKED && a == kEndId) {
    Close();
    PlaySound(7);
  } else if (code == 85 && b == 1 && (a == kConfirmBox || a == kRiskBox)) {
    PlaySound(2);
    // Only the first box can lead to the risk box. An accepted risk box fails this test and goes
    // straight to the request.
    if (a == kConfirmBox && HasFailureRisk()) {
      auto* box = new (std::nothrow) CGWModelessMsgBox;
      if (CanPayCost() && box != nullptr &&
          box->Create(GetUISystem(), kRiskBox, u"失敗する可能性の確認",
                      u"この組み合わせで合成すると、一定の確率で合成に失敗し\n素材の損傷または品質低下が発生する恐れがあります。\n合成を続行しますか？",
                      kOkCancel, this, this, 0))
        box = nullptr;
      delete box;
    } else {
      SendRefineRequest();
      // Hiding leaves m_bOpen set, so OnUpdate can still count down after the outcome, and the
      // Close it makes answers the selection.
      ShowWindow(GW_SW_HIDE);
    }
  } else if (code == GWTCN_CLICK) {
    // Tab and page share one index; SelectResult also sets the costs again.
    m_ResultTab.SetCurTab(static_cast<int>(a));
    SelectResult(static_cast<int>(a));
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
