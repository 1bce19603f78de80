/*
 * Builds the client state that the dispatch tests run in and takes it down again. SetUp logs in,
 * starts the play context with numbered system texts, registers one floor with its map and actor
 * list, and only then swaps in the recording hooks and creates the own actor. A test feeds bytes
 * straight to the receive callback through Receive, then looks at the actors, the hand-overs in
 * m_Forwarded, new chat lines from TakeLines or replies from Sent. TearDown undoes the set-up
 * while the context still exists.
 */
#include "DispatchFixture.h"

#include "ActorFieldFixture.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFloorManagerCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNVrpSys.h"
#include "LatticeMaps.h"
#include "PlayContextFixture.h"
#include "Sms2Writer.h"
#include "RecvPacketClToGs.h"
#include "t_ActorCreateInfo.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace dispatchtest {

namespace {

// System messages of the cases under test: each shows its number, then its arguments.
std::vector<zorvtest::Sms2Message> LineTexts() {
  // The placeholders follow the number, so a shown line tells both which message was chosen and
  // what it was given. A number missing from these lists has no text here.
  const std::pair<uint32_t, const char*> withArguments[] = {
      {1101, " %s"},    {1102, " %s"},    {1605, " %s"},    {1607, " %s"},    {1609, " %s"},    {1610, " %s %d"}, {1611, " %s %s %d"},
      {1612, " %s %s %d"}, {1613, " %s %d"}, {1614, " %s %d"}, {8405, " %s %d"}, {8406, " %s"},
      {8407, " %s"}, {1689, " %s"}, {1691, " %s %s"},
  };
  std::vector<zorvtest::Sms2Message> texts;
  const auto add = [&](uint32_t number, const std::string& rest) {
    const std::string text = std::to_string(number) + rest;
    // Copying char by char into UTF-16 is right only because these texts are plain ASCII.
    texts.push_back({number, std::u16string(text.begin(), text.end())});
  };
  for (const auto& [number, rest] : withArguments) add(number, rest);
  for (uint32_t number : {1600u, 1606u, 1608u, 1615u, 1616u, 1617u, 1618u, 1620u, 1621u, 1622u, 1649u, 9000u})
    add(number, "");
  add(1619, " %d");
  for (uint32_t number = 7000; number <= 7007; ++number) add(number, "");
  for (uint32_t number = 1650; number <= 1677; ++number) add(number, "");
  return texts;
}

}  // namespace

// Works on its own copy and writes the low 16 bits of the size, low byte first: 108 bytes give
// 0x6C and 0. The message must already have its header.
std::vector<uint8_t> Sized(nettest::WireBytes m) {
  m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
  m.bytes[4] = static_cast<uint8_t>(m.bytes.size() >> 8);
  return m.bytes;
}

bool DispatchHooks::GetOwnPlayer(t_NetOwnPlayer& out) {
  return zorvtest::ManagerOwnPlayer(m_pManager, m_dwFloorId, out);
}

CActorCl* DispatchHooks::FindActor(uint64_t qwId) {
  return m_pManager != nullptr ? m_pManager->Find(qwId) : nullptr;
}

// For an unknown id the name is left as the caller had it and the result is false.
bool DispatchHooks::GetActorName(uint64_t qwId, std::u16string& name) {
  CActorCl* pActor = FindActor(qwId);
  if (pActor != nullptr) name = pActor->GetNameString();
  return pActor != nullptr;
}

// The type is read from the message itself, two little-endian bytes after the first, so a 36-byte
// leave is recorded with "161 36" at its end.
void DispatchHooks::ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  m_Forwarded.push_back(std::string(NetOwnerMsgName(eMsg)) + " " + std::to_string(qvk::NGetLE16(pMsg + 1)) + " " +
                        std::to_string(uSize));
}

// Ids are written in decimal, so kOwn (0x100) shows as 256; 0 means that no target was given.
void DispatchHooks::SetFollowTarget(CActorCl* pOwn) {
  m_Forwarded.push_back("SetFollowTarget " + std::to_string(pOwn != nullptr ? pOwn->m_qwUid : 0));
}

void DispatchHooks::SetBattleDispEquip(CActorCl& actor, const CDispEquipCl&, uint8_t byFlag) {
  m_Forwarded.push_back("SetBattleDispEquip " + std::to_string(actor.m_qwUid) + " " + std::to_string(byFlag));
}

void DispatchFixture::SetUp() {
  NetContextFixture::SetUp();
  EnterRoom();
  auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
  zorvtest::StartPlayContext(gi, *process, folder, pkdMap, LineTexts(), game);
  ASSERT_NE(game, nullptr);
  manager = game->m_pActorManager;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(game->m_pFloorManager, nullptr);
  // The floor manager takes the floor over at release(), and the plain pointer kept in floor
  // serves the tests from then on.
  auto held = std::make_unique<CFloorCl>(game->m_pFloorManager);
  floor = held.get();
  floor->m_dwFloorId = kFloor;
  floor->m_pActorList = std::make_unique<CActorListCl>();
  ASSERT_TRUE(game->m_pFloorManager->RegisterFloor(held.release()));
  // 60 rows of 40 open cells. The fixture owns the map, while the actor list and the route pool
  // get only a pointer to it.
  map = fieldtest::MakeLattice(std::vector<std::string>(60, std::string(40, '.')));
  floor->m_pActorList->Init(kFloor, map.get(), manager);
  floor->m_RoutePool.Init(map.get(), &CFloorCl::kRouteRect, 8);
  ASSERT_TRUE(floor->m_pActorList->BuildQuadTree());
  play.m_pManager = manager;
  play.m_dwFloorId = kFloor;
  context->m_pPlayHooks = &play;
  own = MakeActor(kOwn, 10, 10, true);
  ASSERT_NE(own, nullptr);
}

// Also runs after a SetUp that stopped half-way, hence the null checks. Actors and list are
// emptied before StopPlayContext ends the context they belong to.
void DispatchFixture::TearDown() {
  if (manager != nullptr) manager->DeleteAll();
  if (floor != nullptr) floor->m_pActorList->Clear();
  // Gives the context back the network fixture's own hooks, so that it no longer points to play,
  // which is destroyed before the base fixture.
  if (context != nullptr) context->m_pPlayHooks = &hooks;
  zorvtest::StopPlayContext(gi);
  NetContextFixture::TearDown();
}

void OtherActorFixture::SetUp() {
  DispatchFixture::SetUp();
  if (HasFatalFailure()) return;
  other = MakeActor(kOther, 20, 20);
  ASSERT_NE(other, nullptr);
}

// The floor's list creates the actor and the caller must not delete it; TearDown removes it
// through the manager. Gauge A starts full at 100 of 100.
CActorCl* DispatchFixture::MakeActor(uint64_t uid, int32_t x, int32_t y, bool bOwn) {
  t_ActorCreateInfo info;
  info.m_qwUid = uid;
  info.m_dwKind = bOwn ? 1 : 2;
  info.m_byOwn = bOwn ? 1 : 0;
  info.m_dwFloorId = kFloor;
  info.m_nCellX = x;
  info.m_nCellY = y;
  info.m_nMotion = 1;
  info.m_Status.m_nGaugeA = info.m_Status.m_nGaugeAMax = 100;
  return floor->m_pActorList->Create(info);
}

void DispatchFixture::Receive(const std::vector<uint8_t>& message) {
  // The callback is called directly and not through the socket, so its effects on the client can
  // be checked as soon as Receive returns.
  RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
}

std::vector<std::u16string> DispatchFixture::TakeLines() {
  const auto& history = game->m_pUIManager->GetChatManager()->GetHistory();
  std::vector<std::u16string> lines;
  // Starts at the first line not yet returned; a second call with nothing new gives an empty list
  // and leaves m_lastColour as it was.
  for (size_t i = m_linesSeen; i < history.size(); ++i) {
    EXPECT_EQ(history[i].dwChatType, 14u) << "a system line";
    lines.push_back(history[i].strText);
    m_lastColour = history[i].dwColor;
  }
  m_linesSeen = history.size();
  return lines;
}

std::vector<std::vector<uint8_t>> DispatchFixture::Sent(uint16_t type) {
  // Replies travel over the loopback connection, so they are given time to arrive before the
  // server's messages are read.
  Settle(8);
  return GameMessages(type);
}

}  // namespace dispatchtest
