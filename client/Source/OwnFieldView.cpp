/*
 * Works out the own character's view of the field in two stages that meet in the own data's
 * m_FieldView. FollowOwnActor writes the zoom and the centres there, and ApplyOwnFieldView copies
 * them into a floor's draw context and sets up the view, the grid geometry and the draw batch from
 * the copy. Applying without a fresh follow uses the centre the last one left.
 */
#include "OwnFieldView.h"

#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CMyCharaDataCl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Right and bottom are position plus size: a view at 100, 50 of 800 by 600 gives 100, 50, 900,
// 650.
RECT ViewRect(const CMyCharaDataCl& data) {
  return {data.m_nViewX, data.m_nViewY, data.m_nViewX + data.m_nViewWidth, data.m_nViewY + data.m_nViewHeight};
}

float OwnZoom(const CMyCharaDataCl& data) {
  return std::clamp(CActorAccessorCl_InputOwnPC::GetZoom(data), CActorAccessorCl_InputOwnPC::kZoomMin,
                    CActorAccessorCl_InputOwnPC::kZoomMax);
}

}  // namespace

void FollowOwnActor(CMyCharaDataCl& data, const CActorCl& own) {
  t_OwnFieldView& view = data.m_FieldView;
  view.m_fZoom = OwnZoom(data);
  qvk::CNVec2 pos{own.m_fWorldX + view.m_CentreOffset.x, own.m_fWorldY + view.m_CentreOffset.y};
  qvk::CNVec2 centre = pos;
  const CFieldMapData* pMap = own.GetFieldMap();
  if (data.m_abyDisplaySwitch[CMyCharaDataCl::kSwitchKeepViewInMap] != 0 && pMap != nullptr) {
    qvk::CNVec2 screenOffset, worldOffset;
    // Only centre is read after this call; what it leaves in pos and the two offsets is dropped.
    pMap->ClampViewCentre(ViewRect(data), &centre, &pos, view.m_fZoom, &screenOffset, &worldOffset);
  }
  // Rounding comes before the integer casts below, which cut towards zero: 100.7 becomes 101 here,
  // where a bare cast would give 100.
  view.m_ViewCentre = {std::round(centre.x), std::round(centre.y)};
  view.m_anCollectCentre[0] = static_cast<int32_t>(view.m_ViewCentre.x);
  view.m_anCollectCentre[1] = static_cast<int32_t>(view.m_ViewCentre.y);
  data.m_nOwnCellX = own.m_nCellX;
  data.m_nOwnCellY = own.m_nCellY;
  // Without a map the mark is 0, the same as for a blocked cell.
  data.m_byOwnCellWalkable = pMap != nullptr && !pMap->IsBlocked(own.m_nCellX, own.m_nCellY) ? 1 : 0;
}

void ApplyOwnFieldView(CFloorCl& floor, const CMyCharaDataCl& data) {
  if (!floor.m_FieldMap) return;
  const t_OwnFieldView& own = data.m_FieldView;
  CFloorDrawCtx& draw = floor.m_DrawCtx;
  draw.m_CollectCentre[0] = own.m_anCollectCentre[0];
  draw.m_CollectCentre[1] = own.m_anCollectCentre[1];
  draw.m_ViewCentre = own.m_ViewCentre;
  draw.m_fZoom = own.m_fZoom;
  draw.m_dwViewWords[0] = own.m_adwEffectWords[0];
  draw.m_dwViewWords[1] = own.m_adwEffectWords[1];
  draw.m_rcView = ViewRect(data);
  // The anchor is the middle of the view plus an offset: a width of 801 with offset 10 gives 400 +
  // 10 = 410.
  const POINT anchor{std::abs(data.m_nViewWidth) / 2 + own.m_anAnchorOffset[0],
                     std::abs(data.m_nViewHeight) / 2 + own.m_anAnchorOffset[1]};
  SetFieldView(draw.m_FieldView, *floor.m_FieldMap, draw.m_ViewCentre, draw.m_fZoom, draw.m_rcView, anchor,
               0xFFFFFFFF, 0);
  if (const CFieldMapData* pMap = floor.m_FieldMap->GetMapData())
    draw.m_Geom.Init(pMap->GetCellWidth(), pMap->GetCellHeight(), draw.m_ViewCentre, draw.m_fZoom, draw.m_rcView,
                     anchor);
  // The batch is built from m_FieldView, so SetFieldView has to run before it.
  draw.m_DrawBatch.BuildFromMap(draw.m_FieldView, *floor.m_FieldMap, true);
}
