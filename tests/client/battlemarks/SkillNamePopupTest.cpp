// The technique-name popup from the own character's data message (178):
// record 128 of a fighter on the own side puts its text into the popup,
// which slides in; a fighter of the other side, a fighter outside the
// battle and a record too short for its text show nothing.
#include <gtest/gtest.h>

#include "../dispatch/BattleStartFixture.h"
#include "../ui/UiTestWindows.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlDamageFont.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "Ui/CGWSkillNameFrame.h"
#include "net/WireBytes.h"

#include <functional>
#include <string>

namespace {

using dispatchtest::Sized;
using nettest::WireBytes;

constexpr uint64_t kBattle = 0xB000000004ull;
constexpr uint64_t kMonster = 0x5000000004ull;

class SkillNamePopup : public dispatchtest::BattleStartFixture, public uitest::UiFixture {
 protected:
  SkillNamePopup() : BattleStartFixture(kBattle, kMonster) {}
  void SetUp() override {
    BattleStartFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(game->m_pUIManager, nullptr);
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
  }
  void TearDown() override {
    if (floor != nullptr) floor->m_Battles.clear();  // the popup goes with the battle's font
    Ui().Term();
    BattleStartFixture::TearDown();
  }
  // Message 178 about the fighter, in this battle, with one record 128: the
  // fighter at 4, the voice at 24, the text from 32 up to its 0 (units of 4
  // bytes in the record's length).
  void Record128(uint64_t qwFighter, const std::u16string& text, uint16_t ushUnits) {
    WireBytes m;
    m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(qwFighter).U32(0);
    const size_t at = m.bytes.size();
    m.U16(128).U16(ushUnits).U64(qwFighter).U32(0).U32(0).U32(0).U32(0).U32(0);
    for (char16_t c : text) m.U16(c);
    m.U16(0);
    while ((m.bytes.size() - at) % 4 != 0) m.U8(0);
    m.U16(0).U16(1);
    Receive(Sized(m));
  }
  static uint16_t UnitsOf(const std::u16string& text) {
    return uint16_t((32 + 2 * (text.size() + 1) + 3) / 4);
  }
  CGWSkillNameFrame* Popup() const { return Battle()->GetDamageFont()->GetSkillNameFrame(); }
  std::u16string PopupText() const {
    char16_t buf[64] = {};
    Popup()->NameText().GetText(buf, 64);
    return buf;
  }
};

TEST_F(SkillNamePopup, AnOwnSideTechniqueSlidesInWithItsName) {
  ASSERT_NE(Battle()->GetDamageFont(), nullptr);
  const std::u16string name = u"火炎斬り";
  Record128(kOwn, name, UnitsOf(name));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Popup()->IsWindowVisible(false));
  EXPECT_EQ(PopupText(), name);
  EXPECT_EQ(Popup()->GetSide(), 1);
  EXPECT_EQ(Battle()->GetDamageFont()->GetSlideState(), 1) << "sliding in";
}

TEST_F(SkillNamePopup, NothingShowsForTheOtherSideOrADamagedRecord) {
  ASSERT_NE(Battle()->GetDamageFont(), nullptr);
  const std::u16string name = u"体当たり";
  const struct {
    const char* what;
    uint64_t fighter;
    uint16_t units;
  } rows[] = {
      {"a monster's technique", kMonster, UnitsOf(name)},
      {"a fighter outside the battle", 0x777, UnitsOf(name)},
      {"the record ends before its text", kOwn, 7},
      {"the record runs past the message", kOwn, 200},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Record128(row.fighter, name, row.units);
    EXPECT_TRUE(Popup() == nullptr || !Popup()->IsWindowVisible(false));
    EXPECT_EQ(Battle()->GetDamageFont()->GetSlideState(), 0);
  }
}

}  // namespace
