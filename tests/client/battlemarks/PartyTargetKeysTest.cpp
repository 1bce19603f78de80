// The battle's party keys: 20, 21 and 22 target the first, second and third
// member of the own party other than the own character and send the change
// (message 78: size 48, own id at 16, target at 36, flag 0 at 44); a key without such a member, or naming the
// current target, sends nothing; key 16 pressed in the same step clears the target instead.
#include <gtest/gtest.h>

#include "../dispatch/BattleStartFixture.h"
#include "Battle/CBtlActorAccessorCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CGameContextCl.h"
#include "KeyMapperDefs.h"
#include "PartyMessages.h"
#include "Social/CPartyManagerCl.h"

#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Net_LeBytes.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint64_t kBattle = 0xB000000005ull;
constexpr uint64_t kMonster = 0x5000000005ull;
constexpr uint32_t kParty = 31;
constexpr uint64_t kMateA = 0xC000000000000A01ull, kMateB = 0xC000000000000A02ull;
// Keys of our own for the actions under test: the scan codes of the keypad's
// 0, 7, 8 and 9.
constexpr uint16_t kClearKey = 16;
constexpr std::array<uint16_t, 4> kActions = {16, 20, 21, 22};
constexpr std::array<uint16_t, 4> kDiks = {0x52, 0x47, 0x48, 0x49};

class PartyTargetKeys : public dispatchtest::BattleStartFixture {
 protected:
  PartyTargetKeys() : BattleStartFixture(kBattle, kMonster) {}
  void SetUp() override {
    BattleStartFixture::SetUp();
    if (HasFatalFailure()) return;
    fighter = Battle()->GetActors()->GetOwn();
    ASSERT_NE(fighter, nullptr);
    fighter->m_dwPartyId = kParty;
    ASSERT_NE(game->m_pKeyMapperMan, nullptr);
    CreateKeyMappers(*game->m_pKeyMapperMan, &keyStates);
    keys = game->m_pKeyMapperMan->GetKeyMapper(kKeyMapperPlay);
    ASSERT_NE(keys, nullptr);
    for (size_t i = 0; i < kActions.size(); ++i) keys->SetKey(kActions[i], 0, kDiks[i], 0);
    // The own character leads; the mates follow in this order.
    zorvtest::PartyStateMessage m(kParty, 3, kOwn, u"遠征隊");
    m.Member(kOwn, u"旅人", 0, 0).Member(kMateA, u"アリス", 0, 0).Member(kMateB, u"ボブ", 0, 0);
    const std::vector<uint8_t> bytes = m.Bytes();
    ASSERT_NE(game->m_pParty, nullptr);
    game->m_pParty->OnPartyData(bytes.data(), bytes.size());
  }
  // One battle input step with the actions pressed.
  void Press(std::initializer_list<uint16_t> actions) {
    std::vector<uint8_t> down(qvk::NDIKEX_MAX), trigger(qvk::NDIKEX_MAX), release(qvk::NDIKEX_MAX);
    for (uint16_t action : actions)
      for (size_t i = 0; i < kActions.size(); ++i)
        if (kActions[i] == action) down[kDiks[i]] = trigger[kDiks[i]] = 0x80;
    keys->Update(0, 0, down.data(), trigger.data(), release.data(), nullptr, nullptr);
    fighter->GetAccessor(CBtlActorCl::kSlotInput)->Update(fighter, 0);
    const std::vector<uint8_t> none(qvk::NDIKEX_MAX);
    keys->Update(0, 0, none.data(), none.data(), none.data(), nullptr, nullptr);
  }

  // Without a device: no pointer state, the keys come from Press.
  qvk::CNKeyMapManager keyStates;
  CBtlActorCl* fighter = nullptr;
  qvk::CNKeyMapper* keys = nullptr;
};

TEST_F(PartyTargetKeys, EachKeyAsksForItsMember) {
  const struct {
    const char* what;
    std::initializer_list<uint16_t> keys;
    uint64_t current;  // the fighter's target before the step
    bool sent;
    uint64_t target;
  } rows[] = {
      {"20: the first mate", {20}, 0, true, kMateA},
      {"21: the second mate", {21}, 0, true, kMateB},
      {"22: no third mate", {22}, kMonster, false, 0},
      {"20 naming the current target", {20}, kMateA, false, 0},
      {"16 wins over 21", {kClearKey, 21}, kMonster, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fighter->SetTargetUid(row.current);
    const size_t before = Sent(78).size();
    Press(row.keys);
    const auto sent = Sent(78);
    ASSERT_EQ(sent.size(), before + (row.sent ? 1 : 0));
    if (!row.sent) continue;
    const std::vector<uint8_t>& msg = sent.back();
    ASSERT_EQ(msg.size(), 48u);
    EXPECT_EQ(qvk::NGetLE32(&msg[12]), 48u);
    EXPECT_EQ(qvk::NGetLE64(&msg[16]), kOwn);
    EXPECT_EQ(qvk::NGetLE64(&msg[36]), row.target);
    EXPECT_EQ(msg[44], 0);
    EXPECT_EQ(fighter->m_qwTarget, row.current) << "the target changes when the server confirms it";
  }
}

}  // namespace
