/*
 * Places shadows, names and the target marker from the battle positions of the combatants. Shadows
 * take the position as it is, names go to the label list together with a screen map, and the
 * marker is mapped here through BtlViewToScreen.
 */
#include "Battle/DrawBattleActorMarks.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlView.h"
#include "CBlinkCounter.h"
#include "CCharaShadow.h"
#include "CTextEntryList.h"

namespace {

constexpr float kShadowScale = 0.025f;
constexpr uint32_t kNameColour = 0xFFFFFFFF;

}  // namespace

// Hands the view's scale, origin and offsets to the label list, which does its own mapping.
t_BtlScreenMap BtlScreenMapOf(const t_BtlViewParam& view) {
  t_BtlScreenMap map;
  map.m_fScale = view.fPixelsPerUnit;
  map.m_nOriginX = view.nLeft;
  map.m_nOriginY = view.nTop;
  map.m_fOffsetX = view.fOriginX;
  map.m_fOffsetY = view.fOriginY;
  map.m_fDepth = view.fOriginDepth;
  return map;
}

void DrawBattleShadows(IDirect3DDevice9* pDevice, CCharaShadow* pShadow, const std::vector<t_BtlDrawEntry>& order) {
  if (pShadow == nullptr) return;
  for (const t_BtlDrawEntry& entry : order) {
    const float pos[3] = {entry.pActor->m_fX, entry.pActor->m_fY, 0.0f};
    // A size word of 40 gives 40 x 0.025 = 1 ground unit.
    pShadow->DrawOnGround(pDevice, pos, static_cast<float>(entry.pActor->m_nShadowSize) * kShadowScale);
  }
}

void QueueBattleNames(CTextEntryList& labels, const t_BtlViewParam& view, const std::vector<t_BtlDrawEntry>& order,
                      bool bShot) {
  if (bShot) return;
  const t_BtlScreenMap map = BtlScreenMapOf(view);
  for (const t_BtlDrawEntry& entry : order) {
    if ((entry.dwFlags & kBtlDrawName) == 0) continue;
    const CBtlActorCl& actor = *entry.pActor;
    const float pos[2] = {actor.m_fX, actor.m_fY};
    // A shorter name is kept whole. The local string keeps the pointer passed below valid during
    // the call.
    const std::u16string name = actor.m_Name.substr(0, kBtlNameMax);
    // The label height loses its fraction before the rise is taken off: -60.5 becomes -60, then
    // -96.
    labels.AddScreenLabel(map, pos, static_cast<int32_t>(actor.m_fLabelHeight) - kBtlNameRise, name.c_str(),
                          kNameColour);
  }
}

void DrawBtlTargetMarker(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const CBtlActorCl& target,
                         CBlinkCounter* pMarker) {
  if (pMarker == nullptr) return;
  // y grows downwards, so subtracting lifts the marker, 20 units higher than the name.
  const qvk::CNVec2 at = BtlViewToScreen(view, target.m_fX, target.m_fY + target.m_fLabelHeight - kBtlMarkerRise);
  const float point[2] = {at.x, at.y};
  pMarker->Draw(pDevice, point, view.fPixelsPerUnit);
}
