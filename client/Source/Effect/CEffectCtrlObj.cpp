/*
 * Runs the timetable of a started effect. Update walks through the whole frames of a step and asks
 * IsSpawnFrame about each entry; SpawnLinked then has the factory build the elements, passes the
 * root's state on to them, and enters them both in m_children and in the effect system. Hit
 * rectangles and position changes go through m_children to the elements still running. The effect
 * ends by itself once no child is left and every entry is done, or at once through Finish.
 */
#include "CEffectCtrlObj.h"

#include "CEffectFactory.h"
#include "CEffectSystem.h"

#include <cmath>

CEffectCtrlObj::CEffectCtrlObj(CEffectSystem* pSystem) : CEffectObj(pSystem) {}

CEffectCtrlObj::~CEffectCtrlObj() {
  m_children.Clear(false);
  // Elements may outlive the root and still hold the link, so its pointer is cleared before the
  // root gives up its own count.
  if (m_pLink != nullptr) {
    m_pLink->SetObject(nullptr);
    m_pLink->Release();
  }
}

EffectCtrlLink* CEffectCtrlObj::NewLink() {
  // The link is made at the first spawn and shared by all elements of this root.
  if (m_pLink == nullptr) m_pLink = new EffectCtrlLink(this);
  return m_pLink;
}

// Start 10, interval 5 and count 3 spawn at frames 10, 15 and 20. The start frame counts whatever
// the count is, which is why a count of 0 still spawns once. The difference is taken in 64 bits so
// that far apart frames cannot overflow.
bool CEffectCtrlObj::IsSpawnFrame(const t_EffectSpawnEntry& e, int32_t f) {
  if (f == e.m_nStart) return true;
  // Spawns 0 frames apart would repeat at the start frame only.
  return f > e.m_nStart && e.m_nSpawned < e.m_nCount && e.m_nInterval != 0 &&
         (int64_t{f} - e.m_nStart) % e.m_nInterval == 0;
}

void CEffectCtrlObj::Update(float fStep) {
  if (m_bFinished != 0) return;
  // Only whole frames are run: a step of 2.7 handles two, and one below 1 spawns nothing but still
  // checks for the end.
  const int32_t n = static_cast<int32_t>(std::trunc(fStep));
  const int32_t f0 = m_nFrame;
  for (int32_t i = 0; i < n; ++i) {
    for (t_EffectSpawnEntry& entry : m_listSpawn) {
      if (entry.m_bDone != 0) {
        // Rearming uses up this frame, and the old start still sets the rhythm. Start 10, interval
        // 5 and count 2 spawn at 10 and 15, rearm at 16 and spawn again at 20.
        if (entry.m_nMode == 2) {
          entry.m_nSpawned = 0;
          entry.m_bDone = 0;
        }
      } else if (IsSpawnFrame(entry, f0 + i)) {
        // From frame 30 with a step of 3, an entry due at 31 is passed 2, the steps its elements
        // still have to make up.
        SpawnLinked(entry, n - i);
        // Counted only after the spawn, because SpawnLinked compares the count with m_nSpawned +
        // 1.
        ++entry.m_nSpawned;
      }
    }
  }
  m_children.RemoveFinished();
  if (m_children.GetCount() != 0) return;
  // An entry with count 0 is never done, so an effect that has one runs until Finish is called.
  for (const t_EffectSpawnEntry& entry : m_listSpawn)
    if (entry.m_bDone == 0) return;
  Finish();
}

void CEffectCtrlObj::SpawnLinked(t_EffectSpawnEntry& entry, int32_t nRemaining) {
  CEffectFactory* pFactory = m_pSystem != nullptr ? m_pSystem->GetFactory() : nullptr;
  if (pFactory == nullptr || !entry.m_refSrc) return;
  for (int32_t k = 0; k < entry.m_nInstances; ++k) {
    CEffectObjRef obj = pFactory->CreateElement(entry.m_refSrc.Get());
    // The factory's base class creates no elements, and a source that fails once would fail for
    // the other instances too.
    if (!obj) break;
    obj->m_refPos = m_refPos;
    obj->m_refPos2 = m_refPos2;
    obj->SetCtrl(NewLink());
    obj->m_bCameraCtrl = m_bCameraCtrl;
    obj->m_vScale = m_vScale;
    obj->m_uEffectId = m_uEffectId;
    obj->m_bAlwaysDraw = m_bAlwaysDraw;
    obj->m_bVisible = entry.m_bVisible;
    if (nRemaining > 0) {
      obj->m_bCatchUp = 1;
      // A root that is itself 10 frames behind adds its own lag: with 2 steps remaining the
      // element makes up 12.
      obj->m_nCatchUpFrames = m_bCatchUp != 0 ? m_nCatchUpFrames + nRemaining : nRemaining;
    } else {
      obj->m_bCatchUp = m_bCatchUp;
      obj->m_nCatchUpFrames = m_nCatchUpFrames - m_nFrame;
    }
    m_children.Add(obj, 0, 0, 0);
    m_pSystem->AddEffect(obj);
  }
  // Runs before the caller counts this spawn: with count 3 the entry is done when m_nSpawned is
  // still 2.
  if (entry.m_nCount == entry.m_nSpawned + 1) entry.m_bDone = 1;
}

void CEffectCtrlObj::Finish() {
  // The children are ended before the list is emptied, since afterwards the root could no longer
  // reach them.
  for (const CEffectLinkList::t_Entry& child : m_children.GetEntries())
    if (child.m_ref) child.m_ref->Finish();
  m_children.Clear(false);
  m_bFinished = 1;
}

// Looks at the entries' sources and not at the running children, so the answer is the same before
// the first spawn and after the last.
bool CEffectCtrlObj::IsHitBoxOn() const {
  for (const t_EffectSpawnEntry& entry : m_listSpawn)
    if (entry.m_refSrc && (entry.m_refSrc->m_dwFlags & FLAG_HITBOX) != 0) return true;
  return false;
}

const EffectHitBoxList& CEffectCtrlObj::GetHitBoxes() {
  // The list is a member rebuilt on each call, so a returned reference shows the new content after
  // the next call.
  m_vecHitBox.clear();
  for (const CEffectLinkList::t_Entry& child : m_children.GetEntries())
    if (child.m_ref && child.m_ref->m_bFinished == 0) m_vecHitBox.Append(child.m_ref->GetHitBoxes());
  return m_vecHitBox;
}

void CEffectCtrlObj::SetFirstPos(const qvk::CNVec3& pos) {
  // Reaches only the elements running now; later ones get the root's m_refPos when they are
  // spawned.
  for (const CEffectLinkList::t_Entry& child : m_children.GetEntries())
    if (child.m_ref && child.m_ref->m_bFinished == 0) child.m_ref->SetFirstPos(pos);
}

void CEffectCtrlObj::SetSecondPos(const qvk::CNVec3& pos) {
  for (const CEffectLinkList::t_Entry& child : m_children.GetEntries())
    if (child.m_ref && child.m_ref->m_bFinished == 0) child.m_ref->SetSecondPos(pos);
}
