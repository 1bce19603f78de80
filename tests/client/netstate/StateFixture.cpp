/*
 * Wires a started network context to recording hooks so tests can feed it raw messages and check
 * the outcome. SetUp chains the context to play and play to state, TearDown unhooks before ending
 * the context, and between them Receive pushes bytes in while Lines and the recorded calls show
 * what came out.
 */
#include "StateFixture.h"

#include <Gam_CNVrpSys.h>

#include "CVrpProcessCl.h"
#include "RecvPacketClToGs.h"

namespace statetest {

CBtlActorCl* BattleActorOf(uint64_t qwId) {
  // Distinct ids give distinct non-null pointers: 0x200 becomes 0x802000.
  return reinterpret_cast<CBtlActorCl*>(static_cast<uintptr_t>(0x800000 + qwId * 16));
}

CBtlActorCl* RecordingStateHooks::FindBattleActor(uint32_t, uint64_t, uint64_t qwId) {
  // A listed id is still not found while m_bBattle is false; floor and battle ids are ignored.
  for (uint64_t id : m_BattleActors)
    if (id == qwId && m_bBattle) return BattleActorOf(qwId);
  return nullptr;
}

std::u16string RecordingStateHooks::GetName(const t_CharaRef& chara) {
  return chara.m_pBattle != nullptr ? u"戦士" : u"旅人";
}

bool RecordingStateHooks::DecodeList(uint16_t ushId, bool bOwn, const t_CharaRef&, CChunkRun&,
                                     const uint8_t*) {
  Call("List", ushId, bOwn);
  return true;
}

void RecordingStateHooks::Call(const std::string& name, long long a, long long b, long long c, long long d) {
  std::string line = name;
  // All four numbers are written, so Call("Money", 5) records "Money 5 0 0 0".
  for (long long v : {a, b, c, d}) line += " " + std::to_string(v);
  m_Calls.push_back(line);
}

void StateFixture::SetUp() {
  PlayContextFixture::SetUp();
  // Unchecked cast: the base SetUp must have left a CVrpProcessCl current.
  auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
  // The process made its network context in Create.
  net = process->m_pNetContext;
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(net->Create());
  ASSERT_TRUE(net->StartNet());
  net->m_pPlayHooks = &play;
  play.m_pStateHooks = &state;
  play.m_Own.m_qwId = 0x100;
  play.m_Own.m_dwFloorId = 7;
  play.m_Own.m_pActor = zorvtest::ActorOf(0x100);
  play.m_Own.m_Name = u"旅人";
  play.m_Known = {{0x100, u"旅人"}, {0x200, u"隣人"}};
}

void StateFixture::TearDown() {
  net->m_pPlayHooks = nullptr;
  net->Term();
  PlayContextFixture::TearDown();
}

std::vector<std::pair<uint32_t, std::u16string>> StateFixture::Lines() const {
  std::vector<std::pair<uint32_t, std::u16string>> lines;
  for (const auto& line : context->m_pUIManager->GetChatManager()->GetHistory())
    lines.emplace_back(line.dwChatType, line.strText);
  return lines;
}

void StateFixture::Receive(const std::vector<uint8_t>& message) {
  RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
}

}  // namespace statetest
