// A game server on a loopback address for the tests and for a local run: the
// engine's side of the game-server link (echo, pings, from the fake game
// server), the floor connect (51, answered with the floor-construction,
// last-position and own-character records), its acknowledgement (53) and
// the first data (57), the play-state request (171, answered by 172), the
// actor check (198, answered by the player menu 199) and the
// logout request (305, answered by 306 with the kind it asked for); after its
// first move answer it may ask the guide to explain a page (312). Once the first data is answered, another character
// comes into sight west of the own one and, a moment later, walks past it
// out of sight (59, 60), again every m_dwWalkerPeriodMs. Every message the client sent is kept,
// decoded field by field. Pumped by its owner; main thread only.
#pragma once

#include "fake/FakeGameServer.h"
#include "loopback/BattleBarAnswers.h"
#include "loopback/ChatRoomAnswers.h"
#include "loopback/TitleNameAsk.h"
#include "loopback/ClientMessage.h"
#include "loopback/CraftAnswers.h"
#include "loopback/LoopbackBattle.h"
#include "loopback/LotteryAnswers.h"
#include "loopback/PartyAnswers.h"
#include "loopback/PartyRankAnswers.h"
#include "loopback/SearchAnswers.h"
#include "loopback/StatAllocation.h"
#include "loopback/ItemAnswers.h"
#include "loopback/GrowthAnswers.h"
#include "loopback/GrowthTransferAnswers.h"
#include "loopback/GrowthCreatorVisit.h"
#include "loopback/GuildCardAnswers.h"
#include "loopback/RelearnAnswers.h"
#include "loopback/ShortcutAnswers.h"
#include "loopback/ShopAnswers.h"
#include "loopback/TradeAnswers.h"
#include "loopback/MacroAnswers.h"
#include "loopback/StandingPresence.h"
#include "loopback/SynthesisAnswers.h"
#include "loopback/MacroStore.h"
#include "loopback/SkillDeckAnswers.h"
#include "loopback/OwnBuffAnswers.h"
#include "loopback/EffectShowcase.h"
#include "loopback/SkitTeller.h"
#include "loopback/FloorGate.h"
#include "loopback/LoopbackMasterServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class LoopbackGameServer : public fake::FakeGameServer {
 public:
  // The character the master server's select chose plays from the next
  // floor connect: its name and level. Its kind record stays the sample
  // hero's (job 1, sex 1): the sample data draws no other figure.
  void PlayAs(const t_CharaSlot& slot);

  // The floor-connect answer: its result (0 success) and what it tells.
  int16_t m_shFloorResult = 0;
  uint32_t m_adwEcho[3] = {0xA1, 0xA2, 0xA3};
  uint32_t m_dwFloorWord = 0xF100;
  uint32_t m_dwFloorId = 7;
  std::u16string m_FloorName = u"はじまりの広場";
  // The floor's map data, image info and tile bank: the sample town.
  std::string m_MapStem = "map/town";
  // The floor's music (none by default) and its volume.
  std::string m_FloorMusic;
  uint32_t m_dwMusicVolume = 0;
  // The floor record's flag word: bit 0 the floor has a map (the mini map draws it).
  uint32_t m_dwFloorFlags = 0x1;
  std::u16string m_OwnName = u"アリス";
  // Where the own character stands: the lattice point of the town's crossing.
  int16_t m_ashOwnCell[2] = {24, 16};
  // The own character's status record (114 words at 148 of record 33):
  // gauge A and its maximum (words 2 and 42), gauge B and its maximum (3, 43).
  int32_t m_anOwnGaugeA[2] = {120, 120};
  int32_t m_anOwnGaugeB[2] = {40, 40};
  // The own character's list records after its record 33, as they stand.
  std::vector<uint8_t> m_OwnLists;
  // The first data answer's result (0 success).
  int16_t m_shFirstDataResult = 0;
  // The first data's flag of the own character: set, it may walk.
  uint8_t m_byOwnFlag = 1;
  // Records of the first data's run (each a whole record, its size a
  // multiple of 4), before the run's end.
  std::vector<std::vector<uint8_t>> m_FirstDataRecords;
  // The walking character; a period of 0 (the tests' default) sends none.
  uint64_t m_qwWalkerId = 0x3000000001ull;
  std::u16string m_WalkerName = u"ボブ";
  uint32_t m_dwWalkerPeriodMs = 0;
  // How long it stands where it came into sight before it walks on.
  uint32_t m_dwWalkerStandMs = 1500;
  // Its second gauge, part spent; its first is full (100 of 100).
  static constexpr uint32_t kWalkerGaugeB = 24, kWalkerGaugeBMax = 40;
  // The commands the player menu answering an actor check allows (199);
  // 0 (the tests' default) answers no check.
  uint32_t m_dwActorMenuMask = 0;
  // The page file of the help trigger (312) sent once, after the answer to
  // the first move request; 0 (the tests' default) sends none.
  uint32_t m_dwHelpPage = 0;
  // Move requests are answered (67); tests that answer them by hand clear it.
  bool m_bAnswerMoves = true;
  // The logout answer's result (0: the client leaves as it asked).
  int16_t m_shLogoutResult = 0;
  // Reads everything, answers nothing.
  bool m_bSilent = false;
  std::vector<t_ClientMessage> m_Log;
  LoopbackBattle m_Battle{*this};
  // The party of the own and the walking character.
  PartyAnswers m_Party;
  // The chat room's requests are answered; off (the tests' default) leaves them to the tests.
  bool m_bAnswerRooms = false;
  ChatRoomAnswers m_Rooms;
  // The user title's ask and the name sent back.
  TitleNameAsk m_TitleAsk;
  // Filled in by the floor connect answer.
  mutable StatAllocation m_Stats;
  ShortcutAnswers m_Shortcuts;
  MacroAnswers m_Macros;
  MacroStore m_MacroStore;
  SkillDeckAnswers m_Deck;
  RelearnAnswers m_Relearn;
  BattleBarAnswers m_BattleBar;
  OwnBuffAnswers m_OwnBuffs;
  EffectShowcase m_Effects;
  // Off unless asked for: a party's ranks, and a lottery after each battle.
  PartyRankAnswers m_Ranks;
  LotteryAnswers m_Lottery;
  ItemAnswers m_Items;
  SearchAnswers m_Search;
  GrowthAnswers m_Growth;
  GrowthTransferAnswers m_GrowthTransfer;
  GrowthCreatorVisit m_Creator;
  GuildCardAnswers m_Cards;
  CraftAnswers m_Craft;
  SynthesisAnswers m_Synthesis;
  // The shop, bank and trade partner; their money is the crafting answers'.
  ShopAnswers m_Shop;
  TradeAnswers m_Trade;
  StandingPresence m_Standing;
  // The sample skit's storyteller; the floor's gate and time limit.
  SkitTeller m_Skit;
  FloorGate m_Gate;

  // Sends the walking character when its time has come (GetTickCount).
  void PumpWalker();
  // A line said (81): echoed to the speaker as 82, sometimes answered.
  void AnswerChat(const fake::FrameMsg& msg);

  // The answers as they travel.
  std::vector<uint8_t> FloorConnectAnswer(uint32_t dwMsgNo, uint64_t qwCharaId) const;
  std::vector<uint8_t> FirstDataAnswer(uint32_t dwMsgNo) const;
  std::vector<uint8_t> LogoutAnswer(uint32_t dwMsgNo, uint32_t dwKind) const;
  // Message 67 to a move request (66), accepted (result 0): its sequence
  // and actor, the actor going to the request's goal in its speed mode.
  std::vector<uint8_t> MoveAnswer(uint32_t dwMsgNo, const t_ClientMessage& request) const;

  void OnReceived(const fake::FrameMsg& msg) override;

 protected:
  void Answer(const fake::FrameMsg& msg) override;

 private:
  // Who asked for the first data, when the walker comes next (0: not yet in
  // play) and when it starts walking (0: none due).
  DWORD m_dwPlayerUid = 0;
  bool m_bHelpSent = false;
  bool m_bBattleSeen = false;  // a battle ran since the last pump
  uint32_t m_dwWalkerDue = 0;
  size_t m_uChatLines = 0;
  uint32_t m_dwWalkDue = 0;
};

}  // namespace loopback
