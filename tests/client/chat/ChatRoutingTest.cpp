// The chat data's router and receivers: each kind takes its road (message 81
// to the game server, or a chat-server channel), refusals come with their
// messages and send nothing, the echoed line is shown by kind with its
// colour and balloon, and the chat clients' events become lines, balloons
// and face-chat entries.
#include <gtest/gtest.h>

#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "Chat/ChatMessages.h"
#include "FakeChatPorts.h"
#include "loopback/ChatEcho.h"
#include "net/WireBytes.h"

#include <memory>

namespace {

using chattest::Balloon;
using chattest::ChatSend;
using chattest::FakeChatPorts;
using chattest::Line;
using chattest::Msg;

constexpr uint64_t kOwnId = 0xC000000000000001ull;
constexpr uint64_t kOtherId = 0xC000000000000002ull;

class ChatRoutingTest : public ::testing::Test {
 protected:
  ChatRoutingTest() {
    // The chat data takes ownership of the ports, so a plain pointer is kept for the tests before
    // the move. It stays valid as long as chat lives.
    auto owned = std::make_unique<FakeChatPorts>();
    ports = owned.get();
    ports->own.m_qwId = kOwnId;
    ports->own.m_dwFloorId = 77;
    ports->own.m_dwKind = 1;
    ports->own.m_Name = u"Alice";
    // An actor the client knows can carry a balloon. An id not entered here gets its line but no
    // balloon.
    ports->known[kOtherId] = true;
    chat = std::make_unique<CChatDataCl>(std::move(owned));
    chat->Init();
  }

  // The echoed line as the game server sends it.
  void Echo(uint64_t speaker, int8_t kind, const std::u16string& name, const std::u16string& text,
            bool announce = false, uint32_t serial = 1, bool gm = false) {
    // The serial is 1 unless a test gives another. With the own id as speaker it is matched
    // against the waiting lines, so it also decides which of them ends.
    const std::vector<uint8_t> msg =
        loopback::ChatLineMessage(loopback::ChatLineRecord({serial, speaker, kind, announce, gm, name, text}));
    chat->OnChatLine(msg.data(), msg.size());
  }

  void Event(int code, int channel, const std::u16string& text, const std::u16string& sender = u"Bob",
             const std::u16string& target = u"", uint8_t flags = 0, uint32_t number = 0) {
    // A queue is made just when there is none, so a test may set up two clients first and still
    // use this helper for client 0. The tests use code 1 for an own line that was delivered, 2 for
    // a line from someone else and 3 for a target not reached.
    if (ports->events.empty()) ports->events.resize(1);
    ports->events[0].push_back({code, channel, text, sender, target, flags, number, kOtherId});
  }

  FakeChatPorts* ports = nullptr;
  std::unique_ptr<CChatDataCl> chat;
};

TEST_F(ChatRoutingTest, GameServerKindsSendMessage81AndWait) {
  // The texts differ by their last digit, so the guard against repeats does not step in.
  for (int kind : {1, 3, 6, 7, 8}) chat->SendLine(u"hi " + std::u16string(1, u'0' + kind), u"", kind, 0);
  ASSERT_EQ(ports->game.size(), 5u);
  // The kind is in byte 40. Kind 7 also sets byte 41 to 1.
  EXPECT_EQ(ports->game[0][40], 1);
  EXPECT_EQ(ports->game[3][40], 7);
  EXPECT_EQ(ports->game[3][41], 1);
  EXPECT_EQ(ports->game[4][12], 5);  // the fifth serial
  // Lines wait here until the server echoes or refuses them or their time runs out.
  EXPECT_EQ(chat->GetPending().size(), 5u);
  EXPECT_TRUE(ports->chat.empty());
  EXPECT_TRUE(ports->lines.empty());  // nothing shown before the echo
}

TEST_F(ChatRoutingTest, SayIsCutTo99Characters) {
  chat->SendLine(std::u16string(150, u'a'), u"", 1, 0);
  ASSERT_EQ(ports->game.size(), 1u);
  // Both texts count their closing zero and take two bytes a character: 52 + 2 * 6 for "Alice" + 2
  // * 100 for the 99 characters left = 264.
  EXPECT_EQ(ports->game[0].size(), 52u + 2 * 6 + 2 * 100);
}

TEST_F(ChatRoutingTest, GmMarkNeedsBothBits) {
  // The first line is sent with just one of the two bits, and byte 48 holds the caller's 0x10
  // unchanged. With the second bit set as well, 1 is added and it becomes 0x11.
  ports->own.m_dwAttrWord = 0x04;
  chat->SendLine(u"a", u"", 1, 0x10);
  ports->own.m_dwStatusFlags = 0x01000000;
  chat->SendLine(u"b", u"", 1, 0x10);
  ASSERT_EQ(ports->game.size(), 2u);
  EXPECT_EQ(ports->game[0][48], 0x10);
  EXPECT_EQ(ports->game[1][48], 0x11);
}

TEST_F(ChatRoutingTest, ChatServerKindsTakeTheirChannels) {
  // A party, a circle and the privilege bits are all set up, so no kind below is refused and the
  // test sees the routes alone.
  ports->own.m_dwPartyId = 3;
  ports->own.m_dwCircleId = 4;
  ports->own.m_dwAttrWord = 0x4044;
  ports->own.m_dwStatusFlags = 0x01000000;
  chat->SendLine(u"w", u"Bob", 2, 9);
  chat->SendLine(u"p", u"", 4, 9);
  chat->SendLine(u"c", u"", 5, 9);
  chat->SendLine(u"b", u"", 11, 9);
  chat->SendLine(u"6", u"", 12, 9);
  chat->SendLine(u"9", u"", 15, 9);
  chat->SendLine(u"x", u"", 16, 9);
  // The first number is the channel: kinds 2, 4, 5, 11, 12, 15 and 16 go to 0, 1, 3, 5, 6, 9 and
  // 10. The caller's number 9 is carried along just for kind 16, and the other kinds send 0.
  const std::vector<ChatSend> expected = {
      {0, u"w", u"Alice", u"Bob", true, 1, 0}, {1, u"p", u"Alice", u"", false, 1, 0},
      {3, u"c", u"Alice", u"", false, 1, 0},  {5, u"b", u"Alice", u"", false, 0, 0},
      {6, u"6", u"Alice", u"", false, 0, 0},  {9, u"9", u"Alice", u"", false, 0, 0},
      {10, u"x", u"Alice", u"", false, 1, 9},
  };
  EXPECT_EQ(ports->chat, expected);
  EXPECT_TRUE(ports->game.empty());
}

TEST_F(ChatRoutingTest, RefusalsSendNothing) {
  struct Case {
    const char* what;
    int kind;
    std::u16string target;
    Line expected;
  };
  const Case cases[] = {
      {"whisper without target", 2, u"", {2, 32, false, Msg(1000)}},
      {"whisper to oneself", 2, u"aLiCe", {2, 111, false, Msg(1803)}},
      {"party without party", 4, u"", {4, 32, false, Msg(1009)}},
      {"circle without circle", 5, u"", {5, 32, false, Msg(1823)}},
  };
  for (const Case& c : cases) {
    ports->lines.clear();
    // The letter comes from the kind, 'c' for 2, which keeps the number of equal texts below the
    // limit for repeats.
    chat->SendLine(u"text " + std::u16string(1, u'a' + c.kind), c.target, c.kind, 0);
    EXPECT_EQ(ports->lines, std::vector<Line>{c.expected}) << c.what;
  }
  EXPECT_TRUE(ports->chat.empty());
}

TEST_F(ChatRoutingTest, PrivilegedKindsAreDroppedSilently) {
  chat->SendLine(u"a", u"", 11, 0);
  // This bit alone opens neither kind 12 nor kind 16. Unlike the refusals above, these kinds give
  // the player no message.
  ports->own.m_dwAttrWord = 0x04;
  chat->SendLine(u"b", u"", 12, 0);
  chat->SendLine(u"c", u"", 16, 0);
  chat->SendLine(u"d", u"", 9, 0);  // not a kind one sends
  EXPECT_TRUE(ports->chat.empty());
  EXPECT_TRUE(ports->lines.empty());
}

TEST_F(ChatRoutingTest, ChatServerUnavailable) {
  // One obstacle at a time: the flag gives message 1822, a client that is not ready and a send
  // that fails both give 1801. Each is undone before the next, or the earlier one would answer
  // again. The lines are shown as kind 14, not as whispers.
  ports->own.m_dwFlagWord = 0x200;
  chat->SendLine(u"a", u"Bob", 2, 0);
  ports->own.m_dwFlagWord = 0;
  ports->chatReady = false;
  chat->SendLine(u"b", u"Bob", 2, 0);
  ports->chatReady = true;
  ports->chatSendWorks = false;
  chat->SendLine(u"c", u"Bob", 2, 0);
  const std::vector<Line> expected = {{14, 33, false, Msg(1822)}, {14, 111, false, Msg(1801)},
                                      {14, 111, false, Msg(1801)}};
  EXPECT_EQ(ports->lines, expected);
}

TEST_F(ChatRoutingTest, FloodGuardAllowsThreeRepeatsPerTenSeconds) {
  // Three equal lines pass and the fourth is refused with message 1821. The clock stands still
  // during the loop, so the ten seconds count from this moment.
  for (int i = 0; i < 4; ++i) chat->SendLine(u"spam", u"", 1, 0);
  EXPECT_EQ(ports->game.size(), 3u);
  EXPECT_EQ(ports->lines, std::vector<Line>({{14, 33, false, Msg(1821)}}));
  // At 9999 ms the line is still held back, at 10000 it passes. The refused try in between does
  // not make the wait longer.
  ports->nowMs += 9999;
  chat->SendLine(u"spam", u"", 1, 0);
  EXPECT_EQ(ports->game.size(), 3u);
  ports->nowMs += 1;
  chat->SendLine(u"spam", u"", 1, 0);
  chat->SendLine(u"spam", u"", 1, 0);
  EXPECT_EQ(ports->game.size(), 5u);
  // The guard looks at the text, so another line goes through at once.
  chat->SendLine(u"other", u"", 1, 0);
  EXPECT_EQ(ports->game.size(), 6u);
  chat->SendLine(u"", u"", 1, 0);  // empty lines are refused
  EXPECT_EQ(ports->game.size(), 6u);
}

TEST_F(ChatRoutingTest, NoOwnCharacterSendsNothing) {
  // The line is dropped without any message, even for plain speech.
  ports->hasOwn = false;
  chat->SendLine(u"a", u"", 1, 0);
  EXPECT_TRUE(ports->game.empty());
  EXPECT_TRUE(ports->lines.empty());
}

TEST_F(ChatRoutingTest, EchoedLinesShowByKind) {
  struct Case {
    uint64_t speaker;
    int8_t kind;
    std::u16string name;
    Line line;
    std::vector<Balloon> balloons;
  };
  // Own and foreign lines differ in message and colour: plain speech is 1829 in colour 10 for the
  // own character, 1830 in 9 for others. Kind 7 is shown like kind 1, and kind 6 has no balloon. A
  // line without a speaker's name becomes kind 14 with the bare text.
  const Case cases[] = {
      {kOwnId, 1, u"Alice", {1, 10, false, Msg(1829, {u"t"})}, {{kOwnId, 1, 8, u"t"}}},
      {kOtherId, 1, u"Bob", {1, 9, false, Msg(1830, {u"Bob", u"t"})}, {{kOtherId, 1, 11, u"t"}}},
      {kOwnId, 3, u"Alice", {3, 13, false, Msg(1824, {u"t"})}, {{kOwnId, 3, 14, u"t"}}},
      {kOtherId, 3, u"Bob", {3, 12, false, Msg(1825, {u"Bob", u"t"})}, {{kOtherId, 3, 14, u"t"}}},
      {kOtherId, 6, u"Bob", {6, 15, false, Msg(1826, {u"Bob", u"t"})}, {}},
      {kOtherId, 7, u"Bob", {1, 9, false, Msg(1830, {u"Bob", u"t"})}, {{kOtherId, 1, 11, u"t"}}},
      {kOtherId, 1, u"", {14, 4, false, u"t"}, {}},
      {0xC0000000000000FFull, 1, u"Eve", {1, 9, false, Msg(1830, {u"Eve", u"t"})}, {}},  // not known: no balloon
  };
  for (const Case& c : cases) {
    ports->lines.clear();
    ports->balloons.clear();
    Echo(c.speaker, c.kind, c.name, u"t");
    EXPECT_EQ(ports->lines, std::vector<Line>{c.line}) << int(c.kind);
    EXPECT_EQ(ports->balloons, c.balloons) << int(c.kind);
  }
}

TEST_F(ChatRoutingTest, PercentSignsStayAsWritten) {
  // Without a name the text is shown directly and not used as a format, so %s and %n must come
  // through untouched.
  Echo(kOtherId, 1, u"", u"100% %s %n");
  ASSERT_EQ(ports->lines.size(), 1u);
  EXPECT_EQ(ports->lines[0].text, u"100% %s %n");
}

TEST_F(ChatRoutingTest, OwnEchoEndsThePendingLine) {
  chat->SendLine(u"a", u"", 1, 0);
  chat->SendLine(u"b", u"", 1, 0);
  // Serial 1 matches the first waiting line, so the second one is left at the front.
  Echo(kOwnId, 1, u"Alice", u"a", false, 1);
  ASSERT_EQ(chat->GetPending().size(), 1u);
  EXPECT_EQ(chat->GetPending().front().m_dwSerial, 2u);
  EXPECT_EQ(ports->lastLine, u"a");
  Echo(kOtherId, 1, u"Bob", u"x", false, 2);  // another's serial 2 is not ours
  EXPECT_EQ(chat->GetPending().size(), 1u);
  // A look is noted for both speakers, whether or not a waiting line ended.
  EXPECT_EQ(ports->looks, (std::vector<uint64_t>{kOwnId, kOtherId}));
}

TEST_F(ChatRoutingTest, RefusedLineIsForgotten) {
  chat->SendLine(u"a", u"", 1, 0);
  nettest::WireBytes refusal;
  // The number after the head is the serial of the refused line, here the first one sent.
  refusal.Head(0, 83, 16).U32(1);
  chat->OnChatRefused(refusal.bytes.data(), refusal.bytes.size());
  EXPECT_TRUE(chat->GetPending().empty());
  EXPECT_EQ(ports->lines, std::vector<Line>({{2, 111, false, Msg(1805)}}));
}

TEST_F(ChatRoutingTest, PendingLinesExpireAfterAMinute) {
  chat->SendLine(u"a", u"", 1, 0);
  // A line is kept at exactly 60 seconds and dropped at 61. The poll does the clearing, so time
  // passing alone removes nothing.
  ports->nowSeconds += 60;
  chat->PollChatClients();
  EXPECT_EQ(chat->GetPending().size(), 1u);
  ports->nowSeconds += 1;
  chat->PollChatClients();
  EXPECT_TRUE(chat->GetPending().empty());
}

TEST_F(ChatRoutingTest, AnnouncementsShowAHeadLineForOthers) {
  Echo(kOtherId, 1, u"Bob", u"news", true);
  Echo(kOwnId, 1, u"Alice", u"mine", true);
  // For another speaker a line with the name comes first, then the marked text. The own
  // announcement shows just its text.
  const std::vector<Line> expected = {{1, 9, false, Msg(1831, {u"Bob"})}, {1, 9, true, u"news"}, {1, 10, true, u"mine"}};
  EXPECT_EQ(ports->lines, expected);
}

TEST_F(ChatRoutingTest, RoomLinesGoToTheRoomWindow) {
  Echo(kOtherId, 8, u"Bob", u"in room");
  EXPECT_TRUE(ports->lines.empty());
  // Kind 8 leaves the normal chat list alone. The text arrives at the room already formatted with
  // the speaker's name.
  ASSERT_EQ(ports->roomLines.size(), 1u);
  EXPECT_EQ(ports->roomLines[0].text, Msg(1828, {u"Bob", u"in room"}));
}

TEST_F(ChatRoutingTest, DeliveredOwnLines) {
  Event(1, 0, u"psst", u"Alice", u"Bob");
  Event(1, 1, u"team");
  // Channel 5 comes back as kind 9, though a line of kind 11 is what is sent to it.
  Event(1, 5, u"all", u"Alice");
  // A poll takes one event from a client, so three events need three polls.
  for (int i = 0; i < 3; ++i) chat->PollChatClients();
  const std::vector<Line> expected = {{2, 17, false, Msg(1832, {u"Bob", u"psst"})},
                                      {4, 20, false, Msg(1834, {u"team"})},
                                      {9, 27, false, Msg(1838, {u"Alice", u"all"})}};
  EXPECT_EQ(ports->lines, expected);
  EXPECT_EQ(ports->chatModes, (std::vector<uint32_t>{0, 0, 0}));
  ASSERT_EQ(ports->faces.size(), 2u);
  EXPECT_EQ(ports->faces[0], (Balloon{kOwnId, 2, 0, u"Alice:psst"}));
  // A delivered whisper puts its target at the front of the list of names.
  EXPECT_EQ(chat->GetWhisperTargets().GetFront(), u"Bob");
}

TEST_F(ChatRoutingTest, LinesFromOthers) {
  Event(2, 0, u"hey", u"Bob", u"", 0);
  // Flag 1 puts "<GM> " in front of the sender's name.
  Event(2, 1, u"go", u"Carl", u"", 1);
  // The number 42 is written into the line as text, between the name and the words.
  Event(2, 9, u"n", u"Dan", u"", 0, 42);
  for (int i = 0; i < 3; ++i) chat->PollChatClients();
  const std::vector<Line> expected = {{2, 16, false, Msg(1833, {u"Bob", u"hey"})},
                                      {4, 19, false, Msg(1835, {u"<GM> Carl", u"go"})},
                                      {10, 31, false, Msg(1843, {u"Dan", u"42", u"n"})}};
  EXPECT_EQ(ports->lines, expected);
  // Carl and Dan spoke later, but just the whisper sets the name to reply to.
  EXPECT_EQ(chat->GetReplyTarget(), u"Bob");
  ASSERT_EQ(ports->balloons.size(), 2u);
  EXPECT_EQ(ports->balloons[0], (Balloon{kOtherId, 2, 18, u"hey"}));
}

TEST_F(ChatRoutingTest, BlockedWhispersAreDroppedUnlessGm) {
  ports->blocked[u"Bob"] = true;
  Event(2, 0, u"a", u"Bob");
  // The same blocked sender with the GM flag: this whisper is shown, the one before it is not.
  Event(2, 0, u"b", u"Bob", u"", 1);
  chat->PollChatClients();
  chat->PollChatClients();
  EXPECT_EQ(ports->lines, std::vector<Line>({{2, 16, false, Msg(1833, {u"<GM> Bob", u"b"})}}));
  ports->lines.clear();
  // With this mode bit a whisper from Carl is dropped too, although he is not on the blocked list.
  ports->own.m_dwModeFlags = 0x1000;
  Event(2, 0, u"c", u"Carl");
  chat->PollChatClients();
  EXPECT_TRUE(ports->lines.empty());
}

TEST_F(ChatRoutingTest, OneEventPerClientAndFrame) {
  // Two clients, set up before the first Event call so that it does not make a single queue.
  ports->events.resize(2);
  Event(2, 4, u"x");  // channel 4 is kind 10: shown nowhere
  Event(3, 0, u"", u"", u"Zed");
  // The first poll takes this event and the line on channel 4 together, one from each client. That
  // is why message 1819 appears before the one about Zed, who is second in the queue of client 0.
  ports->events[1].push_back({-1, 0, u"", u"", u"", 0, 0, 0});
  chat->PollChatClients();
  EXPECT_EQ(ports->lines, std::vector<Line>({{2, 111, false, Msg(1819)}}));
  chat->PollChatClients();
  EXPECT_EQ(ports->lines.back(), (Line{2, 32, false, Msg(1818, {u"Zed"})}));
  ports->events[0].push_back({-3, 0, u"", u"", u"", 0, 0, 0});
  chat->PollChatClients();
  // Code -1 has a message of its own, while -3 is shown with its number in message 1820.
  EXPECT_EQ(ports->lines.back(), (Line{2, 111, false, Msg(1820, {u"-3"})}));
}

TEST_F(ChatRoutingTest, ResetClearsNamesAndPending) {
  chat->SendLine(u"a", u"", 1, 0);
  Event(2, 0, u"hey");
  chat->PollChatClients();
  // The filter is changed as well, because Reset has to put it back along with the waiting lines
  // and the reply name.
  chat->GetFilter()->SetHidden(1, 2, 1, false);
  chat->Reset();
  EXPECT_TRUE(chat->GetPending().empty());
  EXPECT_EQ(chat->GetReplyTarget(), u"");
  EXPECT_EQ(chat->GetFilter()->IsHidden(1, 1), 0u);
}

}  // namespace
