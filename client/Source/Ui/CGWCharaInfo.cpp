/*
 * Shows another character's face, details, worn items, figures and comment, and offers tips and
 * item information for them. SetCharacter stores the id and may ask the server; Refresh(true)
 * takes the face, slot icons and figures from the actor found under that id, while the text rows
 * and the comment are read from the actor anew on each draw and update. Because only the id is
 * kept, a vanished actor is noticed at the next lookup, and Refresh and OnUpdate then close the
 * window. OnDraw also records where the title and party texts stand, which the tool tip code tests
 * the mouse against.
 */
#include "CGWCharaInfo.h"

#include "CGWImageSrcManager.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWInventoryFrame.h"
#include "CGWToolTipInfo.h"
#include "CGWUISystem.h"
#include "ItemWindowCommon.h"
#include "StatusPageText.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaFace.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CItemDataCl.h"
#include "CItemKeyIdMap.h"
#include "CItemRecordCl.h"
#include "CStaticGameDataCl.h"
#include "CUIRequestCl.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

namespace {

constexpr char kSkinFile[] = "ui\\equip.bcv";
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IDX_EQUIP_WEAPON", 406}, {"GW_IDX_EQUIP_ARMOR", 407},  {"GW_IDX_EQUIP_SHIELD", 408},
    {"GW_IDX_EQUIP_HEAD", 409},   {"GW_IDX_EQUIP_LEG", 410},    {"GW_IDX_EQUIP_MANTLE", 411},
    {"GW_IDX_EQUIP_RING", 412},   {"GW_IDX_EQUIP_NECK", 413},   {"GW_IDX_EQUIP_ACC", 414},
    {"GW_IDX_EQUIP_HAND", 415},   {"GW_IDX_EQUIP_UQHEAD", 416}, {"GW_IDX_EQUIP_UQBODY", 417},
    {"GW_IDX_EQUIP_GH", 418},     {"GW_IDX_EQUIP_GUILD", 419},  {"dummy", CGWSkinPartName::kEnd},
};

// Placement of one slot relative to the client area: view is the corner of the 38 pixel icon view,
// back the corner of the 40 pixel picture drawn behind it.
struct SlotPlace {
  POINT view;
  uint32_t part;  // 0: slot 4's picture serves
  POINT back;
};
// The index is the slot number minus one. Entry 14, slot 15, stands at the same place as slot 4
// and has part 0, so the picture there is drawn just once.
constexpr SlotPlace kPlaces[CGWCharaInfo::kSlotCount] = {
    {{241, 57}, 406, {240, 56}},  {{289, 57}, 407, {288, 56}},  {{231, 13}, 409, {230, 12}},
    {{337, 57}, 408, {336, 56}},  {{151, 101}, 412, {150, 100}}, {{279, 13}, 413, {278, 12}},
    {{247, 101}, 415, {246, 100}}, {{199, 101}, 410, {198, 100}}, {{327, 13}, 414, {326, 12}},
    {{295, 101}, 411, {294, 100}}, {{259, 155}, 416, {258, 154}}, {{211, 155}, 417, {210, 154}},
    {{191, 199}, 418, {190, 198}}, {{239, 199}, 418, {238, 198}}, {{337, 57}, 0, {}},
    {{343, 101}, 419, {344, 100}},
};
constexpr uint32_t kSharedA = 4, kSharedB = 15;
// The item information's mode for an item another character wears.
constexpr int32_t kFromCharaInfo = 4;

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kPlayerTitleColor = 0xFF007896;
constexpr uint32_t kSlotStyle = 0x08000024, kSlotExStyle = 0x20000;
constexpr uint32_t kChildStyle = 0x10000024;
constexpr uint32_t kNoSkinBack = 0x20000;
constexpr uint32_t kPublicComment = 0x4;
constexpr uint32_t kCloseCode = 1;
constexpr int kNameWidth = 80, kTitleWidth = 80, kPartyWidth = 64;
constexpr uint32_t kSeparatorImage = 94, kFaceFrameImage = 140;
constexpr const char16_t* kLabels[] = {u"名前", u"職業", u"称号", u"パーティ"};

const CPartyDataCl* PartyOf(const CActorCl& actor) {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pParty != nullptr && actor.m_dwPartyId != 0
             ? context->m_pParty->FindParty(actor.m_dwPartyId)
             : nullptr;
}

std::u16string Cut(const CGWBase& page, const std::u16string& text, int width) {
  std::u16string out;
  page.EllipsizeText(&out, text.c_str(), width, nullptr);
  return out;
}

// Box of a right-aligned text: a 50 pixel wide text ending at 300 gives left = 250. Without a font
// the width stays 0, and LabelAt never hits such an empty box.
RECT TextRect(const CGWBase& page, int right, int y, const std::u16string& text) {
  int width = 0;
  if (qvk::CNFont* font = page.GetWindowFont()) font->GetTextExtentW(text.c_str(), -1, 0, &width, nullptr);
  return RECT{right - width, y, right, y + page.GetFontHeight()};
}

}  // namespace

CGWCharaInfo::CGWCharaInfo() = default;

CGWCharaInfo::~CGWCharaInfo() {
  if (IsCreated()) DestroyWindow();
}

int CGWCharaInfo::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  const SIZE cell{38, 38}, item{36, 36}, margin{32, 32};
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    CGWIconViewCtrl& view = m_Slots[i];
    if (!view.Create(GetUISystem(), nullptr, kPlaces[i].view.x, kPlaces[i].view.y, 38, 38, kSlotStyle,
                     kSlotExStyle, this, nullptr, kFirstSlotId + i, 0, 0))
      return GW_RESULT_FAIL;
    view.SetMaxItemCount(1);
    view.SetCellSize(&cell);
    view.SetItemSize(&item);
    view.SetIconSize(&margin);
    // The one item of the view, put in blank. FillSlots and SlotRecord work on item 0 and add none
    // themselves, so without it a slot would never show anything.
    view.InsertItem(-1, CGWInventoryFrame::kItemIconSet, 0, 0, u"", 0, 0, 0);
  }
  EnableUpdate(true);
  if (!m_Separator.Create(GetUISystem(), nullptr, 140, 146, 240, 1, kChildStyle, 0, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  if (!m_Comment.Create(GetUISystem(), u"こめんつ", 8, 184, 124, 54, kChildStyle, 0, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Comment.SetTextColor(kTextColor);
  m_rcTitle = m_rcParty = RECT{};
  return GW_RESULT_HANDLED;
}

CGWIconViewCtrl* CGWCharaInfo::SlotView(uint32_t slot) {
  return slot >= 1 && slot <= kSlotCount ? &m_Slots[slot - 1] : nullptr;
}

// Looks the actor up on each call rather than keeping a pointer, so callers must expect null once
// the manager no longer has the id.
const CActorCl* CGWCharaInfo::Actor() const {
  const CGameContextCl* context = GetGameContext();
  return m_qwActorId != 0 && context != nullptr && context->m_pActorManager != nullptr
             ? context->m_pActorManager->Find(m_qwActorId)
             : nullptr;
}

// Only stores the id and sends the request; the window is shown by Refresh. Id 0 leaves the former
// character in place. True does not mean that a request went out, as a missing request object is
// passed over, and the floor is sent as 0 when the actor is not known here.
bool CGWCharaInfo::SetCharacter(uint64_t qwId, bool bRequest) {
  if (qwId == 0) return false;
  m_qwActorId = qwId;
  m_nHovered = kLabelNone;
  const CGameContextCl* context = GetGameContext();
  const CActorCl* actor = Actor();
  if (bRequest && context != nullptr && context->m_pUIRequest != nullptr)
    context->m_pUIRequest->SendCharaInfo(qwId, actor != nullptr ? actor->m_dwFloorId : 0, kRequestFlags);
  return true;
}

void CGWCharaInfo::Close() {
  // OnUpdate calls this each time the actor is missing; the check keeps a hidden window from
  // posting again.
  if ((GetStyle() & GWS_VISIBLE) != 0) PostNotify(this, kCloseCode, 0, 0, 0, nullptr);
}

void CGWCharaInfo::CloseIfOpen() {
  Close();
}

void CGWCharaInfo::FillSlots(const CActorCl& actor) {
  const CGameContextCl* context = GetGameContext();
  for (uint32_t slot = 1; slot <= kSlotCount; ++slot) {
    CGWIconViewItem* item = m_Slots[slot - 1].GetItem(0);
    if (item == nullptr) continue;
    const CItemRecordCl* record = actor.m_pEquipment != nullptr ? actor.m_pEquipment->FindByPlace(slot) : nullptr;
    // An empty place writes zeros, which removes the icon of the character shown before.
    item->iconId = record != nullptr ? record->Base().m_dwIconIndex : 0;
    // The icon carries a numeric id standing for the item key, not a pointer; SlotRecord turns it
    // back into the key and searches again, so a record removed meanwhile is not touched.
    item->data[0] = record != nullptr && context != nullptr && context->m_pItemKeyIds != nullptr
                        ? context->m_pItemKeyIds->GetOrAddId(record->Key())
                        : 0;
    item->data[1] = 0;
    item->count = 0;
  }
}

void CGWCharaInfo::Refresh(bool bReload) {
  const CActorCl* actor = Actor();
  if (actor == nullptr) {
    Close();
    return;
  }
  if (bReload) {
    const CGameContextCl* context = GetGameContext();
    if (m_pFace == nullptr && context != nullptr && context->m_pFaceData != nullptr)
      m_pFace = std::make_unique<CCharaFace>(context->m_pFaceData);
    if (m_pFace != nullptr) {
      m_pFace->Release();
      m_pFace->BuildFromActor(actor);
    }
    if (actor->m_pEquipment != nullptr) FillSlots(*actor);
    const uint32_t type = actor->m_adwCharaKind[5];
    // Kinds 1 and 3 use slot 15 and the others slot 4: kind 3 shows slot 15 and hides slot 4, kind
    // 2 does the reverse.
    const bool bSecond = type == 1 || type == 3;
    m_Slots[kSharedB - 1].ShowWindow(bSecond ? GW_SW_NORMAL : GW_SW_HIDE);
    m_Slots[kSharedA - 1].ShowWindow(bSecond ? GW_SW_HIDE : GW_SW_NORMAL);
    for (uint8_t figure = 0; figure < 2; ++figure) m_Figures[figure].Setup(*actor, figure, false);
  }
  ShowWindow(GW_SW_NORMAL);
}

int CGWCharaInfo::DrawSkinBackground(CGWDrawContext* ctx) {
  if ((GetExStyle() & kNoSkinBack) != 0) return GW_RESULT_HANDLED;
  CGWLayoutFrame::DrawSkinBackground(ctx);
  const RECT& c = ClientRectScreen();
  CGWImageSrcManager* images = GetImageSrc();
  for (const SlotPlace& place : kPlaces) {
    if (place.part == 0) continue;
    const RECT rc{c.left + place.back.x, c.top + place.back.y, c.left + place.back.x + 40,
                  c.top + place.back.y + 40};
    images->DrawImage(ctx, place.part, &rc, nullptr);
  }
  return GW_RESULT_HANDLED;
}

// The colour is reset for every row and only the title row may change it. Rows other than 0 to 2
// count as the party.
std::u16string CGWCharaInfo::RowValue(const CActorCl& actor, int row, const CGWBase& page, uint32_t* color) {
  *color = kTextColor;
  switch (row) {
    case 0:
      return Cut(page, actor.GetNameString().substr(0, 32), kNameWidth);
    case 1: {
      std::u16string job;
      if (g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr)
        g_pGameInterface->m_pStaticData->GetJobName(job, int(actor.m_adwCharaKind[5]));
      return job.substr(0, 32);
    }
    case 2:
      if (actor.m_dwTitleNameValue == 1) *color = kPlayerTitleColor;
      return actor.m_TitleName.empty() ? std::u16string() : Cut(page, actor.m_TitleName, kTitleWidth);
    default: {
      const CPartyDataCl* party = PartyOf(actor);
      return party != nullptr ? Cut(page, party->m_Name, kPartyWidth) : u"---";
    }
  }
}

int CGWCharaInfo::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& c = ClientRectScreen();
  const int l = c.left, t = c.top;
  CGWUISystem* ui = GetUISystem();
  CGWImageSrcManager* images = ui != nullptr ? ui->GetImageSrc() : nullptr;
  if (images == nullptr) return GW_RESULT_HANDLED;
  const RECT frame{l + 22, t + 6, l + 118, t + 102};
  images->DrawImage(ctx, kFaceFrameImage, &frame, nullptr);
  if (m_pFace != nullptr) m_pFace->Draw(ctx->m_pd3dDevice, l + 22, t + 6, 0xFFFFFFFF);
  const CActorCl* actor = Actor();
  if (actor == nullptr) return GW_RESULT_HANDLED;
  const int h = GetFontHeight() + 5;
  for (int i = 0; i < 4; ++i) {
    // With a font height of 12, h is 17: rows start at t + 116, 133, 150 and 167, and each
    // separator lies 3 pixels above the next row's start, the first at t + 130.
    const int y = t + 116 + i * h;
    statuspage::DrawText(ctx, *this, l + 8, y, kLabels[i], kTextColor);
    uint32_t color = kTextColor;
    const std::u16string value = RowValue(*actor, i, *this, &color);
    if (!value.empty()) statuspage::DrawTextRight(ctx, *this, l + 126, y, value, color);
    RECT* label = i == 2 ? &m_rcTitle : i == 3 ? &m_rcParty : nullptr;
    if (label != nullptr) {
      // The party row is judged by the party and not by its text, because RowValue gives "---"
      // without one and that must not offer a tip.
      const bool bHasLabel = i == 2 ? !value.empty() : PartyOf(*actor) != nullptr;
      *label = bHasLabel ? TextRect(*this, l + 126, y, value) : RECT{};
      // Kept in client coordinates, so the box still fits after the window has moved and before
      // the next draw.
      if (bHasLabel) ScreenToClientRect(label);
    }
    const RECT separator{l + 2, t + 113 + (i + 1) * h, l + 130, t + 114 + (i + 1) * h};
    images->DrawImage(ctx, kSeparatorImage, &separator, nullptr);
  }
  m_Figures[0].Draw(ctx->m_pd3dDevice, l + 190, t + 96);
  m_Figures[1].Draw(ctx->m_pd3dDevice, l + 336, t + 236);
  return GW_RESULT_HANDLED;
}

int CGWCharaInfo::OnUpdate() {
  for (CCharaModelView& figure : m_Figures) figure.StepMotion();
  const CActorCl* actor = Actor();
  if (actor == nullptr) {
    Close();
    return GW_RESULT_HANDLED;
  }
  // The list is rebuilt on each update; without Clear every pass would add one more line. A change
  // of the status flag thus shows at the next update.
  m_Comment.Clear();
  const std::u16string comment =
      (actor->GetStatusFlags() & kPublicComment) != 0 ? actor->GetLabel(0) : std::u16string(u"非公開");
  m_Comment.AddColorLine(comment.c_str(), kTextColor);
  return GW_RESULT_HANDLED;
}

// Goes from icon to id to key to the actor's equipment, and gives null if any step fails: slot out
// of range, id 0, actor gone, or the item no longer worn.
const CItemRecordCl* CGWCharaInfo::SlotRecord(uint32_t slot) const {
  const CGWIconViewItem* icon = slot >= 1 && slot <= kSlotCount ? m_Slots[slot - 1].GetItem(0) : nullptr;
  const t_ItemKey key = icon != nullptr && icon->data[0] != 0 ? itemwnd::KeyOfId(icon->data[0]) : t_ItemKey{};
  const CActorCl* actor = Actor();
  if (key.IsZero() || actor == nullptr || actor->m_pEquipment == nullptr) return nullptr;
  return actor->m_pEquipment->FindItem(key);
}

uint32_t CGWCharaInfo::SlotOf(const CGWBase* sender) const {
  for (uint32_t slot = 1; slot <= kSlotCount; ++slot)
    if (sender == &m_Slots[slot - 1]) return slot;
  return 0;
}

int CGWCharaInfo::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const uint32_t slot = SlotOf(sender);
  // A right click on a worn item opens its information; a hovered one names it.
  if (slot != 0 && code == GWIVN_OTHERDOWN && a == 2 && IsEnabledAndVisible()) {
    const CItemRecordCl* record = SlotRecord(slot);
    if (record == nullptr) return GW_RESULT_HANDLED;
    itemwnd::ShowItemInfo(record, kFromCharaInfo, static_cast<int32_t>(slot), 0);
    return GW_RESULT_HANDLED;
  }
  if (slot != 0 && code == GWIVN_DRAWINFO) {
    const CItemRecordCl* record = SlotRecord(slot);
    auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
    return record != nullptr && itemwnd::FillItemTip(record, record->Name(), info) ? GW_RESULT_HANDLED
                                                                                  : GW_RESULT_FAIL;
  }
  if (code == GWIVN_PREDRAW) return 0;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Right and bottom edges are outside, and an empty box, as OnDraw leaves for a missing title or
// party, matches no point.
int CGWCharaInfo::LabelAt(POINT screen) const {
  POINT at = screen;
  ScreenToClient(&at);
  auto inside = [&at](const RECT& rc) {
    return rc.right > rc.left && at.x >= rc.left && at.x < rc.right && at.y >= rc.top && at.y < rc.bottom;
  };
  if (inside(m_rcTitle)) return kLabelTitle;
  if (inside(m_rcParty)) return kLabelParty;
  return kLabelNone;
}

// The tip runs through events: a query asks whether a label lies under the mouse, show opens the
// tip and remembers the label in m_nHovered, shown compares the mouse with it, and hide forgets
// it. Calls for other windows go to the base class.
int CGWCharaInfo::OnToolTip(int event, uint32_t time, CGWBase* window) {
  CGWUISystem* ui = GetUISystem();
  if (window != this || ui == nullptr) return CGWLayoutFrame::OnToolTip(event, time, window);
  const int label = LabelAt(ui->GetMousePos());
  if (event == CGWUISystem::kToolTipQuery) return label != kLabelNone ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
  if (event == CGWUISystem::kToolTipShow) {
    m_nHovered = label;
    const CActorCl* actor = Actor();
    if (label == kLabelNone || actor == nullptr) return GW_RESULT_HANDLED;
    const CPartyDataCl* party = PartyOf(*actor);
    // The tip gives the full name, while the drawn row may be shortened by Cut.
    const std::u16string text = label == kLabelTitle ? actor->m_TitleName : party != nullptr ? party->m_Name : u"";
    RECT rc = label == kLabelTitle ? m_rcTitle : m_rcParty;
    ClientToScreenRect(&rc);
    CGWToolTipInfo tip;
    tip.Set(0, rc.left, rc.top, rc.right, rc.bottom, text.c_str(), 0, 0, 0, 0, 0);
    ui->ShowToolTip(&tip);
  } else if (event == CGWUISystem::kToolTipShown && label != m_nHovered) {
    // The mouse has left the remembered label while the tip is up, so the tip is hidden, and shown
    // anew if there is another label. The target is read first because the hide passes null for
    // it.
    CGWBase* had = ui->GetToolTipTarget();
    ui->SetToolTipState(nullptr, nullptr, CGWUISystem::kToolTipHide);
    if (label != kLabelNone && had != nullptr) {
      const POINT at = ui->GetToolTipPoint();
      ui->SetToolTipState(had, &at, CGWUISystem::kToolTipShow);
    }
  } else if (event == CGWUISystem::kToolTipHide) {
    m_nHovered = kLabelNone;
  }
  return GW_RESULT_HANDLED;
}
