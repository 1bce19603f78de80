// The field entered with the loopback server's crafting sample and the
// synthesis samples: a ring elemental synthesis can raise (water at 3), two
// element stones, twelve glyph vials, two weapons that combine, and money.
#pragma once

#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CGWChatWndManager.h"
#include "CGWStaticText.h"
#include "CGWUIManager.h"
#include "ItemKey.h"
#include "loopback/CraftAnswers.h"
#include "loopback/SynthesisAnswers.h"

#include <string>

namespace synthtest {

constexpr uint32_t kRing = 0x201, kBlade = 0x205, kCarrier = 0x206, kBread = 0x101, kSword = 0x104;

inline t_ItemKey Key(uint32_t w0) {
  t_ItemKey key;
  key.m_adwWords[0] = w0;
  return key;
}

inline std::u16string TextOf(const CGWStaticText& text) {
  char16_t buffer[256] = {};
  const_cast<CGWStaticText&>(text).GetText(buffer, 256);
  return buffer;
}

class SynthesisTest : public playintest::PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_Craft = loopback::SampleCraft();
    servers.m_Game.m_Craft.m_bAnswer = true;
    loopback::AddSynthesisSamples(servers.m_Game.m_Craft);
    servers.m_Game.m_Synthesis.m_bAnswer = true;
    servers.m_Game.m_OwnLists = servers.m_Game.m_Craft.OwnListRecords();
    ASSERT_NO_FATAL_FAILURE(EnterField());
    for (int i = 0; i < 5; ++i) PumpFrame();
  }
  // The newest system line of the chat windows.
  std::u16string LastLine() const {
    const auto& history = Context()->m_pUIManager->GetChatManager()->GetHistory();
    return history.empty() ? std::u16string() : history.back().strText;
  }
};

}  // namespace synthtest
