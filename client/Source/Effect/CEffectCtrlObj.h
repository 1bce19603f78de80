// The root of a started effect: it spawns one element object per spawn
// entry as its frames pass and keeps the running objects of its tree as
// children. It has no parameters and draws nothing itself.
#pragma once

#include "CEffectLinkList.h"
#include "CEffectObj.h"
#include "t_EffectElemEntry.h"

#include <vector>

// One element of the effect as the control object schedules it.
struct t_EffectSpawnEntry {
  int32_t m_nStart = 0;
  int32_t m_nMode = 0;   // 2: start over when done
  int32_t m_nCount = 0;  // 0: spawn once at the start frame, never done
  int32_t m_nInterval = 0;
  int32_t m_nInstances = 0;
  uint8_t m_bVisible = 1;
  CEffectSrcParamRef m_refSrc;
  int32_t m_nSpawned = 0;
  uint8_t m_bDone = 0;
};

class CEffectCtrlObj : public CEffectObj {
 public:
  explicit CEffectCtrlObj(CEffectSystem* pSystem);
  ~CEffectCtrlObj() override;

  void Update(float fStep) override;
  void Finish() override;
  bool IsHitBoxOn() const override;
  // The rectangles of every running child, in child order.
  const EffectHitBoxList& GetHitBoxes() override;
  void SetFirstPos(const qvk::CNVec3& pos) override;
  void SetSecondPos(const qvk::CNVec3& pos) override;
  // Builds the entry's objects (with the steps left in this update as their catch-up).
  virtual void SpawnLinked(t_EffectSpawnEntry& entry, int32_t nRemaining);

  // A new count of the weak link that spawned elements hold.
  EffectCtrlLink* NewLink();

  std::vector<t_EffectSpawnEntry> m_listSpawn;
  CEffectLinkList m_children;

 private:
  // The entry spawns at frame f.
  static bool IsSpawnFrame(const t_EffectSpawnEntry& entry, int32_t f);

  EffectCtrlLink* m_pLink = nullptr;  // one count of its own
};

using CEffectCtrlObjRef = qvk::TNref_ptr<CEffectCtrlObj>;
