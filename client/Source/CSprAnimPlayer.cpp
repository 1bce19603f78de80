/*
 * Collects the hit regions of an animation's current frame, without drawing. The main data counts
 * as layer -1 and the extra layers start at 0; CheckLoaded must have marked the player ready
 * before CollectHits adds anything. The walk alternates between CollectAnim, which picks the key
 * at the play time, and CollectCell, which turns that key's cell parts into regions or descends
 * into nested cells and animations. One clock and one part budget serve the whole walk.
 */
#include "CSprAnimPlayer.h"

#include "CAnmdImage.h"
#include "CSprAnimData.h"
#include "CSprWalkBudget.h"

#include "SprMatrix.h"

namespace {

constexpr int kMaxDepth = CSprWalkBudget::kMaxDepth;
// Matches neither the main data (-1) nor an extra layer (0 and up), so passing it as the excluded
// layer excludes nothing.
constexpr int32_t kNoLayer = -2;
constexpr int32_t kFirstTrack = -1;

// The rectangle's corners through the matrix: a rectangle while its left
// edge stays upright, else a quadrilateral.
void AddThrough(CSprHitRegionList& list, uint16_t nKind, const t_RectF& r, const D3DMATRIX& m) {
  // Corner order is top left, bottom left, top right, bottom right; the upright test below
  // compares the first two, and the last gives the rectangle's far corner.
  const CSprHitRegion::t_Quad q = {qvk::NMatTransformPoint2(&m, r.left, r.top),
                                   qvk::NMatTransformPoint2(&m, r.left, r.top + r.height),
                                   qvk::NMatTransformPoint2(&m, r.left + r.width, r.top),
                                   qvk::NMatTransformPoint2(&m, r.left + r.width, r.top + r.height)};
  if (q[0].x == q[1].x)
    list.AddRect(nKind, {q[0].x, q[0].y, q[3].x - q[0].x, q[3].y - q[0].y});
  else
    list.AddQuad(nKind, q);
}

}  // namespace

CSprAnimPlayer::~CSprAnimPlayer() {
  Reset();
}

void CSprAnimPlayer::Hold(CSprAnimData*& pHeld, CSprAnimData* pData) {
  if (pHeld == pData) return;
  // Each held pointer owns one use. The new use is taken before the old one is given up, and
  // holding the same data again leaves its count alone.
  if (pData) pData->AddUse();
  if (pHeld) pHeld->Release();
  pHeld = pData;
}

void CSprAnimPlayer::SetData(CSprAnimData* pData) {
  // Data set anew must pass CheckLoaded again, which also refreshes the clock's length; the play
  // time is not touched here.
  m_bReady = m_bFailed = false;
  m_Main.bActive = true;
  Hold(m_Main.pData, pData);
}

void CSprAnimPlayer::SetLayerData(int32_t nIndex, CSprAnimData* pData) {
  if (nIndex < 0) return;
  m_bReady = m_bFailed = false;
  if (static_cast<size_t>(nIndex) >= m_Layers.size()) m_Layers.resize(nIndex + 1);
  m_Layers[nIndex].bActive = true;
  Hold(m_Layers[nIndex].pData, pData);
}

void CSprAnimPlayer::ClearLayer(int32_t nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Layers.size() || !m_Layers[nIndex].bActive) return;
  Hold(m_Layers[nIndex].pData, nullptr);
  m_Layers[nIndex].bActive = false;
}

void CSprAnimPlayer::Reset() {
  Hold(m_Main.pData, nullptr);
  m_Main.bActive = false;
  // Clearing the array would not give the uses back, so each layer lets go of its data first.
  for (t_Layer& layer : m_Layers) Hold(layer.pData, nullptr);
  m_Layers.clear();
  m_Time.Reset();
  m_bReady = m_bFailed = false;
}

int CSprAnimPlayer::CheckLoaded() {
  if (m_bReady) return 1;
  if (m_bFailed) return -1;
  if (m_Main.bActive && m_Main.pData) {
    if (m_Main.pData->IsFailed()) {
      m_bFailed = true;
      return -1;
    }
    if (!m_Main.pData->IsLoaded()) return 0;
  } else if (!m_Main.bActive && m_Layers.empty()) {
    // With nothing to load the answer is ready, but m_bReady stays false, so CollectHits still
    // adds nothing.
    return 1;
  }
  // A failed layer fails the player, but one still loading does not hold it back; LayerImage skips
  // it until its image arrives.
  for (const t_Layer& layer : m_Layers) {
    if (layer.bActive && layer.pData && layer.pData->IsFailed()) {
      m_bFailed = true;
      return -1;
    }
  }
  // The length comes from the image, so the clock can learn it only once the main data has loaded.
  if (m_Main.bActive && m_Main.pData) m_Time.m_nLength = m_Main.pData->GetImage().GetFirstAnimLength();
  m_bReady = true;
  return 1;
}

const CAnmdImage* CSprAnimPlayer::LayerImage(int32_t nLayer) const {
  const t_Layer* layer = nLayer == -1                                                   ? &m_Main
                         : nLayer >= 0 && static_cast<size_t>(nLayer) < m_Layers.size() ? &m_Layers[nLayer]
                                                                                        : nullptr;
  if (!layer || !layer->bActive || !layer->pData || layer->pData->IsFailed() || !layer->pData->IsLoaded())
    return nullptr;
  return &layer->pData->GetImage();
}

int CSprAnimPlayer::CollectHits(CSprHitRegionList& list, uint32_t dwMask, float x, float y, float z, float sx,
                                float sy, uint32_t dwFlags) {
  // Before ready the list is left as it was, neither reset nor finished.
  if (!m_bReady) return 0;
  const float pos[3] = {x, y, z}, scale[2] = {sx, sy};
  const D3DMATRIX world = SprPlaced(pos, scale);
  CSprWalkBudget budget;
  const t_Collect c{list, dwMask, world, budget};
  // Mirror bits combine by exclusive or: an instance flip of 1 with a caller flag of 1 gives 0,
  // and with 2 gives 3.
  CollectAnim(c, *qvk::NGetIdentityMatrix(), -1, 0, kFirstTrack, (m_dwFlip ^ dwFlags) & 3, 0);
  // A walk cut short by its budget would leave a partial set of regions, so all of them are
  // dropped.
  if (budget.IsSpent()) list.Reset();
  budget.Report("hit collection", m_Main.pData ? m_Main.pData->GetFileName() : "", &m_bWalkLogged);
  list.Finish();
  return 0;
}

void CSprAnimPlayer::CollectAnim(const t_Collect& c, const D3DMATRIX& local, int32_t nLayer, int32_t nAnim,
                                 int32_t nTrackId, uint32_t dwFlip, int nDepth) {
  const CAnmdImage* image = nDepth <= kMaxDepth ? LayerImage(nLayer) : nullptr;
  t_AnmdKey key;
  uint16_t type = 0;
  if (!image || !image->GetAnimKey(nAnim, nTrackId, m_Time.m_nPlayTime, m_Time.IsLooped(), &key, &type))
    return;
  // Only key types 0 and 1 are followed; type 1 also carries a hit value and facing bits.
  if (type > 1 || key.nCell >= image->GetCellCount()) return;
  if (type == 1) {
    c.list.m_nHitValue = key.nHit;
    // The lowest set bit wins: a facing of 6 has bits 1 and 2 set and gives 1. With none of the
    // four set, the list's earlier facing stays.
    for (int16_t bit = 0; bit < 4; ++bit) {
      if (key.nFacing & (1u << bit)) {
        c.list.m_nFacing = bit;
        break;
      }
    }
  }
  CollectCell(c, nLayer, key.nCell, SprThen(SprTranslation(key.x, key.y), local), dwFlip, kNoLayer, nDepth);
}

void CSprAnimPlayer::CollectCell(const t_Collect& c, int32_t nLayer, uint32_t nCell, const D3DMATRIX& local,
                                 uint32_t dwFlip, int32_t nExcluded, int nDepth) {
  const CAnmdImage* image = nLayer != nExcluded ? LayerImage(nLayer) : nullptr;
  const uint32_t cell = image ? image->GetCell(static_cast<int32_t>(nCell)) : 0;
  if (!cell) return;
  const D3DMATRIX mirror = SprMirror(dwFlip);
  // The mirror goes between the local and the world transform and is kept out of the matrix handed
  // to nested parts. They receive it through the flip bits instead, so it is not applied twice.
  const D3DMATRIX toScreen = dwFlip ? SprThen(SprThen(local, mirror), c.world) : SprThen(local, c.world);
  const D3DMATRIX atCell = SprTranslation(image->GetCellX(cell), image->GetCellY(cell));
  for (uint32_t i = 0; i < image->GetPartCount(cell); ++i) {
    // Every part visited counts, even one that the mask or its type then skips.
    if (!c.budget.TakePart()) return;
    const t_AnmdCellPart part = image->GetPart(cell, i);
    switch (part.nType) {
      case ANMD_PART_IMAGE: {
        if (!(c.dwMask & 4)) break;
        // The rectangle is centred on the part's position, but scale and rotation act about the
        // cell's origin: at x 10 with scale 2, the centre moves to 20 before any rotation.
        D3DMATRIX m = SprScaling(part.fScaleX, part.fScaleY);
        if (part.fRotation != 0.0f) m = SprThen(m, SprRotationZ(part.fRotation));
        const t_RectF rect{static_cast<float>(part.x - part.nWidth / 2),
                           static_cast<float>(part.y - part.nHeight / 2), static_cast<float>(part.nWidth),
                           static_cast<float>(part.nHeight)};
        AddThrough(c.list, 4, rect, SprThen(SprThen(m, atCell), toScreen));
        break;
      }
      case ANMD_PART_HIT1:
      case ANMD_PART_HIT2:
        // The part type serves both as the mask bit and as the region's kind. Here x and y are the
        // top left corner, not the centre.
        if (!(c.dwMask & part.nType)) break;
        AddThrough(c.list, part.nType,
                   {static_cast<float>(part.x), static_cast<float>(part.y),
                    static_cast<float>(part.nHitWidth), static_cast<float>(part.nHitHeight)},
                   SprThen(atCell, toScreen));
        break;
      case ANMD_PART_NEST: {
        // Ends this cell, including the parts after this one, while the cells above it go on.
        if (nDepth > kMaxDepth) return;
        const D3DMATRIX m = SprTurnedAt(part.fRotation, part.x, part.y);
        const uint32_t flip = dwFlip ^ (part.nFlags & 3);
        // The reference is a cell number for subtype 0 and a track id for subtype 1. A nested cell
        // gets the current layer as its excluded one, so a cell reference back into the same layer
        // adds nothing.
        if (part.nSubType == 0)
          CollectCell(c, SprLayerOf(part.nLayer), part.nRef, SprThen(m, local), flip, nLayer, nDepth + 1);
        else if (part.nSubType == 1)
          CollectAnim(c, SprThen(m, local), SprLayerOf(part.nLayer), part.nAnim, part.nRef, flip, nDepth + 1);
        break;
      }
      case ANMD_PART_ANIM:
        // Stays in the same layer and reads the same play time. An animation that reaches itself
        // this way is stopped by the depth limit or the budget.
        CollectAnim(c, SprThen(SprTranslation(part.x, part.y), local), nLayer, part.nAnimIndex, kFirstTrack,
                    dwFlip, nDepth + 1);
        break;
      default:
        break;
    }
  }
}
