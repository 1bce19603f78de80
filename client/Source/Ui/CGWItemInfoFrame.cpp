/*
 * Shows one item, or a recipe's item known only by its id, as an icon, a list of text lines and
 * buttons that open a detail panel below the window. The Set methods compare the request with what
 * is shown, clear everything with Reset, store the new state and call FillContent. FillContent
 * needs the item's definition and the player's own actor; while either is missing the window stays
 * unfilled and OnDraw tries again. The Fill helpers append to one list, so their call order is the
 * order of the lines. m_pItem holds a clone of the item, or a blank record for a recipe.
 */
#include "CGWItemInfoFrame.h"

#include "CGWImageSrcManager.h"
#include "CGWInventoryFrame.h"
#include "CGWSkinPartName.h"
#include "CGWSideSizingHit.h"
#include "CGWUISystem.h"
#include "ItemInfoIcon.h"
#include "ItemWindowCommon.h"

#include "BoundedText.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CItemSrcParamCl.h"
#include "CStaticGameDataCl.h"
#include "CUIRequestCl.h"
#include "Item/ItemInfoDef.h"
#include "Item/ItemNames.h"
#include "Item/ItemMarks.h"
#include "MsgText.h"

#include <Bas_GNStr.h>

#include <cmath>

namespace {

constexpr char kSkinFile[] = "ui\\iteminfo.bcv";
// Ids from the table below. The weapon, armer, shield and head values are the lower id of a pair
// whose other picture is one higher; ButtonPicture relies on that spacing.
enum : uint32_t {
  kSlotWeaponUsed = 3600,
  kSlotArmerUsed = 3602,
  kSlotShieldUsed = 3604,
  kSlotElemental = 3607,
  kSlotHeadUsed = 3608,
};
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_IDX_SLOT_WEAPON_USED", 3600},    {"GW_IMG_IDX_SLOT_WEAPON", 3601},
    {"GW_IMG_IDX_SLOT_ARMER_USED", 3602},     {"GW_IMG_IDX_SLOT_ARMER", 3603},
    {"GW_IMG_IDX_SLOT_SHIELD_USED", 3604},    {"GW_IMG_IDX_SLOT_SHIELD", 3605},
    {"GW_IMG_IDX_SLOT_ELEMENTAL_USED", 3606}, {"GW_IMG_IDX_SLOT_ELEMENTAL", 3607},
    {"GW_IMG_IDX_SLOT_HEAD_USED", 3608},      {"GW_IMG_IDX_SLOT_HEAD", 3609},
    {"dummy", CGWSkinPartName::kEnd},
};

constexpr uint32_t kPanelStyle = 0x2010458a;
constexpr uint32_t kFrameStyle = 0x10000024;
constexpr int kLineUnits = 1024;
// An effect part whose size is not above this counts as zero and gets no line.
constexpr float kSmallest = 1.1920929e-07f;  // 2^-23

// F(m; args): message m as a format into a line of 1024 units.
template <class... Args>
std::u16string F(uint32_t message, Args... args) {
  char16_t line[kLineUnits];
  // The format text must outlive the call; even if GetMsgText returns a temporary, it lasts until
  // the end of this full expression.
  qvk::NSPrintfW(line, kLineUnits, GetMsgText(message).c_str(), args...);
  return line;
}

// A text used as a format, into 1024 units.
template <class... Args>
std::u16string Format(const std::u16string& format, Args... args) {
  char16_t line[kLineUnits];
  qvk::NSPrintfW(line, kLineUnits, format.c_str(), args...);
  return line;
}


std::u16string JobName(int job) {
  std::u16string name;
  // Without the game interface or its static data the name stays empty, and the requirement line
  // is still written.
  const CStaticGameDataCl* data = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (data != nullptr) data->GetJobName(name, job);
  return name;
}

// The effect types that have a line, and their labels.
uint32_t EffectLabel(uint32_t type) {
  switch (type) {
    case 14: return 9224;
    case 15: return 9225;
    case 16: return 9226;
    case 19: return 9227;
    case 20: return 9228;
    // Types 21 and 22 take their messages in swapped order, and 17 and 18 have none, so the label
    // can't be computed as an offset from the type.
    case 21: return 9230;
    case 22: return 9229;
    default: return 0;
  }
}

}  // namespace

// Creates the children in a chain that stops at the first failure, which then fails the whole
// window. The second argument pair of the frame and the list depends on the client size, and
// OnResize repeats the same insets, so both places must change together.
int CGWItemInfoFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBackColor(0x80000040);
  RECT rc;
  GetClientRect(&rc);
  const int cw = rc.right - rc.left, ch = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  m_WhiteFrame.m_nLook = 1;
  bool ok = CreateItemInfoIcon(m_IconView, *this, 8, 8, 0x24);
  ok = ok && m_SlotButton1.Create(ui, GetMsgText(9200).c_str(), 8, 74, 20, 20, 0xa000024, 0, this, this, 0, 0, 0);
  ok = ok && m_SlotButton2.Create(ui, GetMsgText(9201).c_str(), 30, 74, 20, 20, 0x2000024, 0, this, this, 0, 0, 0);
  // Shares its place with the first slot button. FillButtons shows one or the other, and Reset
  // hides both before a new item.
  ok = ok && m_ElementButton.Create(ui, GetMsgText(9202).c_str(), 8, 74, 20, 20, 0x2000024, 0, this, this, 0, 0, 0);
  ok = ok && m_WhiteFrame.Create(ui, nullptr, 80, 6, cw - 80, ch - 16, kFrameStyle, 0, this, this, 0, 0, 0);
  ok = ok && m_MsgList.Create(ui, nullptr, 82, 8, cw - 84, ch - 20, 0x8024, 4, this, this, 0, 0, 0);
  if (ok) {
    m_MsgList.SetBackColor(0);
    m_MsgList.SetWordWrap(true);  // long descriptions break at the list's width
  }
  for (CGWLayoutFrame* panel : {static_cast<CGWLayoutFrame*>(&m_ElmInfo), static_cast<CGWLayoutFrame*>(&m_SlotInfo)})
    panel->SetByteParam(1);
  ok = ok && m_ElmInfo.Create(ui, GetMsgText(9203).c_str(), 0, 0, 246, 118, kPanelStyle, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_SlotInfo.Create(ui, GetMsgText(9204).c_str(), 0, 0, 246, 118, kPanelStyle, 0, this, nullptr, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

int CGWItemInfoFrame::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  RECT rc;
  GetClientRect(&rc);
  const int cw = rc.right - rc.left, ch = rc.bottom - rc.top;
  // A resize can arrive before OnCreate has made the children, hence the checks. The list sits 2
  // inside the frame on each side: it starts at 82 instead of 80 and is 4 narrower, so a client
  // width of 320 gives a frame of 240 and a list of 236.
  if (m_WhiteFrame.IsCreated()) m_WhiteFrame.SetSize(cw - 80, ch - 16);
  if (m_MsgList.IsCreated()) m_MsgList.SetSize(cw - 84, ch - 20);
  return GW_RESULT_HANDLED;
}

int CGWItemInfoFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // Catches up on a fill that found no definition or no own actor when the item was set. Once
  // m_bFilled is set this costs nothing more.
  if (!m_bFilled) FillContent();
  CGWLayoutFrame::OnDraw(ctx, value);
  return GW_RESULT_HANDLED;
}

int CGWItemInfoFrame::GetMinMaxSize(RECT* out) {
  CGWLayoutFrame::GetMinMaxSize(out);
  // Equal limits pin the width at 320, so only the height can change, from 190 upwards.
  out->left = 320;
  out->right = 320;
  out->top = 190;
  return GW_RESULT_HANDLED;
}

int CGWItemInfoFrame::HitTest(POINT screen) {
  return VerticalSizingHit(CGWLayoutFrame::HitTest(screen));
}

// Returns the window to showing nothing. It also forgets source, index, key and id, so the Set
// methods must make their repeat test before calling it. m_pItem becomes a blank record and not
// null, because the Fill helpers dereference it without a check.
void CGWItemInfoFrame::Reset() {
  m_ItemKey = t_ItemKey{};
  m_nItemId = 0;
  m_pItem = std::make_unique<CItemRecordCl>();
  m_bFilled = false;
  m_nFlags = 0;
  m_nSource = m_nIndex = -1;
  m_nIcon = 0;
  if (m_IconView.IsCreated()) m_IconView.DeleteAllItems();
  if (m_MsgList.IsCreated()) m_MsgList.Clear();
  for (CGWBase* w : std::initializer_list<CGWBase*>{&m_SlotButton1, &m_SlotButton2, &m_ElementButton, &m_SlotInfo,
                                                    &m_ElmInfo})
    if (w->IsCreated()) w->ShowWindow(GW_SW_HIDE);
}

void CGWItemInfoFrame::ShowAndActivate() {
  ShowWindow(GW_SW_NORMAL);
  if (CGWUISystem* ui = GetUISystem()) ui->ActivateWindow(this);
}

// Works as a toggle: asking again for the visible item from the same source and index hides the
// window, unless kAlwaysShow is set. The same item from another index is not a repeat and is shown
// anew. Hiding also returns true; false means that the window is not created or no item was given.
bool CGWItemInfoFrame::SetItem(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags) {
  if (!IsCreated() || item == nullptr) return false;
  const bool repeat = (flags & kAlwaysShow) == 0 && IsWindowVisible(false) && source == m_nSource &&
                      index == m_nIndex && !IsDifferentItemKey(item->Key(), m_ItemKey) && item->SrcId() == m_nItemId;
  Reset();
  if (repeat) {
    ShowWindow(GW_SW_HIDE);
    return true;
  }
  m_pItem = item->Clone();
  // Keeps m_pItem usable even when the clone yields nothing.
  if (m_pItem == nullptr) m_pItem = std::make_unique<CItemRecordCl>();
  m_ItemKey = item->Key();
  m_nItemId = item->SrcId();
  m_nFlags = flags;
  m_nSource = source;
  m_nIndex = index;
  // Icon and name come from the record itself, so they appear even while the definition is
  // missing. FillContent adds them only when the record has no id, which avoids a second icon and
  // name line.
  m_IconView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, item->Base().m_dwIconIndex, 0, item->Name().c_str(),
                        0, 0, 0);
  m_MsgList.AddColorLine(item->Name().c_str(), kNormalColor);
  FillContent();
  ShowAndActivate();
  return true;
}

bool CGWItemInfoFrame::SetCookingRecipe(uint32_t itemId, uint32_t icon, int32_t source, int32_t index,
                                        uint32_t flags) {
  if (!IsCreated()) return false;
  // A zero key is part of the test, so a real item with the same id, source and index does not
  // count as this recipe already being shown.
  const bool repeat = IsWindowVisible(false) && source == m_nSource && index == m_nIndex && m_ItemKey.IsZero() &&
                      m_nItemId == itemId;
  Reset();
  if (repeat) {
    ShowWindow(GW_SW_HIDE);
    return true;
  }
  m_nItemId = itemId;
  m_nFlags = flags;
  m_nSource = source;
  m_nIndex = index;
  // Zero is allowed: FillContent then takes the icon from the definition.
  m_nIcon = icon;
  FillContent();
  ShowAndActivate();
  return true;
}

bool CGWItemInfoFrame::SetRefineItem(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags,
                                     uint32_t slot) {
  if (!SetItem(item, source, index, flags)) return false;
  // Has to follow SetItem, which hides the slot panel in Reset and stores the record that the slot
  // is read from.
  ShowRefineSlot(slot);
  return true;
}

void CGWItemInfoFrame::OnRefineSlotInfo(uint32_t effectId, uint32_t level, const char16_t* text) {
  if (m_SlotInfo.IsCreated()) m_SlotInfo.OnInfo(effectId, level, text);
}

void CGWItemInfoFrame::AddLine(const std::u16string& text, bool warning) {
  m_MsgList.AddColorLine(text.c_str(), warning ? kWarningColor : kNormalColor);
}

// Runs at most once per item: it returns early when already filled or when no id is set. Leaving
// before m_bFilled is set lets the next draw retry. The check for the own actor also covers
// FillPrice, which uses it without testing.
void CGWItemInfoFrame::FillContent() {
  // Nothing shown, nothing to ask the server for.
  if (m_bFilled || m_nItemId == 0) return;
  const t_ItemSrcParam* source = itemwnd::FindItemDefinition(m_nItemId);
  if (source == nullptr || itemwnd::OwnActor() == nullptr) return;
  const t_ItemInfoDef def = ReadItemInfoDef(*source);
  if (m_pItem->SrcId() == 0) {
    if (m_nIcon == 0) m_nIcon = def.dwIconIndex;
    m_IconView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, m_nIcon, 0, def.name.c_str(), 0, 0, 0);
    AddLine(def.name);
  }
  FillButtons(def);
  FillCondition();
  FillPrice();
  FillRequirements(def);
  FillEquipment(def);
  FillKindsAndEffects(def);
  // The description goes in as an argument and not as the format, so a percent sign in it is
  // printed as it stands.
  if (!def.description.empty()) AddLine(F(9231, def.description.c_str()));
  m_MsgList.SetTopLine(0);
  m_bFilled = true;
  // The flags are dropped only after a successful fill, since FillPrice still needs them if the
  // fill happens later from OnDraw.
  m_nFlags = 0;
}

// An item with element levels gets the element button alone. Otherwise the refine slot count
// decides: 1 shows the first button, 2 shows both, and other counts show neither.
void CGWItemInfoFrame::FillButtons(const t_ItemInfoDef& def) {
  if (ItemElementLevels(*m_pItem) != 0) {
    m_ElementButton.ShowWindow(GW_SW_NORMAL);
    if (m_ElmInfo.IsCreated()) m_ElmInfo.SetItem(*m_pItem);
    return;
  }
  if (m_ElmInfo.IsCreated()) m_ElmInfo.ShowWindow(GW_SW_HIDE);
  if (def.dwRefineSlots == 1 || def.dwRefineSlots == 2) m_SlotButton1.ShowWindow(GW_SW_NORMAL);
  m_SlotButton2.ShowWindow(def.dwRefineSlots == 2 ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWItemInfoFrame::FillCondition() {
  const uint32_t wear = ItemWearClass(*m_pItem);
  // Only wear classes 1 to 4 and 15 have a condition line; a broken item gets it in the warning
  // colour.
  if ((wear < 1 || wear > 4) && wear != 15) return;
  const bool damaged = m_pItem->m_bBroken;
  AddLine(F(9206, GetMsgText(damaged ? 9208 : 9207).c_str()), damaged);
}

void CGWItemInfoFrame::FillPrice() {
  const uint32_t price = m_pItem->Base().m_dwBuyPrice;
  // Both the buy flag and the shop source are needed for the special text at price 0. Elsewhere a
  // price of 0 is printed as a number.
  if ((m_nFlags & kShopBuy) != 0 && m_nSource == kFromShop && price == 0) {
    AddLine(F(9209, GetMsgText(9210).c_str()));
    return;
  }
  const CActorCl* own = itemwnd::OwnActor();
  if (own->m_pMoney == nullptr) return;
  // Formatting takes two passes: message 9211 is placed into 9209 first, and the result is then
  // the format that receives the price. A placeholder for the number must therefore survive the
  // first pass.
  AddLine(Format(F(9209, GetMsgText(9211).c_str()), static_cast<int>(price)), own->m_pMoney->m_dwAmount <= price);
}

void CGWItemInfoFrame::FillRequirements(const t_ItemInfoDef& def) {
  const CActorCl* own = itemwnd::OwnActor();
  if (own == nullptr) return;
  FillJobRequirements(def, *own);
  // The sex line stands even for an item that names no jobs.
  if (def.dwSex == 1 || def.dwSex == 2)
    AddLine(GetMsgText(def.dwSex == 1 ? 9215 : 9216), own->m_adwCharaKind[1] != def.dwSex);
}

void CGWItemInfoFrame::FillJobRequirements(const t_ItemInfoDef& def, const CActorCl& own) {
  if (def.jobs.empty()) return;
  const int32_t ownLevel = own.GetLevel();
  // A level on the item itself gives one line for all jobs. Without it each job gets its own line,
  // except jobs 6 and 7.
  if (def.nLevel > 0) {
    AddLine(Format(F(9212, GetMsgText(9213).c_str()), def.nLevel), ownLevel < def.nLevel);
  } else {
    const std::u16string format = F(9212, GetMsgText(9214).c_str());
    for (const auto& [job, level] : def.jobs) {
      if (job == 6 || job == 7) continue;
      // Job and level must both fit. With job 1 at level 10, an own job 1 at level 12 gives a
      // normal line, while job 2 at level 12 gives a warning.
      const bool met = static_cast<uint32_t>(job) == own.m_adwCharaKind[5] && ownLevel >= level;
      AddLine(Format(format, JobName(job).c_str(), level), !met);
    }
  }
}

void CGWItemInfoFrame::FillEquipment(const t_ItemInfoDef& def) {
  const uint32_t kind = m_pItem->Base().m_dwKindCode;
  if (kind != 1 && kind != 2 && kind != 4) return;
  if (def.dwType == t_ItemInfoDef::kTypeEquipment)
    AddLine(F(9217, GetEquipSlotName(static_cast<int32_t>(def.dwEquipSlot)).c_str()));
  if (kind == 1) {
    // The first listed job picks the attack wording, with 0 standing in when there is none. The
    // label for the second value is the message right after the first.
    const int job = def.jobs.empty() ? 0 : def.jobs.begin()->first;
    const uint32_t label = GetAttackLabelMessage(job);
    AddLine(F(9218, GetMsgText(label).c_str(), static_cast<int>(def.shAttackA)));
    AddLine(F(9218, GetMsgText(label + 1).c_str(), static_cast<int>(def.shAttackB)));
  }
  if (def.shStatC != 0) AddLine(F(9219, static_cast<int>(def.shStatC)));
  if (def.chStatD != 0) AddLine(F(9220, static_cast<int>(def.chStatD)));
  if (def.shStatE != 0) AddLine(F(9221, static_cast<int>(def.shStatE)));
  if (kind == 1) {
    char16_t line[256];
    FormatWBuf256(line, GetMsgText(9222).substr(0, kLineUnits).c_str(),
                  GetWeaponKindName(static_cast<int32_t>(def.dwWeaponKind)).c_str());
    AddLine(line);
  }
}

void CGWItemInfoFrame::FillKindsAndEffects(const t_ItemInfoDef& def) {
  const std::u16string kindFormat = GetMsgText(9223).substr(0, kLineUnits);
  for (const auto& [kind, value] : def.kinds) {
    char16_t line[256];
    const std::u16string name = GetItemKindName(kind);
    if (value != 0)
      FormatWBuf256(line, kindFormat.c_str(), name.c_str(), value);
    else
      FormatWBuf256(line, kindFormat.c_str(), name.c_str());
    AddLine(line);
  }
  // An effect can give two lines under one label: amount 5 and percent 10 print "5" and "10%".
  // Types without a label are skipped, and the values are rounded to whole numbers.
  for (const t_ItemInfoEffect& effect : def.effects) {
    const uint32_t message = EffectLabel(effect.dwType);
    if (message == 0) continue;
    const std::u16string label = GetMsgText(message).substr(0, kLineUnits);
    if (std::fabs(effect.fAmount) > kSmallest)
      AddLine(label + Format(u"%.0f", static_cast<double>(effect.fAmount)));
    if (std::fabs(effect.fPercent) > kSmallest)
      AddLine(label + Format(u"%.0f%%", static_cast<double>(effect.fPercent)));
  }
}

bool CGWItemInfoFrame::ShowPanelBelow(CGWBase& panel) {
  RECT rc;
  GetWindowRect(&rc);
  // The window's own rectangle is turned into client coordinates, so its bottom edge becomes the
  // panel's top and the panel hangs directly below.
  ScreenToClientRect(&rc);
  panel.SetWindowPos(rc.left, rc.bottom, 0, 0, 2);
  panel.ShowWindow(GW_SW_NORMAL);
  return true;
}

void CGWItemInfoFrame::ShowElementPanel() {
  if (!m_ElmInfo.IsCreated()) return;
  if (m_ElmInfo.IsWindowVisible(false)) {
    if (!m_ElmInfo.IsShowing(m_pItem->Key())) m_ElmInfo.ShowWindow(GW_SW_HIDE);
    return;
  }
  ShowPanelBelow(m_ElmInfo);
}

// Opens the panel for slot 1 or 2, unless the slot can't be read or its second value is 0. The
// request goes out before the visibility test, so pressing the button again asks the server again
// even if the panel already shows this slot. The answer reaches the panel through
// OnRefineSlotInfo.
void CGWItemInfoFrame::ShowRefineSlot(uint32_t slot) {
  t_ItemEntry entry;
  if (!m_SlotInfo.IsCreated() || !GetRefineSlot(*m_pItem, slot, &entry) || entry.m_dwSecond == 0) return;
  CUIRequestCl* request = itemwnd::UIRequest();
  if (request == nullptr || !request->SendRefineSlotInfo(entry.m_dwFirst, entry.m_dwSecond)) return;
  if (m_SlotInfo.IsWindowVisible(false)) {
    if (m_SlotInfo.IsShowing(entry.m_dwFirst, entry.m_dwSecond)) return;
    // A panel open for another slot is hidden before it gets the new content and is placed again.
    m_SlotInfo.ShowWindow(GW_SW_HIDE);
  }
  m_SlotInfo.SetSlot(*m_pItem, slot);
  ShowPanelBelow(m_SlotInfo);
}

uint32_t CGWItemInfoFrame::ButtonPicture(const CGWBase* button) const {
  if (button == &m_ElementButton) return kSlotElemental;
  uint32_t used = kSlotArmerUsed;
  // The icon group chooses the picture pair, for example group 2 the pair 3600 and 3601; groups
  // not listed use the armer pair.
  switch (m_pItem->Base().m_dwIconGroup) {
    case 2: used = kSlotWeaponUsed; break;
    case 4: used = kSlotHeadUsed; break;
    case 5: used = kSlotShieldUsed; break;
    default: break;
  }
  t_ItemEntry entry;
  const uint32_t slot = button == &m_SlotButton1 ? 1 : 2;
  return GetRefineSlot(*m_pItem, slot, &entry) && !entry.m_Text.empty() ? used + 1 : used;
}

int CGWItemInfoFrame::OnDrawItem(CGWDrawContext* ctx, int, CGWBase* sender) {
  if (ctx == nullptr || sender == nullptr) return 0;
  const RECT rc = sender->WindowRect();
  GetImageSrc()->DrawImage(ctx, ButtonPicture(sender), &rc, nullptr);
  return GW_RESULT_HANDLED;
}

int CGWItemInfoFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case GWBN_CLICKED:
      if (sender == &m_ElementButton) ShowElementPanel();
      if (sender == &m_SlotButton1) ShowRefineSlot(1);
      if (sender == &m_SlotButton2) ShowRefineSlot(2);
      break;
    case GWIVN_PRESS:
    case GWIVN_DRAGQUERY:
    case GWIVN_RIGHTPRESS:
      // Refusing these keeps the icon a plain display that can't be pressed or dragged.
      return GW_RESULT_FAIL;
    case GWIVN_DRAWINFO:
      // Only the icon view's request carries draw info for this item; other senders go on to the
      // base class.
      if (sender != &m_IconView) break;
      GetItemMarkIcon(m_pItem.get(), reinterpret_cast<CGWIconViewDrawInfo*>(b));
      return GW_RESULT_HANDLED;
    case GWBN_OWNERDRAW:
      // The button to draw may come in c; when that is zero, the sender is the button.
      OnDrawItem(reinterpret_cast<CGWDrawContext*>(a), 0, c != 0 ? reinterpret_cast<CGWBase*>(c) : sender);
      break;
    default:
      break;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
