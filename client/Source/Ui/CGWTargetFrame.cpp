/*
 * Shows the name and gauge of the own character's target, in the field or in battle. OnDraw looks
 * the target up afresh each time it draws and passes it through SetTarget, which stores the values
 * and refreshes the caption, before the gauge is painted from them. DrawFrame adds the battle
 * decorations and finds its actor by the uid that SetTarget stored, so strip and name refer to the
 * same target. A uid of 0 with an empty name stands for no target.
 */
#include "CGWTargetFrame.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CGWSideSizingHit.h"
#include "CGWStatusBarGauge.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CaptionStrip.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "GameModes.h"
#include "GsRecvCommon.h"
#include "Social/CPartyManagerCl.h"

#include <Sys_CNRect.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kSkinFile[] = "ui\\target.bcv";
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_HP_BK", 145},
    {"GW_IMG_HP_FRONT", 146},
    {"GW_IMG_BAR_DANGER", 147},
    {"GW_IMG_HP_UP", 148},
    {"GW_IMG_DANGER_UP", 149},
    {"GW_IMG_CAPTION_PT_L", 150},
    {"GW_IMG_CAPTION_PT_C", 151},
    {"GW_IMG_CAPTION_PT_R", 152},
    {"GW_IMG_CAPTION_PEN_L", 153},
    {"GW_IMG_CAPTION_PEN_C", 154},
    {"GW_IMG_CAPTION_PEN_R", 155},
    {"GW_IMG_CAPTION_ENEMY_L", 156},
    {"GW_IMG_CAPTION_ENEMY_C", 157},
    {"GW_IMG_CAPTION_ENEMY_R", 158},
    {"GW_IMG_TARGETWND_TARGET", 159},
    {"dummy", CGWSkinPartName::kEnd},
};
constexpr uint32_t kBackColor = 0x00706C60;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Counted in UTF-16 units; a shorter name passes through substr whole.
constexpr size_t kNameChars = 32;
constexpr int kCaptionMargin = 12;
constexpr int kFixedWidth = 120;
constexpr int kGaugeHeight = 12;
// Each is the first of three consecutive images, left, centre and right, such as 150 to 152.
constexpr uint32_t kPartsParty = 150;
constexpr uint32_t kPartsPartyNpc = 153;
constexpr uint32_t kPartsEnemy = 156;
constexpr uint32_t kTargetMark = 159;

}  // namespace

int CGWTargetFrame::OnCreate(const CGWCreateParams* params) {
  const int result = CGWLayoutFrame::OnCreate(params);
  if (result == GW_RESULT_FAIL) return result;
  SetBackColor(kBackColor);
  // A missing skin leaves the caption images undrawn.
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  // UpdatePosition takes the window's height from this rectangle, so it relies on creation having
  // run.
  GetWindowRect(&m_rcRemembered);
  return GW_RESULT_HANDLED;
}

int CGWTargetFrame::HitTest(POINT screen) {
  return SideSizingHit(HitTestPoint(&screen));
}

// The argument is the target's level less the own one. Zero gives white; a higher target fades to
// red and a lower one to blue, both full at ten levels. For 5, 0.5 * 255 is cut to 127, leaving
// 128 in the other two channels: 0xFFFF8080. For -5 the result is 0xFF8080FF.
uint32_t CGWTargetFrame::LevelColor(double d) {
  if (d >= 0) {
    const uint32_t x = static_cast<uint32_t>(std::trunc(std::min(0.1 * d, 1.0) * 255));
    return 0xFFFF0000u + (255 - x) * 0x100u + (255 - x);
  }
  const uint32_t x = static_cast<uint32_t>(std::trunc(std::min(-0.1 * d, 1.0) * 255));
  return 0xFF0000FFu + (255 - x) * 0x10000u + (255 - x) * 0x100u;
}

// Null outside battle, where the battle id is 0, and when the lookup finds no actor.
const CBtlActorCl* CGWTargetFrame::OwnBattleActor(const CActorCl& own) {
  return own.m_qwBattleId != 0 ? FindBattleActor(own.m_dwFloorId, own.m_qwBattleId, own.m_qwUid, false) : nullptr;
}

void CGWTargetFrame::ChooseBattleTarget(const CActorCl& own) {
  const CBtlActorCl* pOwnBattle = OwnBattleActor(own);
  const CBtlActorCl* pTarget = pOwnBattle != nullptr ? pOwnBattle->GetTargetActor() : nullptr;
  if (pTarget == nullptr) {
    SetTarget(u"", 0, 0, 0, 0, kWhite, false);
    return;
  }
  // The local string keeps the characters alive while SetTarget reads them through a plain
  // pointer.
  const std::u16string name = pTarget->GetNameString().substr(0, kNameChars);
  SetTarget(name.c_str(), pTarget->GetGaugeValue(), pTarget->GetGaugeMax(), pTarget->m_anShownGauge[0],
            pTarget->m_qwUid, kWhite, false);
}

void CGWTargetFrame::ChooseTarget() {
  const CActorCl* own = GsOwnActor();
  // The battle id alone decides. In battle a missing target clears the window instead of falling
  // back to the field target.
  if (own != nullptr && own->m_qwBattleId != 0) {
    ChooseBattleTarget(*own);
    return;
  }
  const CActorCl* target = own != nullptr ? own->GetTargetActor() : nullptr;
  if (target == nullptr) {
    SetTarget(u"", 0, 0, 0, 0, kWhite, false);
    return;
  }
  const std::u16string name = target->GetNameString().substr(0, kNameChars);
  // Converted before subtracting, so a lower target gives a negative difference even if levels are
  // unsigned.
  const double d = static_cast<double>(target->GetLevel()) - own->GetLevel();
  const CCharaStatus& status = target->GetStatus();
  // The colour is applied on each draw here, so it follows level changes while the target stays
  // the same; in battle it is set just when the uid changes.
  SetTarget(name.c_str(), status.m_nGaugeA, status.m_nGaugeAMax, target->m_nShownGaugeA, target->m_qwUid,
            LevelColor(d), true);
}

int CGWTargetFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT visible;
  GetVisibleRect(&visible);
  const RECT& c = ClientRectScreen();
  // Nothing to paint also means no lookup: the stored target stays as it was until the window can
  // be drawn again.
  if (qvk::CNRect(c).IsRectEmpty() || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  ChooseTarget();
  CGWStatusBarGauge gauge;
  // The gauge object lives for one draw, so the trailing value has to be handed in each time.
  gauge.SetValues(m_nGaugeValue, m_nGaugeMax, m_nGaugeTrail);
  gauge.Draw(ctx, GetUISystem()->GetImageSrc(), c.left + 2, c.top, c.right - 2, c.top + kGaugeHeight);
  return GW_RESULT_HANDLED;
}

void CGWTargetFrame::SetTarget(const char16_t* name, int32_t value, int32_t max, int32_t trail, uint64_t uid,
                               uint32_t argb, bool fixedColor) {
  // An empty name clears the gauge whatever values were passed.
  if (name == nullptr || name[0] == u'\0') {
    m_TargetName.clear();
    m_nGaugeValue = m_nGaugeMax = m_nGaugeTrail = 0;
  } else {
    m_TargetName = name;
    m_nGaugeValue = value;
    m_nGaugeTrail = trail;
    m_nGaugeMax = max;
  }
  UpdateCaption();
  // For a new target the trail starts at the current value, so the bar doesn't run down from the
  // previous target's level. The next call with the same uid takes the trail it is given. The
  // second caption colour is the first at alpha 0x80: white becomes 0x80FFFFFF.
  if (uid != m_uTargetUid) {
    m_uTargetUid = uid;
    m_nGaugeTrail = value;
    SetCaptionColors(argb, (argb & 0x00FFFFFFu) | 0x80000000u);
  }
  // Comes last so that the full colour replaces the pair set just above.
  if (fixedColor) SetCaptionColors(argb, argb);
}

void CGWTargetFrame::UpdateCaption() {
  if (!IsCreated()) return;
  if (m_TargetName.empty()) {
    SetText(u"");
    return;
  }
  std::u16string cut;
  // Cuts a copy to the window width less 12, so 108 for a width of 120. m_TargetName stays uncut,
  // and a wider window can show more of it.
  EllipsizeText(&cut, m_TargetName.c_str(), (WindowRect().right - WindowRect().left) - kCaptionMargin,
                nullptr);
  SetText(cut.c_str());
}

void CGWTargetFrame::UpdatePosition() {
  CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  // Lines up the right edges: a view at x 0 and 800 wide puts the window from 680 to 800.
  SetWindowPos(own.m_nViewX + own.m_nViewWidth - kFixedWidth, own.m_nViewY, kFixedWidth,
               m_rcRemembered.bottom - m_rcRemembered.top, 4);
}

int CGWTargetFrame::OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  const CActorCl* own = GsOwnActor();
  const CGameContextCl* context = GetGameContext();
  CGWUISystem* ui = GetUISystem();
  // A left press on the frame during battle opens the enemy list. The press isn't consumed; the
  // base handler below gets it in every case.
  if (buttons == 1 && ui != nullptr && ui->GetCapture() == nullptr && context != nullptr &&
      GetCurrentMode(context->m_pTaskSys) == kModeBattle && own != nullptr && own->m_qwBattleId != 0 &&
      context->m_pUIManager != nullptr) {
    context->m_pUIManager->ShowBtlEnemyList(true, true);
    context->m_pUIManager->RememberBtlEnemyListShown();
  }
  return CGWLayoutFrame::OnNcButtonDown(buttons, keys, x, y);
}

uint32_t CGWTargetFrame::CaptionPartsFor(const CBtlActorCl& target, const CActorCl& own) {
  // The order matters: a party NPC is settled before the member lookup, and a member before the
  // kind test, which would give a player no strip. Other players get 0, and whatever remains
  // counts as an enemy.
  if (target.IsPartyNpc()) return kPartsPartyNpc;
  const CGameContextCl* context = GetGameContext();
  const CPartyDataCl* party = own.m_dwPartyId != 0 && context != nullptr && context->m_pParty != nullptr
                                  ? context->m_pParty->FindPartyOfMember(own.m_qwUid)
                                  : nullptr;
  if (party != nullptr && party->FindMember(target.m_qwUid) != nullptr) return kPartsParty;
  return target.m_dwKind == CBtlActorCl::kPlayer ? 0 : kPartsEnemy;
}

int CGWTargetFrame::DrawFrame(CGWDrawContext* ctx) {
  // The base frame goes first so that the mark and the strip lie on top of it.
  CGWLayoutFrame::DrawFrame(ctx);
  const RECT& w = WindowRect();
  RECT visible;
  GetVisibleRect(&visible);
  if (qvk::CNRect(w).IsRectEmpty() || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return GW_RESULT_FAIL;
  if (m_bRemembered == 0 || own->m_qwBattleId == 0) return GW_RESULT_HANDLED;
  const CBtlActorCl* pOwnBattle = OwnBattleActor(*own);
  if (pOwnBattle == nullptr) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const POINT centre{(w.left + w.right) / 2, (w.top + w.bottom) / 2};
  // The mark is 80 wide and 16 high, from 10 above the centre to 6 below. It is drawn in battle
  // even when no target is found afterwards.
  m_Skin.DrawPart(GetImageSrc(), kTargetMark, RECT{centre.x - 40, centre.y - 10, centre.x + 40, centre.y + 6}, ctx);
  const CBtlActorManagerCl* pManager = pOwnBattle->GetManager();
  // The target may have left the battle since its uid was stored; then the strip is skipped.
  const CBtlActorCl* pTarget = pManager != nullptr ? pManager->Find(m_uTargetUid) : nullptr;
  if (pTarget == nullptr) return GW_RESULT_HANDLED;
  const uint32_t parts = CaptionPartsFor(*pTarget, *own);
  if (parts == 0) return GW_RESULT_HANDLED;
  DrawCaptionStrip(*this, m_Skin, parts, ctx);
  return GW_RESULT_HANDLED;
}
