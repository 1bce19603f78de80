/*
 * Prepares the draw state a floor starts with and releases its two pools of draw lists in reverse
 * order of creation.
 */
#include "CFloorDrawCtx.h"

CFloorDrawCtx::CFloorDrawCtx() {
  ResetDisasterRow(m_DisasterRow);
  CreateZSortDrawLists(m_ListsA, kLists);
  CreateZSortDrawLists(m_ListsB, kLists);
}

CFloorDrawCtx::~CFloorDrawCtx() {
  ReleaseZSortDrawLists(m_ListsB);
  ReleaseZSortDrawLists(m_ListsA);
}
