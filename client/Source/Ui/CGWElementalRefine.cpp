/*
 * Runs the window in which the player raises one element of an own item with an element stone.
 * Open clears the display and lists the stones, SetMaterial stores the item's key, and choosing a
 * stone previews the cost and the next level. The button leads through CheckRequest to a
 * confirmation box, then from a certain level to a second box, and SendRequest sends the stored
 * mask and key. The window is then hidden but still counts as open, until the outcome message
 * starts a countdown in OnUpdate that ends in Close. m_nWait is -1 while no outcome is being
 * waited out.
 */
#include "CGWElementalRefine.h"

#include "CGWInventoryFrame.h"
#include "CGWModelessMsgBox.h"
#include "CraftIconView.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CUIRequestCl.h"
#include "CGWRefine.h"
#include "Craft/CraftOutcome.h"
#include "Craft/OwnItemLookup.h"
#include "GsRecvCommon.h"
#include "Item/ElementStones.h"
#include "Item/ItemInfoDef.h"
#include "Item/ItemWindowData.h"
#include "ItemMarkIcons.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>
#include <Net_LeBytes.h>

#include <new>

namespace {

// Each box hands its id back as the first argument of command 85, which is how OnCommand tells the
// two answers apart.
constexpr uint32_t kConfirmBox = 5200, kRiskBox = 5201;
constexpr uint32_t kOkCancel = 531;
constexpr int kStandardHeightMetric = 21;
constexpr int kChatSystem = 14;
constexpr uint32_t kRefusalColour = 65;
constexpr uint32_t kTextColor = 0xFF50463C, kPreviewColor = 0xFFE10000;
// An element at level 9 can still be raised to 10; one at 10 is refused.
constexpr uint32_t kLevelLimit = 10;
// From this level on (the level reached) the risk box follows the confirmation.
constexpr uint32_t kRiskFrom = 5;
// The fee is this step times the level to be reached: from level 4 to 5 it is 5 * 10000 = 50000.
constexpr uint32_t kFeeStep = 10000;
constexpr int32_t kStoneCategory = 8, kGlyphVialIcon = 26;
// Byte offset of the 32-bit outcome, so a message needs at least 44 bytes.
constexpr size_t kOutcomeAt = 40;
constexpr char16_t kGlyphVial[] = u"グリフバイアル";
constexpr char16_t kZeroCount[] = u"0個", kZeroFee[] = u"0ペルツ";

// Text i of the element table: its caption (2 + 3i), level (3 + 3i) and preview (4 + 3i).
constexpr int CaptionText(int i) { return 2 + 3 * i; }
// The three helpers must agree with GridText, which takes an index apart again by the same rule:
// element 2 has its level at 9 and its preview at 10.
constexpr int LevelText(int i) { return 3 + 3 * i; }
constexpr int PreviewText(int i) { return 4 + 3 * i; }

// Position, width, content and extended style of one text. Only a coloured one gets kTextColor in
// CreateTexts; the others keep the control's own colour.
struct t_TextPlace {
  int x, y, w;
  const char16_t* text;
  uint32_t exStyle;
  bool coloured;
};

constexpr uint32_t kPlainEx = 0x40100, kCaptionEx = 0x60000, kValueEx = 0x40200;

// Texts 0, 1 and 26 to 33; the element grid's are placed by rule.
t_TextPlace FixedText(int index) {
  switch (index) {
    case 0: return {0, 0, 252, u"合成素材", kCaptionEx, false};
    case 1: return {4, 18, 252, u"", kPlainEx, true};
    case 26: return {0, 130, 252, u"輝素石の選択", kCaptionEx, false};
    case 27: return {0, 232, 136, kGlyphVial, kCaptionEx, false};
    case 28: return {146, 232, 106, u"手数料", kCaptionEx, false};
    case 29: return {43, 252, 100, u"所持数", kPlainEx, true};
    case 30: return {93, 252, 42, kZeroCount, kValueEx, true};
    case 31: return {43, 272, 100, u"消費", kPlainEx, true};
    case 32: return {93, 272, 42, kZeroCount, kValueEx, true};
    default: return {150, 252, 98, kZeroFee, kValueEx, true};
  }
}

// Places texts 2 to 25, three for each element and two elements to a line. Index 9 gives i = 2 and
// kind 1, the level of the third element: column 0, x = 124, y = 39 + 19 = 58.
t_TextPlace GridText(int index) {
  const int i = (index - 2) / 3, kind = (index - 2) % 3;
  const int column = i % 2, y = 39 + 19 * (i / 2);
  static constexpr int kX[3][2] = {{74, 166}, {124, 216}, {132, 224}};
  const char16_t* text = kind == 0 ? ElementRows[i].m_pszCaption : kind == 1 ? u"0" : u"";
  return {kX[kind][column], y, 100, text, kPlainEx, true};
}

// White frames 0 to 24: the material, the element grid, the stones, the glyph vial and the fee.
RECT FramePlace(int index) {
  // Sixteen cells, four to a line, each one pixel larger than the step to its neighbour so that
  // adjoining borders coincide. Index 7 is column 1 of the second line: x 120 to 162, y 56 to 76.
  if (index >= 2 && index <= 17) {
    static constexpr int kX[4] = {69, 120, 161, 211}, kW[4] = {52, 42, 51, 41};
    const int column = (index - 2) % 4, y = 37 + 19 * ((index - 2) / 4);
    return {kX[column], y, kX[column] + kW[column], y + 20};
  }
  static constexpr RECT kOthers[] = {{0, 18, 252, 114},    {0, 18, 252, 38},    {0, 150, 252, 230},
                                     {0, 252, 40, 292},    {39, 252, 90, 273},  {89, 252, 136, 273},
                                     {39, 272, 90, 292},   {89, 272, 136, 292}, {146, 252, 252, 272}};
  // Indices 0 and 1 map to themselves, 18 to 24 to entries 2 to 8, past the sixteen grid cells.
  return kOthers[index < 2 ? index : index - 16];
}

// The buffer holds 32 characters with the terminator; a longer format than the short number and
// unit texts used here needs a larger one.
std::u16string Printf(const char16_t* format, int value) {
  char16_t buffer[32];
  qvk::NSPrintfW(buffer, 32, format, value);
  return buffer;
}

// Maps an item id of the stone view back to its table entry, and gives null for an id the table
// lacks, as when no stone is selected.
const t_ElementStone* StoneOf(int id) {
  for (const t_ElementStone& stone : ElementStoneTable)
    if (static_cast<int>(stone.m_dwId) == id) return &stone;
  return nullptr;
}

// Links a stone to its grid line through the level mask both tables share; -1 when no row has that
// mask.
int ElementRowOf(uint32_t mask) {
  for (size_t i = 0; i < ElementRows.size(); ++i)
    if (ElementRows[i].m_dwLevelMask == mask) return static_cast<int>(i);
  return -1;
}

// The list still belongs to the actor; callers only borrow it and must expect null when there is
// no actor or no list.
const CItemListCl* OwnItems() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr ? own->m_pItems.get() : nullptr;
}

// Ownership is decided by the stone's name, the same lookup RefreshLists uses for the counts.
bool OwnsStone(const t_ElementStone& stone) {
  const CItemListCl* items = OwnItems();
  return items != nullptr && items->FindByName(stone.m_pszName, -1) >= 0;
}

void Refuse(const char16_t* text) {
  PutSysMsgF(kChatSystem, kRefusalColour, text);
}

}  // namespace

// Takes the current level, not the one to be reached: going from 2 to 3 costs one vial, from 3 to
// 4 two, from 9 to 10 four.
int GetElmGlyphVialCost(uint32_t level) {
  if (level < 3) return 1;
  if (level < 6) return 2;
  return level < 9 ? 3 : 4;
}

// On false the output is left untouched, so the caller must test the result before using it.
bool DecodeElmRefineOutcome(const uint8_t* pMsg, size_t uSize, uint32_t* pOutcome) {
  if (pMsg == nullptr || uSize < kOutcomeAt + 4) return false;
  *pOutcome = qvk::NGetLE32(pMsg + kOutcomeAt);
  return true;
}

int CGWElementalRefine::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  for (int i = 0; i < kFrameCount; ++i) {
    const RECT rc = FramePlace(i);
    m_Frame[i].m_nLook = 1;
    if (!m_Frame[i].Create(ui, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0x10000024, 0, this,
                           this, static_cast<uint32_t>(i), 0, 0))
      return GW_RESULT_FAIL;
  }
  if (!CreateTexts() || !CreateViews()) return GW_RESULT_FAIL;
  const int buttonH = Metric(kStandardHeightMetric);
  if (!m_RefineBtn.Create(ui, u"合成", 36, 296, 80, buttonH, 0x24, 0, this, this, kRefineId, 0, 0) ||
      !m_EndBtn.Create(ui, u"終了", 136, 296, 80, buttonH, 0x24, 0, this, this, kEndId, 0, 0))
    return GW_RESULT_FAIL;
  // Needs the texts and views created above, since it writes their starting values.
  ResetDisplay();
  if (ui != nullptr) ui->AddUpdateWindow(this);
  return GW_RESULT_HANDLED;
}

bool CGWElementalRefine::CreateTexts() {
  CGWUISystem* ui = GetUISystem();
  for (int i = 0; i < kTextCount; ++i) {
    // Indices 2 to 25 are the eight elements' three texts each; the rest have fixed places.
    const t_TextPlace place = i >= 2 && i <= 25 ? GridText(i) : FixedText(i);
    if (!m_Text[i].Create(ui, place.text, place.x, place.y, place.w, 20, 0x10000024, place.exStyle, this, this,
                          static_cast<uint32_t>(i), 0, 0))
      return false;
    if (place.coloured) m_Text[i].SetTextColor(kTextColor);
  }
  return true;
}

bool CGWElementalRefine::CreateViews() {
  CGWUISystem* ui = GetUISystem();
  if (!m_ItemView.Create(ui, nullptr, 3, 44, 64, 64, 0x8000024, 0x20000, this, this, 0, 0, 0) ||
      !m_StoneView.Create(ui, nullptr, 16, 150, 220, 80, 0x8000024, 0x60000, this, this, kStoneViewId, 0, 0) ||
      !m_GlyphVialView.Create(ui, nullptr, 4, 256, 38, 38, 0x8000024, 0x20000, this, this, 0, 0, 0))
    return false;
  const SIZE big{64, 64};
  SetCraftIconView(m_ItemView, big, 1);
  m_ItemView.SetItemSize(&big);
  m_ItemView.SetIconSize(&big);
  SetCraftIconView(m_StoneView, SIZE{52, 38}, 8);
  SetCraftIconView(m_GlyphVialView, SIZE{38, 38}, 1);
  return true;
}

void CGWElementalRefine::PlaySound(int id) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(id);
}

// Clearing the key makes SelectStone and CheckRequest do nothing until SetMaterial supplies a new
// item. The server's selection context and the wait are not touched here.
void CGWElementalRefine::ResetDisplay() {
  m_Text[kNameText].SetText(u"");
  for (int i = 0; i < 8; ++i) {
    m_Text[LevelText(i)].SetText(u"0");
    m_Text[PreviewText(i)].SetText(u"");
  }
  m_ItemView.DeleteAllItems();
  m_StoneView.DeleteAllItems();
  m_ItemKey = t_ItemKey();
  m_Text[kOwnedText].SetText(kZeroCount);
  m_Text[kNeededText].SetText(kZeroCount);
  m_Text[kFeeText].SetText(kZeroFee);
}

// Fills the stone and vial views from the own item list; without one it returns false and leaves
// the views as they were.
bool CGWElementalRefine::RefreshLists() {
  const CItemListCl* items = OwnItems();
  if (items == nullptr) return false;
  m_StoneView.DeleteAllItems();
  for (const t_ElementStone& stone : ElementStoneTable) {
    const int first = items->FindByName(stone.m_pszName, -1);
    const CItemRecordCl* owned = first >= 0 ? items->GetAt(first) : nullptr;
    // The stone's table id becomes the item id, which SelectStone and CheckRequest later pass to
    // StoneOf. Stones the player lacks are listed too, with count 0.
    m_StoneView.InsertItem(static_cast<int>(stone.m_dwId), CGWInventoryFrame::kItemIconSet,
                           GetCategoryIconIndex(kStoneCategory, stone.m_dwIconOffset), 0, stone.m_pszName,
                           owned != nullptr ? owned->Count() : 0, 0, 0);
  }
  m_GlyphVialView.DeleteAllItems();
  m_GlyphVialView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, GetCategoryIconIndex(kStoneCategory, kGlyphVialIcon),
                             0, kGlyphVial, 0, 0, 0);
  m_Text[kOwnedText].SetText(Printf(u"%d個", items->CountByName(kGlyphVial)).c_str());
  return true;
}

// The reset must come before the refresh, because it empties the stone view and the vial count
// that the refresh fills. Without an own item list the window is not shown.
void CGWElementalRefine::Open() {
  ResetDisplay();
  if (!RefreshLists()) return;
  m_bOpen = 1;
  ShowWindow(GW_SW_NORMAL);
  PlaySound(6);
  m_nWait = -1;
}

// The selection is answered only if a context was set, and clearing it afterwards keeps a second
// Close from answering again.
void CGWElementalRefine::Close() {
  m_bOpen = 0;
  ShowWindow(GW_SW_HIDE);
  if (m_dwSelectA != 0) NetSendSelectAnswer(m_dwSelectA, m_dwSelectB, 0);
  m_dwSelectA = m_dwSelectB = 0;
  m_nWait = -1;
}

// An item that can't be found fails silently; one that lacks the synthesis flag, or is broken when
// checkDamage is set, fails with a message.
bool CGWElementalRefine::CanUseMaterial(const t_ItemKey& key, bool checkDamage) const {
  const CItemRecordCl* item = FindOwnItem(key);
  if (item == nullptr) return false;
  if ((item->Base().m_dwFlags & CItemRecordCl::kFlagSynthesis) == 0) {
    Refuse(u"このアイテムは輝素合成することができません");
    return false;
  }
  if (checkDamage && item->m_bBroken) {
    Refuse(u"破損しているアイテムは輝素合成することができません");
    return false;
  }
  return true;
}

// Row i of ElementRows goes to the i-th level text, so the table's order is the order of the grid.
// The levels are read out of one packed value through each row's mask.
void CGWElementalRefine::WriteLevels(const CItemRecordCl& item) {
  for (size_t i = 0; i < ElementRows.size(); ++i) {
    const uint32_t level = GetNibbleByMask(ElementRows[i].m_dwLevelMask, ItemElementLevels(item));
    m_Text[LevelText(static_cast<int>(i))].SetText(Printf(u"%d", static_cast<int>(level)).c_str());
  }
}

// With check false the item only has to exist among the own items; its synthesis flag and damage
// are not looked at.
bool CGWElementalRefine::SetMaterial(const t_ItemKey& key, bool check) {
  if (GsOwnActor() == nullptr || key.IsZero()) return false;
  const CItemRecordCl* item = FindOwnItem(key);
  if (item == nullptr || (check && !CanUseMaterial(key, true))) return false;
  // Set only after all tests have passed, so a refused item leaves the previous material in place.
  m_ItemKey = key;
  m_Text[kNameText].SetText(item->DisplayName().c_str());
  m_ItemView.DeleteAllItems();
  m_ItemView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, item->Base().m_dwIconIndex,
                        item->m_bBroken ? GetDamagedMarkIconIndex() : 0, item->DisplayName().c_str(), 0,
                        item->SrcId(), 0);
  WriteLevels(*item);
  // Cost and fee depend on item and stone together, so the old figures no longer hold for the new
  // material.
  m_Text[kNeededText].SetText(kZeroCount);
  m_Text[kFeeText].SetText(kZeroFee);
  return true;
}

// Shows what the chosen stone would cost and do, without sending anything. For an owned stone and
// an element at level 4 that is 2 vials, a fee of 50000 and the preview →5. A stone not owned, or
// an element already at the limit, shows zeros and no preview.
void CGWElementalRefine::SelectStone(int index) {
  const CItemRecordCl* item = m_ItemKey.IsZero() ? nullptr : FindOwnItem(m_ItemKey);
  const t_ElementStone* stone = StoneOf(index);
  if (item == nullptr || stone == nullptr) return;
  const bool owned = OwnsStone(*stone);
  const uint32_t level = GetNibbleByMask(stone->m_dwLevelMask, ItemElementLevels(*item));
  const bool raisable = owned && level < kLevelLimit;
  m_Text[kNeededText].SetText(raisable ? Printf(u"%d個", GetElmGlyphVialCost(level)).c_str() : kZeroCount);
  m_Text[kFeeText].SetText(raisable ? Printf(u"%dペルツ", static_cast<int>((level + 1) * kFeeStep)).c_str()
                                    : kZeroFee);
  WriteLevels(*item);
  // Removes the arrow of the stone chosen before; only one element carries a preview.
  for (int i = 0; i < 8; ++i) m_Text[PreviewText(i)].SetText(u"");
  const int row = ElementRowOf(stone->m_dwLevelMask);
  if (!raisable || row < 0) return;
  CGWStaticText& preview = m_Text[PreviewText(row)];
  preview.SetTextColor(kPreviewColor);
  preview.SetText(Printf(u"→%d", static_cast<int>(level + 1)).c_str());
}

// Runs before each box and reads the current item, stone, money and vials every time, as they can
// change while a box is open. On success level holds the element's present level, not the target.
bool CGWElementalRefine::CheckRequest(bool checkDamage, uint32_t& level) {
  if (GsOwnActor() == nullptr || m_ItemKey.IsZero()) return false;
  const CItemRecordCl* item = FindOwnItem(m_ItemKey);
  if (item == nullptr || !CanUseMaterial(m_ItemKey, checkDamage)) return false;
  const t_ElementStone* stone = StoneOf(m_StoneView.GetSelectedIndex());
  if (stone == nullptr) {
    Refuse(u"輝素石を選択してください。");
    return false;
  }
  if (!OwnsStone(*stone)) {
    Refuse(u"輝素石の数を確認してください。");
    return false;
  }
  // SendRequest sends this stored mask, so it has to follow the selection checked last.
  m_dwElementMask = stone->m_dwLevelMask;
  level = GetNibbleByMask(stone->m_dwLevelMask, ItemElementLevels(*item));
  if (level >= kLevelLimit) {
    Refuse(u"この属性をこれ以上強化する事はできません。");
    return false;
  }
  // At level 9 this asks for 10 * 10000 = 100000 and four vials; having exactly that much is
  // enough.
  if (static_cast<int32_t>((level + 1) * kFeeStep) > OwnMoneyAmount() ||
      GetElmGlyphVialCost(level) > CountOwnGlyphVials()) {
    Refuse(u"合成に必要な手数料、またはグリフバイアルが足りません。");
    return false;
  }
  return true;
}

void CGWElementalRefine::ShowConfirmBox() {
  uint32_t level = 0;
  if (!CheckRequest(true, level)) return;
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  // A box that fails to create is deleted here; one that succeeds outlives this call and reports
  // its answer through OnCommand.
  if (box != nullptr &&
      !box->Create(GetUISystem(), kConfirmBox, u"輝素合成確認", u"輝素合成します。\nよろしいですか？", kOkCancel, this,
                   this, 0))
    delete box;
}

// Only hides the window: m_bOpen stays set, so the outcome's countdown can still run and Close can
// still answer the selection.
void CGWElementalRefine::SendRequest() {
  CGameContextCl* game = GsGame();
  if (game != nullptr && game->m_pUIRequest != nullptr)
    game->m_pUIRequest->SendElmRefine(m_dwElementMask, ToUIItemKey(m_ItemKey));
  ShowWindow(GW_SW_HIDE);
}

// Repeats the checks, apart from the one for a broken item, since time has passed behind the box.
void CGWElementalRefine::OnConfirmed() {
  uint32_t level = 0;
  if (!CheckRequest(false, level)) return;
  // From level 3 to 4 the request goes out at once; from 4 to 5 the risk box comes first, and its
  // confirmation sends.
  if (level + 1 < kRiskFrom) {
    SendRequest();
    return;
  }
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box != nullptr &&
      !box->Create(GetUISystem(), kRiskBox, u"失敗する可能性の確認",
                   u"これ以上輝素合成を行うと、一定の確率で合成に失敗し\n素材の損傷または品質低下が発生する恐れがあります。\n合成を続行しますか？",
                   kOkCancel, this, this, 0))
    delete box;
}

// A started outcome keeps the window open for kWaitFrames updates, an unknown one closes it at
// once, and without an actor nothing changes.
void CGWElementalRefine::OnElmRefineOutcome(const uint8_t* pMsg, size_t uSize) {
  uint32_t outcome = 0;
  if (!DecodeElmRefineOutcome(pMsg, uSize, &outcome)) return;
  static const char16_t* const kOutcomes[] = {u"輝素合成に成功しました。",
                                               u"輝素合成に失敗し、素材が損傷してしまいました。",
                                               u"輝素合成に失敗し、素材の品質が低下してしまいました。",
                                               u"輝素合成に失敗し、素材を失ってしまいました。",
                                               u"輝素合成に失敗しました。"};
  switch (ShowCraftOutcome(outcome, kOutcomes)) {
    case CraftOutcome::kStarted:
      m_nWait = kWaitFrames;
      m_nOutcome = static_cast<int>(outcome);
      return;
    case CraftOutcome::kUnknown:
      Close();
      return;
    case CraftOutcome::kNoActor:
      return;
  }
}

int CGWElementalRefine::OnUpdate() {
  if (m_bOpen == 0 || m_nWait < 0) return GW_RESULT_HANDLED;
  // A wait of 120 passes 119 updates here and finishes on the 120th.
  if (--m_nWait > 0) return GW_RESULT_HANDLED;
  if (m_nOutcome == 1) ShowCraftedItemInfo(m_ItemKey);
  Close();
  return GW_RESULT_HANDLED;
}

// Command 1 closes the window and stops here; everything else also goes on to the base class after
// its own handling.
int CGWElementalRefine::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1) {
    Close();
    PlaySound(7);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kRefineId) {
    ShowConfirmBox();
  } else if (code == GWBN_CLICKED && a == kEndId) {
    Close();
    PlaySound(7);
  } else if (code == GWIVN_PRESS && sender == &m_StoneView) {
    SelectStone(static_cast<int>(a));
    // Box answers count only with b equal to 1; with another value neither the next box nor the
    // request follows.
    PlaySound(4);
  } else if (code == 85 && b == 1 && a == kConfirmBox) {
    PlaySound(2);
    OnConfirmed();
  } else if (code == 85 && b == 1 && a == kRiskBox) {
    PlaySound(2);
    SendRequest();
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
