// Movement of the own actor: its stance and the motions of being down or
// carried, its walk along the route mover, stopped short of a gate in the
// way, and its walking and standing motions; the check or the action that
// waits for the end of a walk; the refresh of the actors around it (every
// 10 s while it walks, every 20 s while it stands); the view and the sound
// listener following it. -1 for any other actor.
#pragma once

#include "CActorAccessorCl.h"

#include <cstdint>

class CActorAccessorCl_MoveOwnPC : public CActorAccessorCl {
 public:
  static constexpr uint32_t kMovingRefreshMs = 10000;
  static constexpr uint32_t kIdleRefreshMs = 20000;

  int32_t Update(CActorCl* pActor, void* pArg) override;

 private:
  void RefreshAround(const CActorCl& own, uint32_t dwEveryMs);

  uint32_t m_dwLastRefresh = 0;  // ms
};
