#include "loopback/SampleWorld.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/FriendAnswers.h"
#include "loopback/HelpTrigger.h"
#include "loopback/SampleTechniques.h"
#include "loopback/TitleNameAsk.h"

#include <vector>

namespace loopback {

void SetUpSampleWorld(CLoopbackServers& servers) {
  // A new user finds two characters and room to make a third.
  servers.m_Master.m_Characters.resize(2);
  servers.m_Master.m_nFreeSlots = 1;
  // And another character walking past in the field.
  servers.m_Game.m_dwWalkerPeriodMs = 8000;
  // The passer-by's menu offers a title to give, and the server asks once for its name.
  servers.m_Game.m_dwActorMenuMask =
      kActorMenuMask | GrowthTransferAnswers::kMenuBit | FriendAnswers::kMenuBit | TitleNameAsk::kMenuBit;
  servers.m_Game.m_TitleAsk.m_bAnswer = true;
  servers.m_Game.m_dwHelpPage = kFieldHelpPage;
  servers.m_Game.m_bAnswerRooms = true;
  // The crafting sample's items and recipes, then the techniques.
  servers.m_Game.m_Craft = SampleCraft();
  servers.m_Game.m_Craft.m_bAnswer = true;
  AddSynthesisSamples(servers.m_Game.m_Craft);
  servers.m_Game.m_Synthesis.m_bAnswer = true;
  servers.m_Game.m_OwnLists = servers.m_Game.m_Craft.OwnListRecords();
  const std::vector<uint8_t> techniques = SampleTechniqueRecords();
  servers.m_Game.m_OwnLists.insert(servers.m_Game.m_OwnLists.end(), techniques.begin(), techniques.end());
  const std::vector<uint8_t> friends = FriendAnswers::ListRecords();
  servers.m_Game.m_OwnLists.insert(servers.m_Game.m_OwnLists.end(), friends.begin(), friends.end());
  servers.m_Game.m_Shortcuts.m_bAnswer = servers.m_Game.m_Relearn.m_bAnswer = true;
  servers.m_Game.m_Stats.m_bAnswer = true;
  servers.m_Game.m_BattleBar.m_bAnswer = true;
  servers.m_Game.m_OwnBuffs.m_bAnswer = true;
  servers.m_Game.m_Effects.m_bAnswer = true;
  servers.m_Game.m_Ranks.m_bAnswer = servers.m_Game.m_Lottery.m_bAnswer = true;
  servers.m_Game.m_Items.m_bAnswer = true;
  servers.m_Game.m_Search.m_bAnswer = true;
  servers.m_Game.m_Growth.m_bAnswer = true;
  servers.m_Game.m_GrowthTransfer.m_bAnswer = true;
  servers.m_Game.m_Creator.m_bAnswer = servers.m_Game.m_Cards.m_bAnswer = true;
  servers.m_Game.m_Macros.m_bAnswer = true;
  servers.m_Game.m_Shop.m_bAnswer = servers.m_Game.m_Trade.m_bAnswer = true;
  // Wounded, so that a potion shows what it restores.
  servers.m_Game.m_anOwnGaugeA[0] = 80;
  servers.m_Game.m_MacroStore.m_bAnswer = servers.m_Game.m_Deck.m_bAnswer = true;
  servers.m_Game.m_Deck.m_Widths[kSampleBattleTech2] = 2;
  // The deck starts with both battle techniques, the second two slots wide.
  servers.m_Game.m_Deck.m_Deck = {{0, kSampleBattleTech1}, {1, kSampleBattleTech2}, {2, kSampleBattleTech2}};
  // A storyteller who plays the sample skit; a gate and a time limit on the floor.
  servers.m_Game.m_Skit.m_bAnswer = servers.m_Game.m_Gate.m_bAnswer = true;
  servers.m_Game.m_dwFloorFlags |= FloorGate::kTimeLimitFlag;
}

}  // namespace loopback
