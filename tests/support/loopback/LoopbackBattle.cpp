/*
 * Runs a small scripted battle as a state machine on the tick count. Answer takes the client's
 * messages: a walk arms the delayed start, and the client's ready message turns Starting into
 * Fighting. Pump does what is timed: it starts the battle, lands the pending hit, and gives out
 * the turns until no monster stands. Strike sends the action at once and leaves the damage for a
 * later Pump, with room for one hit at a time. SetPlayer has to come first, because a walk starts
 * nothing while no player is set.
 */
#include "loopback/LoopbackBattle.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

// The message number of messages here that echo no request's number.
constexpr uint32_t kNoNumber = 0xFFFFFFFF;
constexpr uint32_t kStartNumber = 0x157001;
// The monsters stand close enough to the own character that the battle
// camera, at rest at its default distance, shows every fighter whole.
constexpr float kOwnStartX = 400.0f;
// With the gap below, the monsters stand at 530, 600 and 670, the nearest one 130 from the own
// character.
constexpr float kMonsterStartX = 530.0f;
constexpr float kMonsterGap = 70.0f;
// The distance an attacker keeps from its target when it strikes.
constexpr float kStrikeReach = 70.0f;
constexpr const char16_t* kMonsterNames[] = {u"スライム", u"コウモリ", u"キノコ"};

// The sample world has no monster art: the monsters are drawn from the hero
// set, purple-haired (head 5), in the plain dress a bare figure wears.
t_BattleLook MonsterLook() {
  t_BattleLook look;
  look.adwKind[0] = 1;  // kind
  look.adwKind[1] = 1;  // sex
  look.adwKind[3] = 5;  // head
  look.adwKind[5] = 1;  // job
  return look;
}

// A record of uSize bytes (a multiple of 4) at the end of the message.
uint8_t* Record(std::vector<uint8_t>& msg, uint16_t ushId, size_t uSize) {
  // The place is kept as an offset because resize can move the bytes. For the same reason the
  // returned pointer holds only until the message grows again.
  const size_t uAt = msg.size();
  msg.resize(uAt + uSize, 0);
  NPutLE16(&msg[uAt], ushId);
  // The length travels in units of 4 bytes: a 344-byte record says 86.
  NPutLE16(&msg[uAt + 2], static_cast<uint16_t>(uSize / 4));
  return &msg[uAt];
}

// The run's end record and the sizes at 3 and 12.
std::vector<uint8_t> Finished(std::vector<uint8_t> msg) {
  // The end record comes first so that both sizes count it: a 40-byte head with one 52-byte record
  // ends at 96.
  Record(msg, 0, 4);
  NPutLE16(&msg[3], static_cast<uint16_t>(msg.size()));
  NPutLE32(&msg[12], static_cast<uint32_t>(msg.size()));
  return msg;
}

void PutF32(uint8_t* p, float f) {
  // The float's bits are written as they are, not its value turned into a whole number.
  NPutLE32(p, std::bit_cast<uint32_t>(f));
}

// Record 89: a participant at x on the ground, with the member's gauges.
uint8_t* AddMember(std::vector<uint8_t>& msg, uint64_t qwId, uint32_t dwKind, float fX, uint32_t dwDir,
                   const std::u16string& name, const LoopbackBattle::t_Member& member, uint8_t byGroup,
                   int16_t shCellX, int16_t shCellY) {
  uint8_t* r = Record(msg, 89, 344);
  NPutLE64(r + 4, qwId);
  // A cell of -1, as the monsters have, travels as 0xFFFF.
  NPutLE16(r + 20, static_cast<uint16_t>(shCellX));
  NPutLE16(r + 22, static_cast<uint16_t>(shCellY));
  // Here x is a whole number, while record 90 carries it as a float. It must not be negative.
  NPutLE32(r + 44, static_cast<uint32_t>(fX));
  NPutLE32(r + 52, dwDir);
  PutF32(r + 56, 3.0f);
  qvk::TNSecureStrBuff<32, char16_t> text;
  text.SetString(name.c_str());
  // The whole buffer object is copied, not just the text. It has to fit into 92 bytes, since the
  // gauges begin at 152.
  std::memcpy(r + 60, &text, sizeof text);
  // The gauges: the first's maximum and value, the second's maximum and value.
  NPutLE32(r + 152, static_cast<uint32_t>(member.nGaugeMax));
  NPutLE32(r + 156, static_cast<uint32_t>(member.nGauge));
  NPutLE32(r + 160, static_cast<uint32_t>(member.nGauge2Max));
  NPutLE32(r + 164, static_cast<uint32_t>(member.nGauge2));
  NPutLE32(r + 180, dwKind);
  NPutLE32(r + 184, 40);  // width and height
  NPutLE32(r + 188, 80);
  r[192] = 1;  // passable
  r[195] = byGroup;
  NPutLE16(r + 198, 1);
  NPutLE16(r + 200, 1);
  NPutLE16(r + 202, 2);
  return r;
}

// Message 178 about one character of the battle: its record run.
std::vector<uint8_t> CharaState(uint32_t dwFloorId, uint64_t qwId) {
  // Only the fixed 40 bytes: the caller adds its records and passes the message through Finished,
  // which writes the sizes.
  std::vector<uint8_t> msg = GameAnswer(178, 40, kNoNumber);
  NPutLE32(&msg[16], dwFloorId);
  NPutLE64(&msg[20], LoopbackBattle::kBattleId);
  NPutLE64(&msg[28], qwId);
  return msg;
}

// The messages about the own character's battle: own id at 12, floor at
// 20, battle at 24.
std::vector<uint8_t> OwnBattleMessage(uint16_t ushType, size_t uSize, uint64_t qwOwnId, uint32_t dwFloorId) {
  // uSize must be at least 32, as the battle id fills the bytes from 24 to 31.
  std::vector<uint8_t> msg = GameAnswer(ushType, uSize, kNoNumber);
  NPutLE64(&msg[12], qwOwnId);
  NPutLE32(&msg[20], dwFloorId);
  NPutLE64(&msg[24], LoopbackBattle::kBattleId);
  return msg;
}

}  // namespace

void LoopbackBattle::SetPlayer(DWORD dwUid, uint64_t qwOwnId, const std::u16string& name, uint32_t dwFloorId,
                               const int32_t (&anHp)[2], const int32_t (&anTp)[2]) {
  // Only the player's data change here; a battle that is already running keeps its state, its
  // monsters and its clocks.
  m_dwPlayer = dwUid;
  m_Own.qwId = qwOwnId;
  m_OwnName = name;
  m_Own.nGauge = anHp[0];
  m_Own.nGaugeMax = anHp[1];
  m_Own.nGauge2 = anTp[0];
  m_Own.nGauge2Max = anTp[1];
  m_dwFloorId = dwFloorId;
}

std::vector<uint8_t> LoopbackBattle::StartMessage(int16_t shCellX, int16_t shCellY) const {
  std::vector<uint8_t> msg = GameAnswer(157, 44, kStartNumber);
  NPutLE32(&msg[16], 0x16);
  NPutLE32(&msg[20], 0x20);
  NPutLE32(&msg[24], m_dwFloorId);
  NPutLE64(&msg[28], kBattleId);
  // The head is filled completely before the first member is added, since that append can move it.
  uint8_t* head = Record(msg, 88, 44);
  NPutLE64(head + 8, kBattleId);
  NPutLE32(head + 16, static_cast<uint32_t>(m_nBackgroundId));
  NPutLE16(head + 32, 0xFFFF);  // the other side has no start point
  NPutLE16(head + 34, 0xFFFF);
  // The own side is group 0 and looks in direction 6, the monsters are group 1 and look in
  // direction 2. Strike uses the same two directions for an attacker at the smaller and at the
  // greater x.
  PutBattleLook(AddMember(msg, m_Own.qwId, 1, kOwnStartX, 6, m_OwnName, m_Own, 0, shCellX, shCellY),
                m_OwnLook);
  t_Member monster;
  monster.nGauge = monster.nGaugeMax = kMonsterGauge;
  // The ids and places must match those that Start gives m_Monsters, or later messages would name
  // fighters the client does not know. For i = 2 the monster stands at 670.
  for (int i = 0; i < kMonsters; ++i)
    PutBattleLook(AddMember(msg, kFirstMonster + i, 2, kMonsterStartX + kMonsterGap * i, 2, kMonsterNames[i],
                            monster, 1, -1, -1),
                  MonsterLook());
  return Finished(std::move(msg));
}

void LoopbackBattle::Start(int16_t shCellX, int16_t shCellY) {
  // Only the own place is reset. The own gauge keeps the damage of an earlier battle until
  // SetPlayer sets it again.
  m_Own.fX = kOwnStartX;
  m_Monsters.clear();
  for (int i = 0; i < kMonsters; ++i)
    m_Monsters.push_back({kFirstMonster + i, kMonsterStartX + kMonsterGap * i, kMonsterGauge});
  // Without a target the own character strikes the first standing monster, and turn 0 is its own.
  m_qwTarget = 0;
  m_nTurn = 0;
  // A hit left over from before must not land in the new battle.
  m_dwHitDue = 0;
  // No turns are taken in this state; they wait for message 159.
  m_eState = EState::Starting;
  m_Server.SendTo(m_dwPlayer, StartMessage(shCellX, shCellY));
}

bool LoopbackBattle::Answer(const fake::FrameMsg& msg) {
  const std::vector<uint8_t>& b = msg.data;
  switch (msg.Type()) {
    case 66: {
      // A walk into the marked area starts the battle once the move is answered.
      const int16_t x = static_cast<int16_t>(NGetLE16(&b[60]));
      const int16_t y = static_cast<int16_t>(NGetLE16(&b[62]));
      // The edges belong to the area: cell (34, 20) starts the battle, (35, 20) does not. A start
      // already waiting is not put off by further walks.
      if (m_eState == EState::Idle && m_dwStartDue == 0 && m_dwPlayer != 0 && x >= 30 && x <= 34 && y >= 12 &&
          y <= 20) {
        m_ashStartCell[0] = x;
        m_ashStartCell[1] = y;
        m_dwStartDue = GetTickCount() + 300;
      }
      // The walk is not taken, so that the caller goes on and answers the move itself.
      return false;
    }
    case 159:
      m_Server.SendTo(msg.fromUid, GameAnswer(160, 12, msg.MsgNo()));
      // Message 159 is answered in every state, but only the first one of a battle sets the turn
      // clock.
      if (m_eState == EState::Starting) {
        m_eState = EState::Fighting;
        m_dwNextTurn = GetTickCount() + kTurnMs;
      }
      return true;
    case 167:
      // The 48 bytes copied from 44 on need a message of 92. The x at 52 lands at 12 in the
      // record, where SendAction puts its x too.
      if (m_eState == EState::Fighting && b.size() >= 92) {
        m_Own.fX = std::bit_cast<float>(NGetLE32(&b[52]));
        std::vector<uint8_t> state = CharaState(m_dwFloorId, m_Own.qwId);
        std::memcpy(Record(state, 90, 52) + 4, &b[44], 48);
        m_Server.SendTo(msg.fromUid, Finished(std::move(state)));
      }
      return true;
    case 78:
      // A target in anything but this battle is left to the caller. The target itself is not
      // checked here but when a turn uses it.
      if (b.size() >= 44 && NGetLE64(&b[28]) == kBattleId) {
        m_qwTarget = NGetLE64(&b[36]);
        std::vector<uint8_t> answer = GameAnswer(79, 44, kNoNumber);
        NPutLE64(&answer[12], m_Own.qwId);
        NPutLE32(&answer[20], m_dwFloorId);
        NPutLE64(&answer[24], kBattleId);
        NPutLE64(&answer[32], m_qwTarget);
        m_Server.SendTo(msg.fromUid, answer);
        return true;
      }
      return false;
    case 168:
      // A strike needs the command word 10004 and a monster that still stands; another command is
      // taken without an effect.
      if (m_eState == EState::Fighting && b.size() >= 56 && NGetLE32(&b[32]) == 10004)
        if (t_Member* pTarget = FindMember(NGetLE64(&b[36])); pTarget != nullptr && pTarget->nGauge > 0)
          Strike(m_Own, *pTarget, kStrikeAction, kOwnStrike, 6);
      return true;
    // These are taken without an answer, which keeps the caller from passing them on.
    case 158:
    case 162:
    case 164:
      return true;
    default:
      return false;
  }
}

void LoopbackBattle::Pump() {
  const uint32_t now = GetTickCount();
  // A due time of 0 means that nothing waits. The signed difference stays right when the tick
  // count wraps: due at 0xFFFFFFF0 and now at 0x10 gives 32, so it is due.
  if (m_dwStartDue != 0 && static_cast<int32_t>(now - m_dwStartDue) >= 0) {
    m_dwStartDue = 0;
    Start(m_ashStartCell[0], m_ashStartCell[1]);
    return;
  }
  if (m_dwHitDue != 0 && static_cast<int32_t>(now - m_dwHitDue) >= 0) {
    m_dwHitDue = 0;
    // The own character is not in m_Monsters, so its id is compared first.
    t_Member* pHit = m_qwHitTarget == m_Own.qwId ? &m_Own : FindMember(m_qwHitTarget);
    if (pHit != nullptr) SendGauge(*pHit, -m_nHitDamage);
    // When the last monster falls, the end waits a full turn, so that the fall can be seen.
    if (FirstStanding() == nullptr) m_dwNextTurn = now + kTurnMs;
  }
  if (m_eState != EState::Fighting || m_dwHitDue != 0 || static_cast<int32_t>(now - m_dwNextTurn) < 0) return;
  // Counted from now, not from the missed time, so a late call does not bring several turns at
  // once.
  m_dwNextTurn = now + kTurnMs;
  t_Member* pStanding = FirstStanding();
  if (pStanding == nullptr) return EndBattle();
  // Turns go own character, then a monster, in turn.
  if (m_nTurn++ % 2 == 0) {
    t_Member* pTarget = FindMember(m_qwTarget);
    // A chosen target that has fallen gives way to the first standing monster.
    Strike(m_Own, pTarget != nullptr && pTarget->nGauge > 0 ? *pTarget : *pStanding, kStrikeAction, kOwnStrike, 6);
  } else {
    // The first standing monster is the one that strikes; those behind it wait until it has
    // fallen.
    Strike(*pStanding, m_Own, kClawAction, kMonsterStrike, 2);
  }
}

void LoopbackBattle::Strike(t_Member& attacker, t_Member& target, uint32_t dwAction, int32_t nDamage,
                            uint32_t dwDir) {
  // A strike at the monster at 530 puts the own character at 460, and the answering one puts the
  // monster at 530 again.
  attacker.fX = dwDir == 6 ? target.fX - kStrikeReach : target.fX + kStrikeReach;
  SendAction(attacker, attacker.fX, dwDir, dwAction, target.qwId);
  m_qwHitTarget = target.qwId;
  // The own character is never struck down here.
  m_nHitDamage = &target == &m_Own ? std::min(nDamage, target.nGauge - 1) : nDamage;
  m_dwHitDue = GetTickCount() + kHitDelayMs;
}

void LoopbackBattle::SendAction(const t_Member& actor, float fX, uint32_t dwDir, uint32_t dwAction,
                                uint64_t qwTarget) {
  std::vector<uint8_t> state = CharaState(m_dwFloorId, actor.qwId);
  uint8_t* r = Record(state, 90, 52);
  NPutLE64(r + 4, actor.qwId);
  PutF32(r + 12, fX);
  NPutLE32(r + 20, dwDir);
  NPutLE32(r + 24, dwAction);
  NPutLE32(r + 28, 20);  // frames to wait afterwards
  NPutLE64(r + 36, qwTarget);
  NPutLE32(r + 44, 2);
  // This comes after the record is filled, because the state may grow here and r would no longer
  // hold.
  if (&actor == &m_Own && dwAction == kStrikeAction) AppendStrikeName(state, actor.qwId);
  m_Server.SendTo(m_dwPlayer, Finished(std::move(state)));
}

void LoopbackBattle::SendGauge(t_Member& member, int32_t nChange) {
  // The gauge stops at 0: after two strikes of 16 a monster's 30 goes to 14 and then to 0 instead
  // of -2.
  member.nGauge = std::max(0, member.nGauge + nChange);
  std::vector<uint8_t> state = CharaState(m_dwFloorId, member.qwId);
  NPutLE32(Record(state, 108, 8) + 4, static_cast<uint32_t>(member.nGauge));
  uint8_t* number = Record(state, 116, 32);
  NPutLE64(number + 4, member.qwId);
  // The number shows the full change, even where the gauge had less left to lose.
  NPutLE32(number + 12, static_cast<uint32_t>(nChange));
  constexpr uint32_t kNoChatLine = 8, kLoss = 2;  // a loss draws the number's rim
  NPutLE32(number + 24, kNoChatLine | (nChange < 0 ? kLoss : 0));
  m_Server.SendTo(m_dwPlayer, Finished(std::move(state)));
}

void LoopbackBattle::EndBattle() {
  m_eState = EState::Over;
  std::vector<uint8_t> end = GameAnswer(170, 24, kNoNumber);
  NPutLE32(&end[12], m_dwFloorId);
  NPutLE64(&end[16], kBattleId);
  m_Server.SendTo(m_dwPlayer, end);
  // The result: two totals and one entry.
  std::vector<uint8_t> result = OwnBattleMessage(163, 60, m_Own.qwId, m_dwFloorId);
  NPutLE32(&result[32], 120);
  NPutLE32(&result[36], 50);
  NPutLE32(&result[40], 1);
  NPutLE32(&result[44], 1);
  NPutLE32(&result[48], 1);
  NPutLE32(&result[56], 1);
  m_Server.SendTo(m_dwPlayer, result);
  m_Server.SendTo(m_dwPlayer, OwnBattleMessage(161, 36, m_Own.qwId, m_dwFloorId));
  // The battle counts as running until the last message is sent; from here on a walk can start the
  // next one.
  m_eState = EState::Idle;
}

// Finds monsters only, and null for the id 0 of no target. The pointer holds until Start fills the
// list again.
LoopbackBattle::t_Member* LoopbackBattle::FindMember(uint64_t qwId) {
  for (t_Member& monster : m_Monsters)
    if (monster.qwId == qwId) return &monster;
  return nullptr;
}

LoopbackBattle::t_Member* LoopbackBattle::FirstStanding() {
  for (t_Member& monster : m_Monsters)
    if (monster.nGauge > 0) return &monster;
  return nullptr;
}

}  // namespace loopback
