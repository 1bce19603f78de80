/*
 * Draws and updates one party member's panel, finding its actor afresh by m_qwActorId on each
 * pass, so the actor may come and go. OnUpdate decides whether the panel stays, whether the member
 * shares the own battle, and how high the window is. Drawing, clicks and tooltips then read
 * m_bySameBattle from it: without a shared battle the gauges and caption turn grey and clicks send
 * nothing. OnDraw in turn stores m_nIconsShown, which the next update uses for the height.
 */
#include "CGWBattleStatus.h"

#include "ActorStatusIcons.h"
#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CGWFonts.h"
#include "CGWStatusBarGauge.h"
#include "CGWToolTipInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CInfoIconList.h"
#include "CMyCharaDataCl.h"
#include "CaptionStrip.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

#include <cstdio>

namespace {

constexpr char kSkinFile[] = "ui\\btlstatus.bcv";
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_CAPTION_GRAY_L", 0}, {"GW_IMG_CAPTION_GRAY_C", 1}, {"GW_IMG_CAPTION_GRAY_R", 2},
    {"GW_IMG_CAPTION_PT_L", 3},   {"GW_IMG_CAPTION_PT_C", 4},   {"GW_IMG_CAPTION_PT_R", 5},
    {"GW_IMG_CAPTION_PEN_L", 6},  {"GW_IMG_CAPTION_PEN_C", 7},  {"GW_IMG_CAPTION_PEN_R", 8},
    {"dummy", CGWSkinPartName::kEnd},
};
// Each value is the left image of a caption; its centre and right images follow as the next two
// numbers, as laid out in kSkinParts.
constexpr uint32_t kCaptionGrey = 0, kCaptionParty = 3, kCaptionPartyNpc = 6;
constexpr int kNameChars = 32;
constexpr uint32_t kMeasureFont = 25, kNumberFont = 27, kOtherBattleFont = 30, kTimerFont = 7;
constexpr uint32_t kNumberColor = 0xFFE1E1E1, kTimerColor = 0xFF50463C;
constexpr int kHpScheme = 0, kTpScheme = 1, kGreyScheme = 3;
constexpr float kIconDepth = 0.0f;
constexpr int kAssist = 2;
constexpr char16_t kTipFormat[] = u">> %s\n右クリックでアシスト";
// The strip: created hidden at (0, 50), 32 high; with notices pending it
// stands at y 42, or 58 under a row of status icons.
constexpr int kStripY = 50, kStripHeight = 32, kStripNoticeY = 42, kNoticeRowHeight = 16;
constexpr uint32_t kStripStyle = 0x4;

CGWImageSrcManager* UiImages(const CGWBase& wnd) {
  return wnd.GetUISystem() != nullptr ? wnd.GetUISystem()->GetImageSrc() : nullptr;
}

}  // namespace

// The remembered tooltip target belongs to the previous actor, so it is cleared with the change.
void CGWBattleStatus::SetActor(uint64_t qwId) {
  m_qwActorId = qwId;
  m_qwShownTarget = 0;
}

int CGWBattleStatus::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  GetWindowRect(&m_rcCreation);
  EnableUpdate(true);
  if (!m_InfoIcon.Create(GetUISystem(), u"info", 0, kStripY, kWidth, kStripHeight, kStripStyle, 0, this, this, 0, 0,
                         0))
    return GW_RESULT_FAIL;
  m_InfoIcon.EnableUpdate(true);
  // A missing skin leaves the base caption.
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  RECT client;
  GetClientRect(&client);
  std::u16string cut;
  // The caption is cut twice: to 32 characters first, then to what fits the client width.
  EllipsizeText(&cut, Text().substr(0, kNameChars).c_str(), client.right - client.left, nullptr);
  SetText(cut.c_str());
  return GW_RESULT_HANDLED;
}

void CGWBattleStatus::UpdatePosition() {
  const CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  // The left edge saved at creation serves as the offset from the view's origin, which keeps the
  // panels side by side when the view moves. Only x is offset; y is the view's own.
  SetWindowPos(own.m_nViewX + m_rcCreation.left, own.m_nViewY, 0, 0, GW_SWP_NOSIZE);
}

int CGWBattleStatus::OnUpdate() {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return GW_RESULT_FAIL;
  CGameContextCl* context = GetGameContext();
  // The own panel always stays. Another one is dropped as soon as its actor is no longer in the
  // own party, or there is no party.
  if (m_qwActorId != own->m_qwUid) {
    const CPartyDataCl* party = context != nullptr && context->m_pParty != nullptr ? context->m_pParty->OwnParty() : nullptr;
    if (party == nullptr || party->FindMember(m_qwActorId) == nullptr) {
      if (context != nullptr && context->m_pUIManager != nullptr)
        context->m_pUIManager->GetBattleStatusList().Remove(this);
      // Leaves at once, because Remove has taken the panel off the list and marked it to delete
      // itself.
      return GW_RESULT_HANDLED;
    }
  }
  CActorCl* actor = GsFindActor(m_qwActorId);
  // A party member whose actor is not present keeps its panel, but counts as outside the battle
  // until the actor is found again.
  if (actor == nullptr) {
    m_bySameBattle = 0;
    return GW_RESULT_HANDLED;
  }
  // While the own character is in no battle (id 0) the flag keeps its last value.
  if (own->m_qwBattleId != 0) m_bySameBattle = actor->m_qwBattleId == own->m_qwBattleId ? 1 : 0;
  actor->StepShownGauges();
  // Rows are added to the base height: an own panel with status icons and pending notices gets 77
  // + 16 + 16 = 109. The icon count comes from the last draw, so the height follows a new icon row
  // one update later.
  int height = m_dwKind == kPartyNpc ? kNpcHeight : kHeight;
  if (m_nIconsShown != 0) height += kIconRowHeight;
  if (m_qwActorId == own->m_qwUid && !PlaceInfoIcon(height)) return GW_RESULT_FAIL;
  SetSize(WindowRect().right - WindowRect().left, height);
  return GW_RESULT_HANDLED;
}

// Takes the height worked out so far and adds the notice row to it, so it must run before SetSize.
// An empty notice list is a success that leaves both the height and the strip's place as they are.
bool CGWBattleStatus::PlaceInfoIcon(int& height) {
  m_InfoIcon.ShowWindow(GW_SW_NORMAL);
  const CGameContextCl* context = GetGameContext();
  const CInfoIconList* notices = context != nullptr && context->m_pUIManager != nullptr
                                     ? context->m_pUIManager->GetInfoIconMan()
                                     : nullptr;
  if (notices == nullptr) return false;
  if (notices->IsEmpty()) return true;
  height += kNoticeRowHeight;
  m_InfoIcon.SetWindowPos(0, m_nIconsShown != 0 ? kStripNoticeY + kIconRowHeight : kStripNoticeY, 0, 0,
                          GW_SWP_NOSIZE);
  return true;
}

int CGWBattleStatus::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const CActorCl* actor = GsFindActor(m_qwActorId);
  const RECT& c = ClientRectScreen();
  const bool same = m_bySameBattle != 0;
  CGWStatusBarGauge gauge;
  if (actor != nullptr) {
    const CCharaStatus& status = actor->GetStatus();
    // The shown value is the one StepShownGauges moves in OnUpdate; it is passed beside the actual
    // value and the maximum. Outside the shared battle only the colour scheme changes, not the
    // numbers.
    gauge.SetParams(0, same ? kHpScheme : kGreyScheme, true, 20, status.m_nGaugeA, status.m_nGaugeAMax,
                    actor->m_nShownGaugeA);
  }
  gauge.Draw(ctx, UiImages(*this), c.left, c.top + 4, c.right, c.top + 15);
  if (actor != nullptr) {
    const CCharaStatus& status = actor->GetStatus();
    gauge.SetParams(0, same ? kTpScheme : kGreyScheme, true, 20, status.m_nGaugeB, status.m_nGaugeBMax,
                    actor->m_nShownGaugeB);
  } else {
    gauge.SetParams(0, kGreyScheme, true, 20, 0, 0, 0);
  }
  gauge.Draw(ctx, UiImages(*this), c.left, c.top + 25, c.right, c.top + 36);
  if (actor == nullptr) {
    // Without an actor no icons are drawn, so the next update takes the icon row off the height
    // again.
    m_nIconsShown = 0;
    return GW_RESULT_HANDLED;
  }
  DrawNumbers(ctx, *actor, c);
  const float at[3] = {static_cast<float>(c.left + 10), static_cast<float>(c.top + 45), kIconDepth};
  // The count must be stored before DrawTimeLeft runs, since the time moves down a row when there
  // are icons.
  m_nIconsShown = static_cast<uint32_t>(DrawActorStatusIcons(ctx->m_pd3dDevice, *actor, at));
  DrawTimeLeft(ctx, *actor, c);
  return GW_RESULT_HANDLED;
}

// Writes both values flush with the right edge by measuring each text and starting that far to the
// left. The width is measured with kMeasureFont, whichever of the two fonts draws the number.
void CGWBattleStatus::DrawNumbers(CGWDrawContext* ctx, const CActorCl& actor, const RECT& c) const {
  qvk::CNFont* measure = GWFontOf(kMeasureFont);
  qvk::CNFont* font = GWFontOf(m_bySameBattle != 0 ? kNumberFont : kOtherBattleFont);
  if (font == nullptr) return;
  const CCharaStatus& status = actor.GetStatus();
  const struct {
    int32_t value;
    int y;
  } rows[] = {{status.m_nGaugeA, c.top - 9}, {status.m_nGaugeB, c.top + 14}};
  for (const auto& row : rows) {
    char narrow[16];
    std::snprintf(narrow, sizeof narrow, "%d", row.value);
    // The text holds only ASCII digits and perhaps a minus sign, so widening it char by char is
    // exact.
    const std::u16string text(narrow, narrow + std::char_traits<char>::length(narrow));
    int width = 0;
    if (measure != nullptr) measure->GetTextExtentW(text.c_str(), -1, 0, &width, nullptr);
    font->DrawTextW(ctx->m_pd3dDevice, c.right - width, row.y, nullptr, text.c_str(), -1, kNumberColor);
  }
}

// Part seconds are dropped: 3725999 ms gives 3725 s and "01:02:05". Hours are not wrapped into
// days and may take more than two digits; the largest value gives "596:31:23".
std::u16string CGWBattleStatus::FormatTimeLeft(int32_t nMs) {
  if (nMs < 0) return u"--:--:--";
  const int32_t seconds = nMs / 1000;
  char narrow[32];
  std::snprintf(narrow, sizeof narrow, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return std::u16string(narrow, narrow + std::char_traits<char>::length(narrow));
}

// The time belongs to the quest of the NPC's party, found through the actor's own party id.
// Without a party, a quest or the font nothing is drawn.
void CGWBattleStatus::DrawTimeLeft(CGWDrawContext* ctx, const CActorCl& actor, const RECT& c) const {
  if (m_dwKind != kPartyNpc) return;
  const CGameContextCl* context = GetGameContext();
  CPartyDataCl* party = context != nullptr && context->m_pParty != nullptr
                            ? context->m_pParty->FindParty(actor.m_dwPartyId)
                            : nullptr;
  qvk::CNFont* font = GWFontOf(kTimerFont);
  if (party == nullptr || party->m_pQuest == nullptr || font == nullptr) return;
  const std::u16string text = FormatTimeLeft(party->m_pQuest->GetRemainingTime());
  const int y = c.top + 42 + (m_nIconsShown != 0 ? kIconRowHeight : 0);
  font->DrawTextW(ctx->m_pd3dDevice, c.left + 3, y, nullptr, text.c_str(), -1, kTimerColor);
}

// The base draws its frame first and the strip goes over it. An own panel in the shared battle
// keeps the base caption; outside it every kind gets the grey strip.
int CGWBattleStatus::DrawFrame(CGWDrawContext* ctx) {
  const int result = CGWBase::DrawFrame(ctx);
  uint32_t first = kCaptionGrey;
  if (m_bySameBattle != 0) {
    if (m_dwKind == kOwn) return result;
    first = m_dwKind == kPartyNpc ? kCaptionPartyNpc : kCaptionParty;
  }
  DrawCaptionStrip(*this, m_Skin, first, ctx);
  return result;
}

// The button value is compared whole, so left and right held together do neither. Both button
// handlers go on to the base class whatever the result.
bool CGWBattleStatus::Click(uint32_t buttons) {
  const CActorCl* own = GsOwnActor();
  if (m_bySameBattle == 0 || own == nullptr) return false;
  if (buttons == 1) {
    // Clicking the member who is already the target sends nothing; an assist has no such check and
    // is sent on each click.
    if (own->GetTargetUid() != m_qwActorId) NetSendTarget(0, m_qwActorId, u"");
    return true;
  }
  if (buttons == kAssist) {
    NetSendTarget(1, m_qwActorId, u"");
    return true;
  }
  return false;
}

int CGWBattleStatus::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  Click(buttons);
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWBattleStatus::OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  Click(buttons);
  return CGWBase::OnNcButtonDown(buttons, keys, x, y);
}

// Gives 0 for the own character as well, and for a member outside a battle. The target is read
// from the member's battle actor, not from its field actor.
uint64_t CGWBattleStatus::MemberTarget() const {
  const CActorCl* own = GsOwnActor();
  const CActorCl* actor = GsFindActor(m_qwActorId);
  if (actor == nullptr || own == nullptr || actor == own || actor->m_qwBattleId == 0) return 0;
  const CBtlActorCl* member = FindBattleActor(actor->m_dwFloorId, actor->m_qwBattleId, actor->m_qwUid, false);
  return member != nullptr ? member->m_qwTarget : 0;
}

// Remembers qwTarget for the later comparison in OnToolTip, even when no tip can be shown. The
// name itself comes from the member's battle actor, looked up again here.
bool CGWBattleStatus::ShowTargetTip(uint64_t qwTarget) {
  const CActorCl* actor = GsFindActor(m_qwActorId);
  CGWUISystem* ui = GetUISystem();
  m_qwShownTarget = qwTarget;
  const CBtlActorCl* member =
      actor != nullptr ? FindBattleActor(actor->m_dwFloorId, actor->m_qwBattleId, actor->m_qwUid, false) : nullptr;
  const CBtlActorCl* target = member != nullptr ? member->GetTargetActor() : nullptr;
  if (target == nullptr || ui == nullptr) return false;
  std::u16string text = kTipFormat;
  // The name takes the place of the two characters "%s" directly, so a percent sign in it is not
  // read as a format.
  text.replace(text.find(u"%s"), 2, target->GetNameString().substr(0, kNameChars));
  const RECT& w = WindowRect();
  CGWToolTipInfo tip;
  tip.Set(0, w.left, w.top, w.right, w.bottom, text.c_str(), 0, 0, 0, 0, 0);
  return ui->ShowToolTip(&tip);
}

// Answers the tooltip events sent for this panel and leaves those for other windows to the base.
// The query allows a tip only for a present actor in the shared battle; showing records the
// target, and the shown state compares it with the current one.
int CGWBattleStatus::OnToolTip(int event, uint32_t time, CGWBase* window) {
  CGWUISystem* ui = GetUISystem();
  if (window != this || ui == nullptr) return CGWBase::OnToolTip(event, time, window);
  switch (event) {
    case CGWUISystem::kToolTipQuery:
      return GsFindActor(m_qwActorId) != nullptr && m_bySameBattle != 0 ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
    case CGWUISystem::kToolTipShow:
      ShowTargetTip(MemberTarget());
      return GW_RESULT_HANDLED;
    case CGWUISystem::kToolTipShown: {
      const uint64_t target = MemberTarget();
      const POINT mouse = ui->GetMousePos();
      const RECT& w = WindowRect();
      const bool inside = mouse.x >= w.left && mouse.x < w.right && mouse.y >= w.top && mouse.y < w.bottom;
      // The tip stays as it is only while the mouse is over the panel, the battle is still shared
      // and the member's target has not changed.
      if (inside && target == m_qwShownTarget && m_bySameBattle != 0) return GW_RESULT_HANDLED;
      // The tip's point is read before the hide, so that a tip for the new target comes up at the
      // same place.
      const POINT at = ui->GetToolTipPoint();
      ui->SetToolTipState(nullptr, nullptr, CGWUISystem::kToolTipHide);
      if (target != 0) ui->SetToolTipState(this, &at, CGWUISystem::kToolTipShow);
      return GW_RESULT_HANDLED;
    }
    case CGWUISystem::kToolTipExpire:
      return GW_RESULT_HANDLED;
    case CGWUISystem::kToolTipHide:
      m_qwShownTarget = 0;
      return GW_RESULT_HANDLED;
    default:
      return CGWBase::OnToolTip(event, time, window);
  }
}
