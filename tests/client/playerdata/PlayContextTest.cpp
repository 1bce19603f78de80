// The player's data in a game context that has started play: the caches
// and the macro run it makes, the definition answer it takes, and the macro
// saves that leave through its UI request sender.
#include <gtest/gtest.h>

#include <Net_LeBytes.h>

#include "CCharaTitleDataCl.h"
#include "CGameContextCl.h"
#include "CItemSrcParamCl.h"
#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNPkdFileMap.h"
#include "Gam_CNVrpSys.h"
#include "CUIRequestCl.h"
#include "NetContextFixture.h"
#include "NetRequestLink.h"
#include "PlayContextFixture.h"
#include "PlayerRecordRun.h"

namespace {

class PlayContext : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, {{8100, u"マクロ%d"}}, game);
    ASSERT_NE(game, nullptr);
    // Play gave the network context the game's hooks; the test's own player stands in.
    context->m_pPlayHooks = &hooks;
    hooks.m_Own.m_qwId = 0x1122334455667788ull;
    hooks.m_Own.m_dwFloorId = 0x0A0B0C0D;
  }
  void TearDown() override {
    zorvtest::StopPlayContext(gi);
    NetContextFixture::TearDown();
  }
  // The UTF-16 text of a request field, up to its 0.
  static std::u16string TextAt(const std::vector<uint8_t>& m, size_t at) {
    std::u16string text;
    for (size_t i = at; i + 1 < m.size() && (m[i] | m[i + 1]) != 0; i += 2)
      text += static_cast<char16_t>(m[i] | m[i + 1] << 8);
    return text;
  }

  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;
};

TEST_F(PlayContext, PlayMakesTheCachesAndTheMacroRunAndItsEndDeletesThem) {
  ASSERT_NE(game->m_pItemSrcParam, nullptr);
  ASSERT_NE(game->m_pCharaTitles, nullptr);
  ASSERT_NE(game->m_pMacroState, nullptr);

  zorvtest::PlayerRecordRun r;
  r.Rec(62).At(4).U32(42).At(36);
  const std::vector<uint8_t> answer = zorvtest::DefinitionAnswer(238, r.Bytes());
  RecvGetItemSrcParamInfo(answer.data(), answer.size());
  EXPECT_NE(game->m_pItemSrcParam->Find(42), nullptr);

  game->ResetPlay();
  EXPECT_EQ(game->m_pItemSrcParam, nullptr);
  EXPECT_EQ(game->m_pCharaTitles, nullptr);
  EXPECT_EQ(game->m_pMacroState, nullptr);
  RecvGetItemSrcParamInfo(answer.data(), answer.size());
}

TEST_F(PlayContext, ANewMacroAndAnEditedOneLeaveAsMacroSaves) {
  CMacroDataCl macros;
  EXPECT_TRUE(macros.CreateMacro(12));
  ASSERT_NE(macros.Find(12), nullptr);
  EXPECT_EQ(macros.Find(12)->m_Title, u"マクロ12");
  Settle(8);
  auto saves = GameMessages(90);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&saves[0][28]), 12u);
  EXPECT_EQ(qvk::NGetLE32(&saves[0][32]), 16u) << "the macro icon group";
  EXPECT_EQ(qvk::NGetLE16(&saves[0][36]), 0u);
  EXPECT_EQ(saves[0][38], 1) << "a new macro";
  EXPECT_EQ(TextAt(saves[0], 44), u"マクロ12");

  // The request link is freed (as the answer would), then the edit.
  CancelNetRequest(&game->m_pUIRequest->m_RequestLink);
  t_MacroData edited = *macros.Find(12);
  edited.SetLine(1, u"/wait 5");
  edited.m_dwValueA = 9;
  EXPECT_TRUE(macros.SaveMacro(12, edited));
  EXPECT_EQ(macros.Find(12)->GetLine(1), u"/wait 5");
  Settle(8);
  saves = GameMessages(90);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[1][38], 0) << "an edited macro";
  EXPECT_EQ(qvk::NGetLE32(&saves[1][40]), 9u);
  EXPECT_EQ(TextAt(saves[1], 76 + 128), u"/wait 5");
}

}  // namespace
