#include "Battle/DrawBattleActorHud.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlView.h"
#include "Ui/CGWStatusBarGauge.h"

namespace {

constexpr float kFeetDrop = 8.0f;
constexpr int kSecondGaugeTop = 10;
constexpr int kHpBar = 0, kTpBar = 1;

}  // namespace

void DrawBattleActorHud(CGWDrawContext* ctx, CGWImageSrcManager* pImages, const t_BtlViewParam& view,
                        const std::vector<t_BtlDrawEntry>& order, bool bShot) {
  if (bShot || ctx == nullptr || pImages == nullptr) return;
  for (const t_BtlDrawEntry& entry : order) {
    const CBtlActorCl& actor = *entry.pActor;
    const qvk::CNVec2 at = BtlViewToScreen(view, actor.m_fX, actor.m_fY + kFeetDrop);
    const int y = static_cast<int>(at.y);
    if ((entry.dwFlags & kBtlDrawGauge1) != 0)
      DrawCharaGauge(ctx, pImages, kHpBar, actor.GetGaugeValue(), actor.GetGaugeMax(), actor.m_anShownGauge[0],
                     at.x, y);
    if ((entry.dwFlags & kBtlDrawGauge2) != 0)
      DrawCharaGauge(ctx, pImages, kTpBar, actor.GetGauge2Value(), actor.GetGauge2Max(), actor.m_anShownGauge[1],
                     at.x, y + kSecondGaugeTop);
  }
}
