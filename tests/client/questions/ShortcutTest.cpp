// Shortcuts in use: the slot's kind decides what happens (a macro run, an
// emote, the use request laid out field by field), the skill-deck move
// only for a slot that holds a technique, and the play keys that pick the
// first action pressed.
#include "CUIRequestCl.h"

#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "EmoteList.h"
#include "InputSteps.h"
#include "KeyMapperDefs.h"
#include "NetRequestLink.h"
#include "QuestionFixture.h"

#include <Dx8_CNKeyMapperManager.h>
#include <dinput.h>
#include <layer/headless_input.h>

#include <functional>

namespace {

using namespace questiontest;

// Scan codes the layer's header does not name.
constexpr BYTE kF2 = 0x3C, kF5 = 0x3F, kPageUp = 0xC9, kPageDown = 0xD1;

constexpr uint64_t kTarget = 0x5555666677778888ull;
const t_ItemKey kItem{{1, 2, 3, 4}};

class ShortcutTest : public QuestionFixture {
 protected:
  ShortcutTest() : QuestionFixture({{1500, u"a macro runs"}}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    hooks.m_Own.m_qwTargetId = kTarget;
    ui = game->m_pUIRequest;
    set = game->m_pMyCharaData->m_pManagerSet.get();
    ASSERT_NE(set, nullptr);
    BuildEmoteList();
  }
  void Put(CScutDataCl& map, uint32_t bar, uint32_t slot, const std::function<void(t_ScutEntry&)>& fill) {
    auto entry = std::make_unique<t_ScutEntry>();
    fill(*entry);
    map.Put(bar, slot, std::move(entry));
  }
  // The list index of the first emote of a kind.
  static uint32_t EmoteIndexOfKind(uint32_t kind) {
    for (int32_t i = 0; i < GetEmoteListCount(); ++i)
      if (GetEmoteListEntry(i)->dwKind == kind) return static_cast<uint32_t>(i);
    ADD_FAILURE() << "no emote of kind " << kind;
    return 0;
  }
  void Free() { CancelNetRequest(&ui->m_RequestLink); }

  CUIRequestCl* ui = nullptr;
  CMyCharaManagerSetCl* set = nullptr;
};

TEST_F(ShortcutTest, AnItemOrTechniqueSlotSendsTheUseRequest) {
  Put(*set->m_pShortcuts, 2, 5, [](t_ScutEntry& e) { e.SetItem(kItem); });
  ui->UseShortcut(2, 5, 77);
  const auto sent = Sent(95);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  EXPECT_EQ(m.size(), 60u);
  EXPECT_EQ(U32At(m, 12), ui->m_dwRequestNo);
  EXPECT_EQ(U32At(m, 16), kClock);
  EXPECT_EQ(U64At(m, 20), kFileTime);
  EXPECT_EQ(U32At(m, 28), kOwnFloor);
  EXPECT_EQ(U64At(m, 32), kOwnId);
  EXPECT_EQ(U32At(m, 40), 2u);
  EXPECT_EQ(U32At(m, 44), 5u);
  EXPECT_EQ(U32At(m, 48), 77u);
  EXPECT_EQ(U64At(m, 52), kTarget);

  // Busy: the technique waits until the answer frees the link.
  Put(*set->m_pShortcuts, 0, 1, [](t_ScutEntry& e) { e.SetTech(300); });
  ui->UseShortcut(0, 1, 0);
  EXPECT_EQ(Sent(95).size(), 1u);
  Free();
  ui->UseShortcut(0, 1, 0);
  EXPECT_EQ(Sent(95).size(), 2u);
}

TEST_F(ShortcutTest, WhatASlotDoesByItsKind) {
  Put(*set->m_pShortcuts, 0, 0, [](t_ScutEntry& e) { e.SetMacro(9); });
  Put(*set->m_pShortcuts, 0, 1, [](t_ScutEntry& e) { e.SetItem(kItem); });
  Put(*set->m_pShortcuts, 0, 2, [&](t_ScutEntry& e) { e.SetEmote(EmoteIndexOfKind(EMOTE_KIND_MOTION)); });
  Put(*set->m_pShortcuts, 0, 3, [&](t_ScutEntry& e) { e.SetEmote(EmoteIndexOfKind(EMOTE_KIND_BALLOON)); });
  const t_EmoteEntry& motion = *GetEmoteListEntry(static_cast<int32_t>(EmoteIndexOfKind(EMOTE_KIND_MOTION)));
  const t_EmoteEntry& balloon = *GetEmoteListEntry(static_cast<int32_t>(EmoteIndexOfKind(EMOTE_KIND_BALLOON)));

  ui->UseShortcut(0, 0, 0);
  auto runs = Sent(92);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(U32At(runs[0], 28), 9u) << "the macro number";
  Free();

  // The shop window keeps items from being used.
  hooks.m_bShopShown = true;
  ui->UseShortcut(0, 1, 0);
  EXPECT_TRUE(Sent(95).empty());
  hooks.m_bShopShown = false;

  ui->UseShortcut(0, 2, 0);
  ui->UseShortcut(0, 3, 0);
  EXPECT_NE(std::find(hooks.m_Calls.begin(), hooks.m_Calls.end(), "Emote " + std::to_string(motion.dwNumber)),
            hooks.m_Calls.end());
  ASSERT_EQ(hooks.m_Commands.size(), 1u);
  EXPECT_EQ(hooks.m_Commands[0], balloon.strCommand);

  // An empty slot does nothing.
  ui->UseShortcut(7, 7, 0);
  EXPECT_TRUE(Sent(95).empty());
}

TEST_F(ShortcutTest, ARunningMacroRefusesAnotherWithALine) {
  Put(*set->m_pShortcuts, 0, 0, [](t_ScutEntry& e) { e.SetMacro(9); });
  auto macro = std::make_unique<t_MacroData>();
  macro->m_dwNumber = 4;
  macro->SetLine(0, u"one");
  macro->SetLine(1, u"two");
  set->m_pMacros->Put(4, std::move(macro));
  game->m_pMacroState->Start(4);
  game->m_pMacroState->Update(set->m_pMacros.get());
  ASSERT_TRUE(game->m_pMacroState->IsRunning());
  const size_t before = Lines().size();
  ui->UseShortcut(0, 0, 0);
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"a macro runs"});
  EXPECT_TRUE(Sent(92).empty());
}

TEST_F(ShortcutTest, TheSkillDeckMoveNeedsATechniqueInTheSlot) {
  EXPECT_FALSE(ui->SendSkillDeckMove(1, 2, 3));
  Put(*set->m_pSkillDeck, 1, 2, [](t_ScutEntry& e) { e.SetTech(300); });
  EXPECT_TRUE(ui->SendSkillDeckMove(1, 2, 3));
  const auto sent = Sent(100);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  EXPECT_EQ(m.size(), 48u);
  EXPECT_EQ(U32At(m, 12), ui->m_dwRequestNo);
  EXPECT_EQ(U32At(m, 16), kOwnFloor);
  EXPECT_EQ(U64At(m, 20), kOwnId);
  EXPECT_EQ(U32At(m, 28), 1u);
  EXPECT_EQ(U32At(m, 32), 2u);
  EXPECT_EQ(U32At(m, 36), 3u);
  EXPECT_EQ(U64At(m, 40), kTarget);
  EXPECT_FALSE(ui->SendSkillDeckMove(1, 2, 3)) << "the link is busy";
}

// The play keys through the headless input chain and the context's own
// key mappers.
class ShortcutKeysTest : public ShortcutTest {
 protected:
  void SetUp() override {
    ShortcutTest::SetUp();
    // The context's mappers over the test's input chain.
    delete game->m_pKeyMapperMan;
    game->m_pKeyMapperMan = new qvk::CNKeyMapperManager(&steps.KeyMapMan());
    CreateKeyMappers(*game->m_pKeyMapperMan, &steps.KeyMapMan());
    Put(*set->m_pShortcuts, 3, 2, [](t_ScutEntry& e) { e.SetTech(300); });
    hooks.m_dwBarPage = 3;
    Press({});
  }
  // One step with the keys held; the context's mappers updated.
  void Press(std::initializer_list<BYTE> keys) {
    for (BYTE key : keys) layer::headless::DeviceKey(key, true);
    steps.Step();
    game->m_pKeyMapperMan->UpdateAll(0);
    for (BYTE key : keys) layer::headless::DeviceKey(key, false);
  }
  void Release() {
    steps.Step();
    game->m_pKeyMapperMan->UpdateAll(0);
  }

  InputSteps steps{kClock};
};

TEST_F(ShortcutKeysTest, TheFirstActionPressedActs) {
  EXPECT_FALSE(ProcessShortcutKeys(false)) << "nothing pressed";

  Press({kF5});  // ply_shortcut_f3: slot 2 of the bar's page
  EXPECT_TRUE(ProcessShortcutKeys(false));
  auto uses = Sent(95);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(U32At(uses[0], 40), 3u) << "the bar's page";
  EXPECT_EQ(U32At(uses[0], 44), 2u);
  Release();
  Free();

  // In a battle the technique keys come first, each a UI command.
  Press({DIK_F1, kF5});
  EXPECT_TRUE(ProcessShortcutKeys(true));
  auto commands = Sent(102);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(U32At(commands[0], 40), 10004u);
  EXPECT_EQ(U64At(commands[0], 44), kTarget);
  EXPECT_EQ(Sent(95).size(), 1u);
  Release();
  Free();
  for (const auto& [key, command] : {std::pair<BYTE, uint32_t>{kF2, 10008}, std::pair<BYTE, uint32_t>{DIK_F12, 10002}}) {
    Press({key});
    EXPECT_TRUE(ProcessShortcutKeys(true));
    Release();
    Free();
    EXPECT_EQ(U32At(Sent(102).back(), 40), command);
  }
  // Outside a battle the technique keys do nothing.
  Press({DIK_F1});
  EXPECT_FALSE(ProcessShortcutKeys(false));
  Release();

  hooks.m_Calls.clear();
  Press({DIK_LCONTROL, kPageDown});
  EXPECT_TRUE(ProcessShortcutKeys(false));
  Release();
  EXPECT_EQ(hooks.m_Calls.back(), "TurnPage field 1");
  Press({DIK_LCONTROL, kPageUp});
  EXPECT_TRUE(ProcessShortcutKeys(true));
  EXPECT_EQ(hooks.m_Calls.back(), "TurnPage battle -1");
}

TEST_F(ShortcutKeysTest, NothingWithoutTheBar) {
  hooks.m_bShortcutBar = false;
  Press({kF5});
  EXPECT_FALSE(ProcessShortcutKeys(false));
  EXPECT_TRUE(Sent(95).empty());
}

}  // namespace
