// The loopback game server's battle: when the own character walks into the
// marked area east of the town's crossing (cells x 30-34, y 12-20), three
// monsters start a battle (157). Once the client is ready for commands (159,
// answered by 160) the monsters strike the own character in turn and the
// own character strikes its target (the first standing monster when it
// has none) every few seconds; the client's walks (167), targets (78) and
// commands (168) are answered as well. A monster falls after two strikes;
// when none stands the battle ends (170), the result follows (163) and the
// own character leaves the battle (161). Main thread only.
#pragma once

#include "fake/FakeFrameServer.h"
#include "loopback/BattleMemberLooks.h"

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class LoopbackBattle {
 public:
  static constexpr uint64_t kBattleId = 0xB000000001ull;
  static constexpr uint64_t kFirstMonster = 0x5000000001ull;
  static constexpr int kMonsters = 3;
  static constexpr int32_t kMonsterGauge = 30;
  static constexpr int32_t kOwnStrike = 16;
  static constexpr int32_t kMonsterStrike = 8;
  static constexpr uint32_t kStrikeAction = 100;
  static constexpr uint32_t kClawAction = 101;
  static constexpr int32_t kBackgroundId = 1;
  static constexpr uint32_t kTurnMs = 2500;
  static constexpr uint32_t kHitDelayMs = 700;

  explicit LoopbackBattle(fake::FakeFrameServer& server) : m_Server(server) {}

  // What the game server knows of the player.
  // The own gauges: HP and its maximum, TP and its maximum.
  void SetPlayer(DWORD dwUid, uint64_t qwOwnId, const std::u16string& name, uint32_t dwFloorId,
                 const int32_t (&anHp)[2], const int32_t (&anTp)[2]);
  // The battle's messages and the walk that starts it; true when taken.
  bool Answer(const fake::FrameMsg& msg);
  // The turns as their time comes (GetTickCount).
  void Pump();
  // Starts the battle at once (the own character's start cell given).
  void Start(int16_t shCellX, int16_t shCellY);
  bool IsRunning() const { return m_eState != EState::Idle; }
  // How the own participant looks in the next battle start.
  t_BattleLook m_OwnLook;
  // The next battle start's background (-1: none).
  int32_t m_nBackgroundId = kBackgroundId;

  // The battle start as it travels.
  std::vector<uint8_t> StartMessage(int16_t shCellX, int16_t shCellY) const;

  // A participant: its place and its gauges.
  struct t_Member {
    uint64_t qwId = 0;
    float fX = 0.0f;
    int32_t nGauge = 0;
    // The gauges' maxima and the second gauge, as the member record carries them.
    int32_t nGaugeMax = 0, nGauge2 = 0, nGauge2Max = 0;
  };

 private:
  enum class EState { Idle, Starting, Fighting, Over };

  // A strike by one member on another: its action now, the damage later.
  void Strike(t_Member& attacker, t_Member& target, uint32_t dwAction, int32_t nDamage, uint32_t dwDir);
  void SendAction(const t_Member& actor, float fX, uint32_t dwDir, uint32_t dwAction, uint64_t qwTarget);
  void SendGauge(t_Member& member, int32_t nChange);
  void EndBattle();
  t_Member* FindMember(uint64_t qwId);
  t_Member* FirstStanding();

  fake::FakeFrameServer& m_Server;
  DWORD m_dwPlayer = 0;
  uint32_t m_dwFloorId = 0;
  t_Member m_Own;
  std::u16string m_OwnName;
  // The cell the walk that starts the battle goes to, and when it starts.
  int16_t m_ashStartCell[2] = {};
  uint32_t m_dwStartDue = 0;
  std::vector<t_Member> m_Monsters;
  uint64_t m_qwTarget = 0;
  EState m_eState = EState::Idle;
  uint32_t m_dwNextTurn = 0;
  int m_nTurn = 0;
  // A pending hit: its target and damage, due at its time.
  uint64_t m_qwHitTarget = 0;
  int32_t m_nHitDamage = 0;
  uint32_t m_dwHitDue = 0;
};

}  // namespace loopback
