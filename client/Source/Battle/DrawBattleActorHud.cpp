/*
 * Walks the draw order once and gives each combatant its gauges, charge circle and icon. Positions
 * are offset in battle units and then mapped by BtlViewToScreen, while sizes and gaps between the
 * gauges are plain pixels. The gauges need the draw context and images, the icon needs the device,
 * and either group is skipped without the other.
 */
#include "Battle/DrawBattleActorHud.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlView.h"
#include "CEmotionIcon.h"
#include "CEmotionIconManager.h"
#include "Ui/CGWGaugeCircle.h"
#include "Ui/CGWStatusBarGauge.h"

namespace {

constexpr float kFeetDrop = 8.0f;
constexpr int kSecondGaugeTop = 10;
constexpr int kHpBar = 0, kTpBar = 1;
// The charge circle: 32 x 32, its top 94 units above the feet, beside the
// fighter on the side it faces away from.
constexpr float kChargeRise = 94.0f;
constexpr int kChargeSide = 32;
// -34 is the circle's width of 32 plus a gap of 2, so both sides leave the same 2 pixels between
// circle and fighter.
constexpr int kChargeLeftOfFacing6 = -34, kChargeRightOfFacing2 = 2;

// Returns the circle's left edge. At x 100, side 2 gives 102 and side 6 gives 66, whose right edge
// is 98; another side starts at x itself.
int ChargeLeft(const CBtlActorCl& actor, int x) {
  switch (actor.GetSide()) {
    case 2:
      return x + kChargeRightOfFacing2;
    case 6:
      return x + kChargeLeftOfFacing6;
    default:
      return x;
  }
}

// How much of the fighter's wait has passed, while it waits.
void DrawChargeCircle(CGWDrawContext* ctx, CGWImageSrcManager* pImages, const t_BtlViewParam& view,
                      const CBtlActorCl& actor, int x) {
  // The first value is the wait still left, the second the whole wait.
  const float fLeft = actor.m_afWait[0], fTotal = actor.m_afWait[1];
  if (fLeft <= 0.0f) return;
  CGWGaugeCircle circle;
  // Shows the part that has passed, cut to whole numbers: 2.5 left of 10 gives 7 of 10.
  circle.SetValue(static_cast<int>(fTotal - fLeft), static_cast<int>(fTotal));
  const int left = ChargeLeft(actor, x);
  // The rise is applied before the mapping and so scales with the view, unlike the circle's size.
  const int top = static_cast<int>(BtlViewToScreen(view, actor.m_fX, actor.m_fY - kChargeRise).y);
  circle.Draw(ctx, pImages, left, top, left + kChargeSide, top + kChargeSide);
}

void DrawGauges(CGWDrawContext* ctx, CGWImageSrcManager* pImages, const t_BtlViewParam& view,
                const t_BtlDrawEntry& entry) {
  const CBtlActorCl& actor = *entry.pActor;
  const qvk::CNVec2 at = BtlViewToScreen(view, actor.m_fX, actor.m_fY + kFeetDrop);
  const int y = static_cast<int>(at.y);
  // The shown value is passed beside the real one and the maximum, so the bar can differ from the
  // real value.
  if ((entry.dwFlags & kBtlDrawGauge1) != 0)
    DrawCharaGauge(ctx, pImages, kHpBar, actor.GetGaugeValue(), actor.GetGaugeMax(), actor.m_anShownGauge[0],
                   at.x, y);
  if ((entry.dwFlags & kBtlDrawGauge2) != 0)
    DrawCharaGauge(ctx, pImages, kTpBar, actor.GetGauge2Value(), actor.GetGauge2Max(),
                   actor.m_anShownGauge[1], at.x, y + kSecondGaugeTop);
  // No draw flag governs the circle; only the remaining wait does.
  DrawChargeCircle(ctx, pImages, view, actor, static_cast<int>(at.x));
}

}  // namespace

// The offsets are added before the mapping, so they scale with the view. The head offset is added
// to y, which grows downwards, so a negative one raises the point.
qvk::CNVec2 BtlHeadPoint(const t_BtlViewParam& view, const CBtlActorCl& actor) {
  return BtlViewToScreen(view, actor.m_fX + static_cast<float>(actor.m_anPlateOffset[0]),
                         actor.m_fY + static_cast<float>(actor.m_anPlateOffset[1] + actor.m_nHeadOffset));
}

void DrawBattleActorHud(IDirect3DDevice9* pDevice, CGWDrawContext* ctx, CGWImageSrcManager* pImages,
                        const CEmotionIconManager* pPairs, const t_BtlViewParam& view,
                        const std::vector<t_BtlDrawEntry>& order, bool bShot) {
  const bool bGauges = !bShot && ctx != nullptr && pImages != nullptr;
  for (const t_BtlDrawEntry& entry : order) {
    if (bGauges) DrawGauges(ctx, pImages, view, entry);
    // Icons are found by the combatant's unique id; one without an icon is passed over and the
    // loop goes on.
    CEmotionIcon* pPair = pPairs != nullptr ? pPairs->Find(entry.pActor->m_qwUid) : nullptr;
    if (pPair == nullptr || pDevice == nullptr) continue;
    const qvk::CNVec2 head = BtlHeadPoint(view, *entry.pActor);
    const float at[2] = {head.x, head.y};
    pPair->Draw(pDevice, at, view.fPixelsPerUnit);
  }
}
