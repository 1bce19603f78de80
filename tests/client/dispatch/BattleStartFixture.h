// A running client's receive side in a battle: the server's start (157)
// of the own character (x 400) against one monster (x 900) has been taken
// and the session has started it; the battle HUD tests build on it.
#pragma once

#include "BattleDispatchHooks.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace dispatchtest {

class BattleStartFixture : public DispatchFixture {
 protected:
  BattleStartFixture(uint64_t qwBattle, uint64_t qwMonster) : m_qwBattle(qwBattle), m_qwMonster(qwMonster) {}
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    ownData = game->m_pMyCharaData;
    session = game->m_pPlaySession;
    ASSERT_TRUE(ownData != nullptr && session != nullptr && ownData->m_pBattlePart != nullptr);
    session->m_qwCharaId = kOwn;
    session->m_dwFloorId = kFloor;
    hooks.m_pManager = play.m_pManager;
    hooks.m_dwFloorId = play.m_dwFloorId;
    context->m_pPlayHooks = &hooks;
    nettest::WireBytes m;
    m.Head(0, 157, 0, 0x157000 | (m_qwBattle & 0xFFF)).U32(0).U32(0x16).U32(0x20).U32(kFloor).U64(m_qwBattle);
    m.Zeros(8);
    m.At(44).U16(88).U16(11).U32(0).U64(m_qwBattle).U32(1).U32(0x20).U32(0x24).U32(0x28);
    m.U16(0xFFFF).U16(0xFFFF).U32(0x36).U8(0).Zeros(3);
    Member(m, kOwn, 1, 400, 0, -1, -1, 0);
    Member(m, m_qwMonster, 2, 900, 1, -1, -1, 0);
    m.U16(0).U16(1);
    Receive(Sized(m));
    session->StartNextBattle();
    ASSERT_NE(Battle(), nullptr);
  }
  void TearDown() override {
    if (floor != nullptr) floor->m_Battles.clear();
    DispatchFixture::TearDown();
  }
  CBattleInstanceCl* Battle() const { return CBattleInstanceCl::Find(floor->m_Battles, m_qwBattle); }
  CMyCharaBattlePart& Part() const { return *ownData->m_pBattlePart; }

  BattleHooks hooks;
  CMyCharaDataCl* ownData = nullptr;
  CPlaySessionCl* session = nullptr;
  const uint64_t m_qwBattle;
  const uint64_t m_qwMonster;
};

}  // namespace dispatchtest
