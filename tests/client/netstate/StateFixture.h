// The receive paths of the game-server link inside a running game context:
// the process "main" with its play screen (so system lines reach the chat
// history), the network context beside the game context, and hooks that
// stand in for the owners of actors, battles, lists and windows and record
// what the handlers asked of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCharaStateHooks.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CNetContextCl.h"
#include "LogCapture.h"
#include "NetContextFixture.h"
#include "PlayContextFixture.h"
#include "net/WireBytes.h"

namespace statetest {

// A stand-in for a battle actor: never dereferenced.
CBtlActorCl* BattleActorOf(uint64_t qwId);

// Records every call as a line "Name args".
class RecordingStateHooks : public zorvtest::RecordingHooks {
 public:
  bool HasActorManager() override { return m_bPlay; }
  void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) override {
    dwFloorId = m_dwSessionFloor;
    qwBattleId = m_qwSessionBattle;
  }
  bool HasBattle(uint32_t dwFloorId, uint64_t qwBattleId) override {
    return m_bBattle && dwFloorId == m_dwSessionFloor && qwBattleId == m_qwSessionBattle;
  }
  CBtlActorCl* FindBattleActor(uint32_t, uint64_t, uint64_t qwId) override;
  std::u16string GetName(const t_CharaRef& chara) override;
  t_CharaChatInfo GetChatInfo(const t_CharaRef&) override { return m_ChatInfo; }
  bool DecodeList(uint16_t ushId, bool bOwn, const t_CharaRef&, CChunkRun&, const uint8_t*) override;
  void RefreshOwnWindows(uint32_t dwFlags) override { Call("Refresh", dwFlags); }
  void SetOwnMoney(uint32_t dwMoney) override { Call("Money", dwMoney); }
  void SetGauge(const t_CharaRef& c, int nGauge, int32_t n) override { Call("Gauge" + Who(c), nGauge, n); }
  void SetGaugeMax(const t_CharaRef& c, int nGauge, uint32_t n) override {
    Call("GaugeMax" + Who(c), nGauge, n);
  }
  void SetSpeedWords(const t_CharaRef& c, uint32_t a, uint32_t b) override { Call("Speed" + Who(c), a, b); }
  void UpdateActionSpeed(CBtlActorCl*) override { Call("ActionSpeed"); }
  void ShowBattleNumber(CBtlActorCl*, int nGauge, int32_t n, uint32_t dwFlags, uint32_t dwStyle) override {
    Call("Number", nGauge, n, dwFlags, dwStyle);
  }
  void PlayDamageVoice(const t_CharaRef&) override { Call("DamageVoice"); }
  void PlaySoundAt(const t_CharaRef&, uint32_t dwSound) override { Call("Sound", dwSound); }
  void StartEffect(const t_CharaRef&, uint32_t dwEffect) override { Call("Effect", dwEffect); }
  t_RecipeChange SetRecipeProficiency(uint32_t dwId, float fProficiency) override {
    Call("Recipe", dwId, static_cast<long long>(fProficiency));
    return m_Recipe;
  }
  bool HasCookingList() override { return true; }

  void Call(const std::string& name, long long a = 0, long long b = 0, long long c = 0, long long d = 0);
  static std::string Who(const t_CharaRef& c) { return c.m_pBattle != nullptr ? "@battle" : "@field"; }

  bool m_bPlay = true;
  bool m_bBattle = false;
  uint32_t m_dwSessionFloor = 0;
  uint64_t m_qwSessionBattle = 0;
  std::vector<uint64_t> m_BattleActors;
  t_CharaChatInfo m_ChatInfo;
  t_RecipeChange m_Recipe;
  std::vector<std::string> m_Calls;
};

class StateFixture : public zorvtest::PlayContextFixture {
 protected:
  explicit StateFixture(std::vector<zorvtest::Sms2Message> messages)
      : PlayContextFixture(std::move(messages)) {}
  void SetUp() override;
  void TearDown() override;

  // The chat lines so far as {type, text}.
  std::vector<std::pair<uint32_t, std::u16string>> Lines() const;
  // Hands a message to the link's receive callback as the engine would.
  void Receive(const std::vector<uint8_t>& message);

  LogCapture log{folder.Path()};
  CNetContextCl* net = nullptr;
  zorvtest::TestPlayHooks play;
  RecordingStateHooks state;
};

}  // namespace statetest
