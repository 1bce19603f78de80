// Actors for the chat tests: put into the game context's actor manager on
// the own floor.
#pragma once

#include <gtest/gtest.h>

#include "../questions/QuestionFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"

#include <string>

namespace chattest {

inline CActorCl* AddActor(CGameContextCl* game, uint64_t qwId, const std::u16string& name, bool bOwn,
                          float x = 0.0f) {
  auto* pActor = new CActorCl;
  pActor->m_qwUid = qwId;
  pActor->m_dwFloorId = questiontest::kOwnFloor;
  pActor->m_byOwn = bOwn ? 1 : 0;
  pActor->m_dwKind = 1;
  pActor->m_Pos.x = x;
  pActor->SetName(name);
  EXPECT_TRUE(game->m_pActorManager->Add(pActor));
  return pActor;
}

}  // namespace chattest
