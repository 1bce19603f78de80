#include "CGWTargetFrame.h"

#include "CActorCl.h"
#include "CGWSideSizingHit.h"
#include "CGWStatusBarGauge.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CMyCharaDataCl.h"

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
constexpr size_t kNameChars = 32;
constexpr int kCaptionMargin = 12;
constexpr int kFixedWidth = 120;
constexpr int kGaugeHeight = 12;

}  // namespace

int CGWTargetFrame::OnCreate(const CGWCreateParams* params) {
  const int result = CGWLayoutFrame::OnCreate(params);
  if (result == GW_RESULT_FAIL) return result;
  SetBackColor(kBackColor);
  // A missing skin leaves the caption images undrawn.
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  GetWindowRect(&m_rcRemembered);
  return GW_RESULT_HANDLED;
}

int CGWTargetFrame::HitTest(POINT screen) {
  return SideSizingHit(HitTestPoint(&screen));
}

uint32_t CGWTargetFrame::LevelColor(double d) {
  if (d >= 0) {
    const uint32_t x = static_cast<uint32_t>(std::trunc(std::min(0.1 * d, 1.0) * 255));
    return 0xFFFF0000u + (255 - x) * 0x100u + (255 - x);
  }
  const uint32_t x = static_cast<uint32_t>(std::trunc(std::min(-0.1 * d, 1.0) * 255));
  return 0xFF0000FFu + (255 - x) * 0x10000u + (255 - x) * 0x100u;
}

void CGWTargetFrame::ChooseTarget() {
  const CActorCl* own = GsOwnActor();
  // Battle actors are not in this client: in battle there is no target.
  const CActorCl* target = own != nullptr && own->m_qwBattleId == 0 ? own->GetTargetActor() : nullptr;
  if (target == nullptr) {
    SetTarget(u"", 0, 0, 0, 0, kWhite, false);
    return;
  }
  const std::u16string name = target->GetNameString().substr(0, kNameChars);
  const double d = static_cast<double>(target->GetLevel()) - own->GetLevel();
  const CCharaStatus& status = target->GetStatus();
  SetTarget(name.c_str(), status.m_nGaugeA, status.m_nGaugeAMax, target->m_nShownGaugeA, target->m_qwUid,
            LevelColor(d), true);
}

int CGWTargetFrame::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT visible;
  GetVisibleRect(&visible);
  const RECT& c = ClientRectScreen();
  if (qvk::CNRect(c).IsRectEmpty() || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  ChooseTarget();
  CGWStatusBarGauge gauge;
  gauge.SetValues(m_nGaugeValue, m_nGaugeMax, m_nGaugeTrail);
  gauge.Draw(ctx, GetUISystem()->GetImageSrc(), c.left + 2, c.top, c.right - 2, c.top + kGaugeHeight);
  return GW_RESULT_HANDLED;
}

void CGWTargetFrame::SetTarget(const char16_t* name, int32_t value, int32_t max, int32_t trail, uint64_t uid,
                               uint32_t argb, bool fixedColor) {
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
  if (uid != m_uTargetUid) {
    m_uTargetUid = uid;
    m_nGaugeTrail = value;
    SetCaptionColors(argb, (argb & 0x00FFFFFFu) | 0x80000000u);
  }
  if (fixedColor) SetCaptionColors(argb, argb);
}

void CGWTargetFrame::UpdateCaption() {
  if (!IsCreated()) return;
  if (m_TargetName.empty()) {
    SetText(u"");
    return;
  }
  std::u16string cut;
  EllipsizeText(&cut, m_TargetName.c_str(), (WindowRect().right - WindowRect().left) - kCaptionMargin,
                nullptr);
  SetText(cut.c_str());
}

void CGWTargetFrame::UpdatePosition() {
  CGameContextCl* context = GetGameContext();
  if (context == nullptr || context->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *context->m_pMyCharaData;
  SetWindowPos(own.m_nViewX + own.m_nViewWidth - kFixedWidth, own.m_nViewY, kFixedWidth,
               m_rcRemembered.bottom - m_rcRemembered.top, 4);
}
