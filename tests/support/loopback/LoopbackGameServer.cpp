/*
 * Answers the client's game messages and plays the world around its character. OnReceived decodes
 * each message into m_Log, and Answer reads it back from the log's end, so OnReceived has to run
 * first. Answer offers the message to one helper after another; several may answer the same one,
 * and a few early returns keep later helpers out. Message 51 tells the helpers who plays and on
 * which floor, and message 57 brings the standing characters and sets the walker's clock.
 * PumpWalker does what is timed: the battle, the lottery after it, and the other character's
 * coming and going.
 */
#include "loopback/LoopbackGameServer.h"

#include "ActorMessages.h"
#include "loopback/ActorCheckAnswer.h"
#include "loopback/CharaInfoAnswer.h"
#include "loopback/CharaLookAnswer.h"
#include "loopback/ChatEcho.h"
#include "loopback/EventSpot.h"
#include "loopback/FriendAnswers.h"
#include "loopback/GuildAnswers.h"
#include "loopback/HelpTrigger.h"
#include "loopback/QuestOffer.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/SelfCheckChoice.h"
#include "loopback/SignboardAnswer.h"

#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>

#include <win32.h>

#include <algorithm>
#include <cstring>

using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

// Where an actor's base record holds its six kind words, and its second
// gauge (value, maximum).
constexpr size_t kKindRecordAt = 0x74;
constexpr size_t kGaugeBAt = 0x94;

// Appends a record of the given size (a multiple of 4) and returns its start.
uint8_t* AddRecord(std::vector<uint8_t>& out, uint16_t ushId, size_t uSize) {
  // An offset survives the resize, which can move the bytes. The returned pointer is good only
  // until the next record is added, so a record is filled before that.
  const size_t uAt = out.size();
  out.resize(uAt + uSize, 0);
  NPutLE16(&out[uAt], ushId);
  // The length is given in units of 4 bytes: 228 becomes 57.
  NPutLE16(&out[uAt + 2], static_cast<uint16_t>(uSize / 4));
  return &out[uAt];
}

void EndRun(std::vector<uint8_t>& out) {
  AddRecord(out, 0, 4);
}

// Writes the total size twice, in 16 bits at 3 and in 32 bits at 12. It has to be the last step,
// after the end record, or the sizes would come out too small.
void Finish(std::vector<uint8_t>& answer) {
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  NPutLE32(&answer[12], static_cast<uint32_t>(answer.size()));
}

}  // namespace

std::vector<uint8_t> LoopbackGameServer::FloorConnectAnswer(uint32_t dwMsgNo, uint64_t qwCharaId) const {
  std::vector<uint8_t> answer = GameAnswer(52, 40, dwMsgNo);
  NPutLE16(&answer[16], static_cast<uint16_t>(m_shFloorResult));
  for (int i = 0; i < 3; ++i) NPutLE32(&answer[20 + 4 * i], m_adwEcho[i]);
  NPutLE32(&answer[36], m_dwFloorWord);
  // A refused connection carries no floor and no character, just the 40-byte head and the end
  // record, 44 bytes in all.
  if (m_shFloorResult == 0) {
    uint8_t* head = AddRecord(answer, 32, 228);
    NPutLE32(head + 4, m_dwFloorId);
    NPutLE32(head + 20, m_dwFloorFlags);
    NPutLE32(head + 32, m_dwMusicVolume);
    // The name is cut at 31 units, which leaves a zero at the end of its field of 32. The field
    // ends at 36 + 64 = 100, where the file names begin.
    for (size_t i = 0; i < std::min<size_t>(m_FloorName.size(), 31); ++i)
      NPutLE16(head + 36 + 2 * i, m_FloorName[i]);
    // Four fields of 32 bytes at 100, 132, 164 and 196 fill the record exactly to its 228 bytes.
    // Each name is cut at 31 bytes to keep its closing zero.
    const std::string names[4] = {m_MapStem + ".mpd", m_MapStem + ".mpi", m_MapStem + ".bnd", m_FloorMusic};
    for (size_t i = 0; i < 4; ++i)
      std::memcpy(head + 100 + 32 * i, names[i].data(), std::min<size_t>(names[i].size(), 31));
    uint8_t* last = AddRecord(answer, 191, 20);
    NPutLE32(last + 4, 10);
    NPutLE32(last + 8, 20);
    NPutLE32(last + 12, 2);
    NPutLE32(last + 16, m_dwFloorId);
    uint8_t* own = AddRecord(answer, 33, 644);
    NPutLE64(own + 4, qwCharaId);
    NPutLE32(own + 12, 1);  // a player character
    NPutLE16(own + 32, static_cast<uint16_t>(m_ashOwnCell[0]));
    NPutLE16(own + 34, static_cast<uint16_t>(m_ashOwnCell[1]));
    NPutLE16(own + 40, 1);  // standing
    // The status block is an array of 32-bit words inside the own record. A gauge's value and its
    // maximum lie 40 words apart: the first gauge has words 2 and 42, at 156 and 316 of the
    // record.
    uint8_t* status = own + 148;
    NPutLE32(status + 4 * 2, static_cast<uint32_t>(m_anOwnGaugeA[0]));
    NPutLE32(status + 4 * 42, static_cast<uint32_t>(m_anOwnGaugeA[1]));
    NPutLE32(status + 4 * 3, static_cast<uint32_t>(m_anOwnGaugeB[0]));
    NPutLE32(status + 4 * 43, static_cast<uint32_t>(m_anOwnGaugeB[1]));
    m_Stats.Fill(status);
    qvk::TNSecureStrBuff<32, char16_t> name;
    name.SetString(m_OwnName.c_str());
    // The buffer object is copied whole and may take at most 68 bytes, because the kind words
    // begin at 124.
    std::memcpy(own + 56, &name, sizeof name);
    // The kind record (kind, sex, ..., job): the figures of the equipment and
    // information windows find the character's set by it.
    const t_BattleLook look = OwnBattleLook(m_Items);
    // There is room for six words before the status block at 148.
    for (size_t i = 0; i < std::size(look.adwKind); ++i) NPutLE32(own + 124 + 4 * i, look.adwKind[i]);
    NPutLE32(own + 608, 0x608);  // the managers' word pair
    NPutLE32(own + 612, 0x612);
    // From here on whole records are appended as they are, so own must not be used any more.
    answer.insert(answer.end(), m_OwnLists.begin(), m_OwnLists.end());
    if (m_Items.m_bAnswer) {
      // One list with the crafting items, as the item list after play begins sends it.
      const std::vector<uint8_t> items = m_Items.Records(m_Craft.m_bAnswer ? m_Craft.RunItems() : std::vector<uint8_t>{});
      answer.insert(answer.end(), items.begin(), items.end());
    }
    // A helper that is switched off gives an empty run, which adds nothing.
    for (const std::vector<uint8_t>& run : {m_Deck.m_bAnswer ? m_Deck.Records() : std::vector<uint8_t>(),
                                            m_MacroStore.m_bAnswer ? m_MacroStore.Records() : std::vector<uint8_t>()})
      answer.insert(answer.end(), run.begin(), run.end());
    // The shortcut bar is sent only when it is marked as changed.
    if (m_Shortcuts.m_bChanged) {
      const std::vector<uint8_t> bar = m_Shortcuts.Records();
      answer.insert(answer.end(), bar.begin(), bar.end());
    }
  }
  EndRun(answer);
  Finish(answer);
  return answer;
}

void LoopbackGameServer::PlayAs(const t_CharaSlot& slot) {
  m_OwnName = slot.m_Name;
  // A slot without a level counts as level 1. The limit also keeps a negative number from turning
  // into a huge unsigned one.
  m_Stats.SetLevel(uint32_t(std::max(slot.m_anWhole[0], 1)));
}

std::vector<uint8_t> LoopbackGameServer::FirstDataAnswer(uint32_t dwMsgNo) const {
  std::vector<uint8_t> answer = GameAnswer(58, 40, dwMsgNo);
  // The result stands at 10 in this answer, but at 16 in the floor answer.
  NPutLE16(&answer[10], static_cast<uint16_t>(m_shFirstDataResult));
  answer[18] = m_byOwnFlag;
  NPutLE32(&answer[36], m_dwFloorId);
  // The prepared records go in unchanged, so each must already have its own head and length.
  for (const std::vector<uint8_t>& record : m_FirstDataRecords)
    answer.insert(answer.end(), record.begin(), record.end());
  EndRun(answer);
  Finish(answer);
  return answer;
}

// Message 306: the result in the header, the kind at 24.
std::vector<uint8_t> LoopbackGameServer::LogoutAnswer(uint32_t dwMsgNo, uint32_t dwKind) const {
  std::vector<uint8_t> answer = GameAnswer(306, 28, dwMsgNo, m_shLogoutResult);
  NPutLE32(&answer[24], dwKind);
  return answer;
}

std::vector<uint8_t> LoopbackGameServer::MoveAnswer(uint32_t dwMsgNo, const t_ClientMessage& request) const {
  // The server agrees to every move: sequence, actor, goal, direction and mode are sent back as
  // the client asked for them.
  std::vector<uint8_t> answer = GameAnswer(67, 48, dwMsgNo);
  NPutLE32(&answer[12], static_cast<uint32_t>(request.U("sequence")));
  NPutLE64(&answer[16], request.U("actor_id"));
  // The goal is written twice, at 28 and at 32.
  for (const size_t at : {28, 32}) {
    NPutLE16(&answer[at], static_cast<uint16_t>(request.U("goal_x")));
    NPutLE16(&answer[at + 2], static_cast<uint16_t>(request.U("goal_y")));
  }
  const uint8_t bySpeedMode = static_cast<uint8_t>(request.U("speed_mode"));
  answer[36] = static_cast<uint8_t>(request.U("direction"));
  answer[37] = bySpeedMode;
  // The walking speed of the mode: the faster modes 2 and 3 go at 1.5.
  const float fSpeed = bySpeedMode == 2 || bySpeedMode == 3 ? 1.5f : 1.0f;
  uint32_t dwSpeed = 0;
  // The speed travels as the bits of the float.
  std::memcpy(&dwSpeed, &fSpeed, sizeof dwSpeed);
  NPutLE32(&answer[44], dwSpeed);
  return answer;
}

void LoopbackGameServer::OnReceived(const fake::FrameMsg& msg) {
  // Each message is logged, also while the server is silent, so that a test can look at what the
  // client sent.
  m_Log.push_back(DecodeClientMessage(ELink::Game, msg.data));
}

void LoopbackGameServer::Answer(const fake::FrameMsg& msg) {
  if (m_bSilent) return;
  // Types below 51 belong to the base class and never reach the helpers.
  if (msg.Type() < 51) return FakeGameServer::Answer(msg);
  // The own id and the floor are set before the answer is built, because the answer takes its item
  // records from m_Items.
  if (msg.Type() == 51) {
    m_Items.m_qwOwnId = m_Log.back().U("chara_id");
    m_Items.m_dwFloorId = m_dwFloorId;
    SendTo(msg.fromUid, FloorConnectAnswer(msg.MsgNo(), m_Log.back().U("chara_id")));
    // The battle gets the same gauges that the floor answer has just shown, so a new connection
    // also undoes the damage of earlier battles.
    m_Battle.SetPlayer(msg.fromUid, m_Log.back().U("chara_id"), m_OwnName, m_dwFloorId, m_anOwnGaugeA, m_anOwnGaugeB);
    m_Craft.m_qwOwnId = m_Log.back().U("chara_id");
    // Crafting looks into the item list only when that list is in use. The pointers lead to
    // members of this same server, so they last as long as their users.
    m_Craft.m_pAlsoCarried = m_Items.m_bAnswer ? &m_Items : nullptr;
    m_Shop.m_pCrafted = &m_Craft;
  }
  // The look is taken from the items again for every message, so the next battle start and the
  // answer to 241 show what is worn now.
  m_Battle.m_OwnLook = OwnBattleLook(m_Items);
  // A message the battle takes ends here. The walk that starts a battle is not taken, so its move
  // is still answered below.
  if (m_Battle.Answer(msg)) return;
  // The move's own answer goes out before anything the walk sets off.
  if (msg.Type() == 66 && m_bAnswerMoves) SendTo(msg.fromUid, MoveAnswer(msg.MsgNo(), m_Log.back()));
  if (msg.Type() == 66)
    if (std::vector<uint8_t> buffs = m_OwnBuffs.AfterWalk(m_Items.m_qwOwnId, m_dwFloorId); !buffs.empty())
      SendTo(msg.fromUid, buffs);
  // These helpers check for themselves whether the message is a walk to their spot, and give back
  // an empty message when it is not.
  if (std::vector<uint8_t> start = SpotEventStart(m_Log.back(), m_ashOwnCell); !start.empty()) SendTo(msg.fromUid, start);
  if (std::vector<uint8_t> offer = QuestOfferOnWalk(m_Log.back(), m_ashOwnCell); !offer.empty()) SendTo(msg.fromUid, offer);
  if (auto effect = m_Effects.AfterMove(m_Log.back(), m_ashOwnCell, m_dwFloorId); !effect.empty()) SendTo(msg.fromUid, effect);
  if (auto skit = m_Skit.StartOnWalk(m_Log.back(), m_ashOwnCell, m_dwFloorId); !skit.empty()) SendTo(msg.fromUid, skit);
  // The help page comes with the first walk that reaches this point, and once only.
  if (msg.Type() == 66 && m_dwHelpPage != 0 && !m_bHelpSent) {
    m_bHelpSent = true;
    SendTo(msg.fromUid, HelpTriggerMessage(1, m_dwHelpPage, 0));
  }
  if (msg.Type() == 171) SendTo(msg.fromUid, GameAnswer(172, 12, msg.MsgNo()));
  if (msg.Type() == 198) {
    // Message 198 is offered to the shop, the trade, the creator and the skit, and what they give
    // is collected in that order.
    auto service = m_Shop.OpenFor(msg.data, m_dwFloorId);
    if (auto menu = m_Trade.MenuFor(msg.data, m_dwFloorId); !menu.empty()) service.push_back(menu);
    for (auto& visit : m_Creator.OpenFor(msg.data, m_dwFloorId)) service.push_back(std::move(visit));
    for (auto& skit : m_Skit.StartFor(msg.data, m_dwFloorId)) service.push_back(std::move(skit));
    // Once one of them has answered, the function ends, so that neither the choice nor the actor
    // menu further down opens over it.
    if (!service.empty()) {
      for (const auto& message : service) SendTo(msg.fromUid, message);
      return;
    }
  }
  if (msg.Type() == 198)
    if (std::vector<uint8_t> choice = SelfCheckChoice(msg.data, m_dwFloorId); !choice.empty())
      return SendTo(msg.fromUid, choice);
  if (msg.Type() == 81) AnswerChat(msg);
  if (msg.Type() == 241) {
    // The own look is the one refreshed above; the other character's stands beside it, and the
    // answer picks from the two.
    t_KnownLook own{m_Items.m_qwOwnId, {}};
    std::copy(std::begin(m_Battle.m_OwnLook.adwKind), std::end(m_Battle.m_OwnLook.adwKind), own.adwWords);
    if (auto looks = CharaLookAnswer(msg.data, {own, OtherLook(m_qwWalkerId)}); !looks.empty()) SendTo(msg.fromUid, looks);
  }
  // No type is checked here, as the helper returns an empty list for what does not concern it.
  for (const auto& answer : FriendAnswers::Answer(msg.data, msg.MsgNo(), m_qwWalkerId, m_WalkerName))
    SendTo(msg.fromUid, answer);
  for (const auto& answer : m_TitleAsk.Answer(msg.data, msg.MsgNo(), m_qwWalkerId)) SendTo(msg.fromUid, answer);
  if (auto info = CharaInfoAnswer(msg.data, m_qwWalkerId); !info.empty()) SendTo(msg.fromUid, info);
  // The actor menu comes last for message 198: it needs a mask, and nothing above may have
  // answered.
  if (msg.Type() == 198 && m_dwActorMenuMask != 0)
    if (std::vector<uint8_t> menu = ActorCheckAnswer(msg.data, m_dwFloorId, m_dwActorMenuMask); !menu.empty())
      SendTo(msg.fromUid, menu);
  if (PartyAnswers::IsPartyRequest(msg.Type()))
    for (const auto& answer : m_Party.Answer(msg.data, m_OwnName, m_qwWalkerId, m_WalkerName))
      SendTo(msg.fromUid, answer);
  // The members are read after the party helper has had the message, so the ranks go by the party
  // as it is now.
  if (m_Ranks.m_bAnswer && PartyRankAnswers::IsRankRequest(msg.Type()))
    if (auto ranks = PartyRankAnswers::Answer(msg.data, m_Party.MemberIds()); !ranks.empty()) SendTo(msg.fromUid, ranks);
  if (m_Search.m_bAnswer && msg.Type() == SearchAnswers::kRequest)
    if (auto found = SearchAnswers::Answer(msg.data, m_WalkerName); !found.empty()) SendTo(msg.fromUid, found);
  if (m_Lottery.m_bAnswer && msg.Type() == LotteryAnswers::kChoice)
    for (const auto& answer : m_Lottery.Choose(msg.data, m_qwWalkerId)) SendTo(msg.fromUid, answer);
  if (m_bAnswerRooms && ChatRoomAnswers::IsRoomRequest(msg.Type()))
    for (const auto& answer : m_Rooms.Answer(msg.data, m_qwWalkerId)) SendTo(msg.fromUid, answer);
  // The guild is asked only when the cards had no answer, so one message never gets both.
  if (auto cards = m_Cards.Answer(msg.data, m_Items, m_Craft, m_OwnName, m_qwWalkerId, m_WalkerName); !cards.empty())
    for (const auto& answer : cards) SendTo(msg.fromUid, answer);
  else if (auto guild = GuildAnswer(msg.data, m_OwnName, m_qwWalkerId, m_WalkerName); !guild.empty())
    SendTo(msg.fromUid, guild);
  if (msg.Type() == kSignboardRequest && msg.data.size() >= 68) SendTo(msg.fromUid, SignboardAnswer(msg.data));
  if (m_Stats.m_bAnswer && msg.Type() == StatAllocation::kRequest)
    for (const auto& answer : m_Stats.Answer(msg.data, m_dwFloorId)) SendTo(msg.fromUid, answer);
  if (m_Relearn.m_bAnswer && RelearnAnswers::IsRelearnRequest(msg.Type())) SendTo(msg.fromUid, m_Relearn.Answer(msg.data));
  if (m_Growth.m_bAnswer && GrowthAnswers::IsGrowthRequest(msg.Type()))
    for (const auto& answer : m_Growth.Answer(msg.data)) SendTo(msg.fromUid, answer);
  if (m_GrowthTransfer.m_bAnswer && GrowthTransferAnswers::IsTransferRequest(msg.Type()))
    for (const auto& answer : m_GrowthTransfer.Answer(msg.data, m_dwFloorId, m_WalkerName)) SendTo(msg.fromUid, answer);
  // The deck goes first and looks at the whole message, not just its type; the shortcuts get what
  // it leaves. The deck and the macro store also work on the same m_Shortcuts.
  if (m_Deck.m_bAnswer && SkillDeckAnswers::IsDeckRequest(msg.data))
    SendTo(msg.fromUid, m_Deck.Answer(msg.data, msg.MsgNo(), m_Shortcuts));
  else if (m_Shortcuts.m_bAnswer && ShortcutAnswers::IsShortcutRequest(msg.Type())) SendTo(msg.fromUid, m_Shortcuts.Answer(msg.data, msg.MsgNo()));
  if (m_MacroStore.m_bAnswer && MacroStore::IsMacroRequest(msg.Type()))
    SendTo(msg.fromUid, m_MacroStore.Answer(msg.data, msg.MsgNo(), m_Shortcuts));
  if (m_BattleBar.m_bAnswer && BattleBarAnswers::IsRequest(msg.Type())) SendTo(msg.fromUid, m_BattleBar.Answer(msg.data));
  if (m_Items.m_bAnswer && ItemAnswers::IsItemRequest(msg.Type()))
    for (const auto& answer : m_Items.Answer(msg.data, msg.MsgNo())) SendTo(msg.fromUid, answer);
  // Asked after the item answers, so that a heal noted there goes out behind them.
  if (const uint32_t dwHeal = m_Items.TakeHeal(); dwHeal != 0)
    SendTo(msg.fromUid, m_Stats.Heal(dwHeal, m_Items.m_qwOwnId, m_dwFloorId));
  if (m_Craft.m_bAnswer && CraftAnswers::IsCraftRequest(msg.Type()))
    for (const auto& answer : m_Craft.Answer(msg.data, m_dwFloorId)) SendTo(msg.fromUid, answer);
  if (msg.Type() == SynthesisAnswers::kElmRefineRequest)
    for (const auto& answer : m_Synthesis.Answer(msg.data, m_Craft, m_dwFloorId)) SendTo(msg.fromUid, answer);
  if (auto open = m_Synthesis.OpenAtSpot(m_Log.back(), m_ashOwnCell); !open.empty()) SendTo(msg.fromUid, open);
  // The shop and the trade both work with the one amount of money that m_Craft holds.
  for (const auto& answer : m_Shop.Answer(msg.data, msg.MsgNo(), m_Items, m_Craft.m_dwMoney)) SendTo(msg.fromUid, answer);
  for (const auto& answer : m_Trade.Answer(msg.data, msg.MsgNo(), m_Items, m_Craft.m_dwMoney)) SendTo(msg.fromUid, answer);
  if (m_Macros.m_bAnswer && msg.Type() == MacroAnswers::kRunRequest) SendTo(msg.fromUid, m_Macros.Answer(msg.data, msg.MsgNo()));
  if (std::vector<uint8_t> end = m_Skit.EndFor(msg.data); !end.empty()) SendTo(msg.fromUid, end);
  if (msg.Type() == 305)
    SendTo(msg.fromUid, LogoutAnswer(msg.MsgNo(), static_cast<uint32_t>(m_Log.back().U("kind"))));
  if (msg.Type() == 57) {
    // The first data come before the actors, so that the client knows its floor before anyone
    // appears on it.
    SendTo(msg.fromUid, FirstDataAnswer(msg.MsgNo()));
    if (m_Craft.m_bAnswer) SendTo(msg.fromUid, m_Craft.ItemListMessage(m_Craft.m_qwOwnId, m_dwFloorId));
    // The standing characters pass through m_Standing, which PumpWalker asks again later. The gate
    // below is sent directly and is not noted there.
    for (const auto& keeper : m_Shop.Appear(m_dwFloorId, m_ashOwnCell)) SendTo(msg.fromUid, m_Standing.Note(keeper));
    for (const auto& pedlar : m_Trade.Appear(m_dwFloorId, m_ashOwnCell)) SendTo(msg.fromUid, m_Standing.Note(pedlar));
    for (const auto& creator : m_Creator.Appear(m_dwFloorId, m_ashOwnCell))
      SendTo(msg.fromUid, m_Standing.Note(creator));
    for (const auto& teller : m_Skit.Appear(m_dwFloorId, m_ashOwnCell)) SendTo(msg.fromUid, m_Standing.Note(teller));
    for (const auto& gate : m_Gate.Appear(m_dwFloorId, m_ashOwnCell, std::time(nullptr))) SendTo(msg.fromUid, gate);
    // From now on PumpWalker has someone to send to. The other character appears for the first
    // time a second later.
    m_dwPlayerUid = msg.fromUid;
    m_dwWalkerDue = GetTickCount() + 1000;
  }
}

void LoopbackGameServer::AnswerChat(const fake::FrameMsg& msg) {
  const std::vector<uint8_t> echo = ChatEchoLine(msg.data);
  // A line without an echo is neither answered nor counted.
  if (echo.empty()) return;
  SendTo(msg.fromUid, echo);
  // The walking character answers every third line in its own words.
  static const std::u16string kAnswers[] = {u"こんにちは！", u"いい天気ですね。", u"またね。"};
  if (++m_uChatLines % 3 == 1)
    SendTo(msg.fromUid, ChatLineMessage(ChatLineRecord({0, m_qwWalkerId, 1, false, false, m_WalkerName,
                                                        kAnswers[(m_uChatLines / 3) % 3]})));
}

void LoopbackGameServer::PumpWalker() {
  // The battle goes on even when the walker is switched off or the server is silent, as both are
  // checked only further down.
  m_Battle.Pump();
  // A battle just over opens a lottery for the party.
  if (m_bBattleSeen && !m_Battle.IsRunning() && m_Lottery.m_bAnswer && m_Party.Number() != 0)
    for (const auto& message : m_Lottery.Open(m_Party.Number())) SendTo(m_dwPlayerUid, message);
  // Kept up to date on every call, before the early return below, or an end could be noticed late.
  m_bBattleSeen = m_Battle.IsRunning();
  const uint32_t now = GetTickCount();
  // A period of 0 switches off the standing characters' messages as well as the walker.
  if (m_dwWalkerPeriodMs == 0 || m_bSilent) return;
  // Nobody is shown again while a battle runs.
  if (m_dwPlayerUid != 0 && !m_Battle.IsRunning())
    if (auto shown = m_Standing.Due(now, m_Items.m_qwOwnId, m_dwFloorId); !shown.empty()) SendTo(m_dwPlayerUid, shown);
  // The due time is 0 until message 57 sets it. The signed difference keeps the comparison right
  // when the tick count wraps.
  if (m_dwWalkerDue != 0 && static_cast<int32_t>(now - m_dwWalkerDue) >= 0) {
    m_dwWalkerDue = now + m_dwWalkerPeriodMs;
    // The walker leaves after its standing time, which should be shorter than the period, since
    // each new appearance sets this clock again.
    m_dwWalkDue = now + m_dwWalkerStandMs;
    zorvtest::t_ActorBase base;
    base.kind = 1;
    base.uid = m_qwWalkerId;
    // It appears 8 cells west of the own cell and later walks to 8 cells east: with an own x of 20
    // from 12 to 28.
    base.cellX = static_cast<int16_t>(m_ashOwnCell[0] - 8);
    base.cellY = m_ashOwnCell[1];
    base.name = m_WalkerName;
    zorvtest::ActorRecordBytes record = zorvtest::ActorBaseRecord(base);
    // A player character's kind record (kind, sex, job), as the own one has:
    // the information window's figures find the character's set by it.
    record.U32(kKindRecordAt, 1).U32(kKindRecordAt + 4, 1).U32(kKindRecordAt + 20, 1);
    record.U32(kGaugeBAt, kWalkerGaugeB).U32(kGaugeBAt + 4, kWalkerGaugeBMax);
    SendTo(m_dwPlayerUid, zorvtest::ActorAppearMessage(0, base.uid, m_dwFloorId, {record}));
  }
  if (m_dwWalkDue != 0 && static_cast<int32_t>(now - m_dwWalkDue) >= 0) {
    // Cleared so that there is one walk for each appearance.
    m_dwWalkDue = 0;
    // Message 60: to a cell east of the own character, out of sight there.
    std::vector<uint8_t> walk = GameAnswer(60, 36, 0xFFFFFFFF);
    // The message answers no request, hence the number with all bits set. It names the walker and
    // the floor, then the goal cell as two 32-bit words.
    NPutLE64(&walk[12], m_qwWalkerId);
    NPutLE32(&walk[20], m_dwFloorId);
    NPutLE32(&walk[24], static_cast<uint32_t>(m_ashOwnCell[0] + 8));
    NPutLE32(&walk[28], static_cast<uint32_t>(m_ashOwnCell[1]));
    NPutLE32(&walk[32], 2);
    SendTo(m_dwPlayerUid, walk);
  }
}

}  // namespace loopback
