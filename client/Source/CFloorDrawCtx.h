// A floor's view and draw state: the field view, the draw batch of its
// tiles, the mini map, the grid geometry, the disaster row in force, the draw
// flags, two sets of thirteen Z-sort draw lists and the view words that the
// play screen's draw task fills every frame, and the labels of a frame.
#pragma once

#include "CFieldDrawBatch.h"
#include "CFieldGridGeom.h"
#include "CFieldMiniMap.h"
#include "CFieldView.h"
#include "CFloorColorTable.h"
#include "CTextEntryList.h"
#include "Effect/CEffectView.h"
#include "ZSortDrawListPool.h"

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstdint>

class CFloorDrawCtx {
 public:
  static constexpr size_t kLists = 13;  // one a draw pass

  CFloorDrawCtx();
  ~CFloorDrawCtx();
  CFloorDrawCtx(const CFloorDrawCtx&) = delete;
  CFloorDrawCtx& operator=(const CFloorDrawCtx&) = delete;

  CFieldView m_FieldView;
  CFieldDrawBatch m_DrawBatch;
  CFieldMiniMap m_MiniMap;
  CFieldGridGeom m_Geom;
  t_DisasterRow m_DisasterRow;  // of the disaster in force; the empty row without one
  CEffectView m_EffectView;     // filled by the draw task every frame
  uint32_t m_dwDrawFlags = 0;   // CFieldDrawBatch::DRAW_NO_OBJECTS, DRAW_HALF_OBJECTS
  ZSortDrawListPool m_ListsA;
  ZSortDrawListPool m_ListsB;
  // The view words of the draw task: the collection centre, the view centre,
  // two further words, the zoom and the view rectangle.
  int32_t m_CollectCentre[2] = {};
  qvk::CNVec2 m_ViewCentre;
  uint32_t m_dwViewWords[2] = {};
  float m_fZoom = 1.0f;
  RECT m_rcView{};
  CTextEntryList m_TextEntries;
};
