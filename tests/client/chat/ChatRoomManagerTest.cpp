// The chat-room manager against the loopback game server: its four requests
// pinned byte by byte from their tables, the input checks and their
// messages, one request at a time, and the room built from the server's
// answers (349, 351, 353, 355, 359) with the room windows told.
#include "ChatActors.h"

#include "CPlayHooksCl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatRoomManagerCl.h"
#include "Chat/CChatRoomView.h"
#include "NetRequestSenders.h"
#include "loopback/ChatRoomAnswers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using questiontest::kOwnFloor;
using questiontest::kOwnId;
using questiontest::ServerMessage;

constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint64_t kThirdId = 0xC000000100000003ull;
// Four different bytes, so a swapped byte order in a message cannot pass the comparison: on the
// wire it reads 04 03 02 01.
constexpr uint32_t kRoom = 0x01020304;

// The twelve messages 7600 to 7611, each with a text that names its own number. For 7611, n % 100
// / 10 gives 1 and n % 10 gives 1, so the text is "m11". A test can then tell from a shown line
// which message was used.
std::vector<zorvtest::Sms2Message> RoomTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  for (uint32_t n = 7600; n <= 7611; ++n) texts.push_back({n, u"m" + std::u16string(1, u'0' + n % 100 / 10) +
                                                                std::u16string(1, u'0' + n % 10)});
  // These two take numbers, so the tests also see the limits that the manager fills in, as in "m01
  // 13 16".
  texts[1].text = u"m01 %d %d";
  texts[4].text = u"m04 %d %d";
  return texts;
}

// What the room windows were told, in order.
struct RecordingView : CChatRoomView {
  void ShowMainWindow(bool bShow) override { calls.push_back(bShow ? "main+" : "main-"); }
  void ShowPasswordWindow(bool bShow, uint32_t dwRoom) override {
    calls.push_back((bShow ? "pw+" : "pw-") + std::to_string(dwRoom));
  }
  void HideFrame() override { calls.push_back("frame-"); }
  void RefreshMembers() override { calls.push_back("members"); }
  void ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression) override {
    calls.push_back("face " + std::to_string(qwMember & 0xFF) + " " + std::to_string(dwExpression));
  }
  // The order of events goes into calls and the text into lines, so a test can compare the
  // sequence without repeating the wording.
  void AddRoomLine(uint64_t qwSpeaker, const std::u16string& text) override {
    calls.push_back("line " + std::to_string(qwSpeaker & 0xFF));
    lines.push_back(text);
  }
  std::vector<std::string> calls;
  std::vector<std::u16string> lines;
};

// A wide text into a byte vector.
void PutText(std::vector<uint8_t>& m, size_t at, const std::u16string& t) {
  // Low byte first. No terminator is written and no bound is checked: the text must fit its field,
  // and the zeros after it are the ones Head put there. A shorter text over a longer one would
  // leave the old tail standing.
  for (size_t i = 0; i < t.size(); ++i) {
    m[at + 2 * i] = static_cast<uint8_t>(t[i]);
    m[at + 2 * i + 1] = static_cast<uint8_t>(t[i] >> 8);
  }
}
void Put32(std::vector<uint8_t>& m, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& m, size_t at, uint64_t v) {
  Put32(m, at, static_cast<uint32_t>(v));
  Put32(m, at + 4, static_cast<uint32_t>(v >> 32));
}
// A zeroed message of the given size with its header: the type in bytes 1 and 2, the size in 3 and
// 4, low byte first. Type 348 (0x15C) with size 108 gives 5C 01 6C 00. Bytes 5 to 8 get the 0xFF
// that Got writes over the link's numbers, so whole messages can be compared.
std::vector<uint8_t> Head(uint16_t type, uint16_t size) {
  std::vector<uint8_t> m(size, 0);
  m[1] = type & 0xFF;
  m[2] = type >> 8;
  m[3] = size & 0xFF;
  m[4] = size >> 8;
  m[5] = m[6] = m[7] = m[8] = 0xFF;
  return m;
}

// A record of the room's runs: id, length 3 words, the member id.
void Member(std::vector<uint8_t>& m, uint64_t id) {
  // The old end is taken before the resize, because the record begins there. Twelve bytes are the
  // 3 words announced at offset 2: one for id and length, two for the member id.
  const size_t at = m.size();
  m.resize(at + 12, 0);
  m[at] = 193;
  m[at + 2] = 3;
  Put64(m, at + 4, id);
}
// A record of one word with no content behind it. The tests use 192 to open a member group and 194
// to close it.
void Mark(std::vector<uint8_t>& m, uint16_t id) {
  const size_t at = m.size();
  m.resize(at + 4, 0);
  m[at] = static_cast<uint8_t>(id);
  m[at + 2] = 1;
}
// Closes the run with four zero bytes and writes the size again, since the one from Head counts
// just the fixed part. It has to come after the last record. With two members message 349 grows to
// 112 + 2 * 12 + 4 = 140 bytes.
void End(std::vector<uint8_t>& m) {
  m.resize(m.size() + 4, 0);
  m[3] = static_cast<uint8_t>(m.size());
  m[4] = static_cast<uint8_t>(m.size() >> 8);
}

// Builds the server's answer 349. The name has 64 bytes from offset 32, the password 16 from
// offset 96, so more than 32 or 8 characters would run out of their fields. The member records
// start at 112, straight after the fixed part.
std::vector<uint8_t> RoomInfo(uint32_t result, uint32_t room, uint64_t owner, const std::u16string& name,
                              const std::u16string& password, const std::vector<uint64_t>& members) {
  auto m = Head(349, 112);
  Put32(m, 12, result);
  Put32(m, 16, room);
  Put64(m, 20, owner);
  PutText(m, 32, name);
  PutText(m, 96, password);
  for (uint64_t id : members) Member(m, id);
  End(m);
  return m;
}

class ChatRoomManagerTest : public questiontest::QuestionFixture {
 protected:
  ChatRoomManagerTest() : QuestionFixture(RoomTexts()) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ASSERT_NE(game->m_pChatData, nullptr);
    rooms = game->m_pChatData->GetRooms();
    ASSERT_NE(rooms, nullptr);
    rooms->SetView(&view);
    own = chattest::AddActor(game, kOwnId, u"旅人", true);
    mate = chattest::AddActor(game, kMateId, u"相棒", false, 90.0f);
  }
  // The view is a member of this fixture, so the manager lets go of it before the base class takes
  // its part down. Nothing said during that work can reach the recorder.
  void TearDown() override {
    rooms->SetView(nullptr);
    QuestionFixture::TearDown();
  }
  // The messages of a type the server got, their numbers (the link's) cleared.
  std::vector<std::vector<uint8_t>> Got(uint16_t type) {
    auto sent = Sent(type);
    // The size is checked first because the write goes up to index 8. The value is the one Head
    // uses, which lets a sent message be compared with an expected one in a single step.
    for (auto& m : sent)
      if (m.size() >= 9) m[5] = m[6] = m[7] = m[8] = 0xFF;
    return sent;
  }
  // In the room kRoom owned by the own character, with the mate as member.
  void Enter(const std::u16string& password = u"") {
    // The request has to go first, because OnRoomInfo takes an answer just while a request waits.
    // A failed ASSERT here ends this helper but not the test that called it.
    ASSERT_EQ(rooms->SendCreateRoom(u"部屋", !password.empty(), password), 0);
    const auto m = RoomInfo(0, kRoom, kOwnId, u"部屋", password, {kOwnId, kMateId});
    ASSERT_TRUE(rooms->OnRoomInfo(m.data(), m.size()));
    // Drops the calls made by the entry itself, so a test sees what its own steps cause.
    view.calls.clear();
  }

  CChatRoomManagerCl* rooms = nullptr;
  RecordingView view;
  CActorCl* own = nullptr;
  CActorCl* mate = nullptr;
};

TEST_F(ChatRoomManagerTest, CreateAndEnterGoOutAsTheTableLaysThemOut) {
  // Eight characters is the longest password the input check accepts, though seven of them are
  // sent.
  ASSERT_EQ(rooms->SendCreateRoom(u"お茶会", true, u"12345678"), 0);
  EXPECT_EQ(rooms->SendCreateRoom(u"again", false, u""), 1) << "one request at a time";
  rooms->SendEnterRoom(9, u"abcd");
  // Creating and entering share message 348 and differ in the room number at offset 12, which is 0
  // for a new room. The 108 bytes end with the password field: 92 + 16, room for seven characters
  // and a closing zero.
  auto want = Head(348, 108);
  Put32(want, 12, 0);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  PutText(want, 28, u"お茶会");
  PutText(want, 92, u"1234567");  // the eighth character does not travel
  // One message for three calls: neither the second create nor the enter request went out while
  // the first was waiting.
  const auto sent = Got(348);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], want);

  // The server's refusal ends the request: the next one goes out.
  const auto refused = RoomInfo(4, 0, 0, u"", u"", {});
  // Result 4 is turned into message 7607, no room is built, and the waiting state ends although
  // the answer was a refusal. Without that the next request could not be sent.
  EXPECT_FALSE(rooms->OnRoomInfo(refused.data(), refused.size()));
  EXPECT_EQ(rooms->GetRoom(), nullptr);
  EXPECT_EQ(LinesSince(0).back(), u"m07");
  rooms->SendEnterRoom(kRoom, u"abcd");
  // The name field at 28 stays zero when entering: the room is found by its number.
  want = Head(348, 108);
  Put32(want, 12, kRoom);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  PutText(want, 92, u"abcd");
  const auto entered = Got(348);
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[1], want);
}

TEST_F(ChatRoomManagerTest, InputChecksShowTheirMessagesAndSendNothing) {
  // The inputs sit on both sides of the limits. Fourteen characters are too long for a name, while
  // the second case has thirteen, passes the name check and so reaches the password check.
  // Passwords of three and nine characters fall outside 4 to 8. The last name is refused for its
  // space.
  struct Case {
    std::u16string name;
    bool bPassword;
    std::u16string password;
    int result;
    std::u16string line;
  } cases[] = {
      {u"あいうえおかきくけこさしすせ", false, u"", CChatRoomManagerCl::kRoomNameTooLong, u"m01 13 16"},
      {u"あいうえおかきくけこさしす", true, u"abc", CChatRoomManagerCl::kRoomBadPassword, u"m04 4 8"},
      {u"ok", true, u"123456789", CChatRoomManagerCl::kRoomBadPassword, u"m04 4 8"},
      {u"a b", false, u"", CChatRoomManagerCl::kRoomBadName, u"m00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rooms->SendCreateRoom(c.name, c.bPassword, c.password), c.result) << int(c.result);
    ASSERT_FALSE(Lines().empty());
    // The list of lines keeps growing over the cases, so the last one belongs to the call just
    // made.
    EXPECT_EQ(Lines().back(), c.line);
  }
  EXPECT_TRUE(Sent(348).empty());

  // ValidateRoomInput writes back into both strings. An empty name becomes the own character's
  // name followed by の部屋, and a password is emptied when the flag is off, even one of valid
  // length.
  std::u16string name, password = u"secret";
  EXPECT_EQ(rooms->ValidateRoomInput(name, false, password), 0);
  EXPECT_EQ(name, u"旅人の部屋");
  EXPECT_EQ(password, u"") << "no password asked: none kept";
  name = u"x";
  // Four characters, the lower limit, still pass.
  password = u"abcd";
  EXPECT_EQ(rooms->ValidateRoomInput(name, true, password), 0);
}

TEST_F(ChatRoomManagerTest, RoomInfoBuildsTheRoomAndUpdatesFollowIt) {
  ASSERT_EQ(rooms->SendCreateRoom(u"", false, u""), 0);
  auto info = RoomInfo(0, kRoom, kOwnId, u"旅人の部屋", u"", {kOwnId, kMateId});
  ASSERT_TRUE(rooms->OnRoomInfo(info.data(), info.size()));
  // The pointer is kept over the later updates and read again, so the test relies on the manager
  // changing the same room object in place.
  const CChatRoom* room = rooms->GetRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_dwId, kRoom);
  EXPECT_EQ(room->m_Name, u"旅人の部屋");
  EXPECT_EQ(room->m_qwOwner, kOwnId);
  EXPECT_EQ(room->m_Members, (std::vector<uint64_t>{kOwnId, kMateId}));
  // The main window comes first, then the password window is closed with room 0, then the faces
  // are refreshed.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"main+", "pw-0", "members"}));
  EXPECT_EQ(rooms->GetActorRoom(kOwnId).m_dwId, kRoom);
  EXPECT_EQ(rooms->GetRoomTitle(kRoom), u"旅人の部屋") << "the sign over the own character";
  EXPECT_EQ(rooms->GetRoomTitle(kRoom + 1), u"") << "another room's name is not known";
  // The same bytes were accepted a moment ago. That answer used up the request, so a repeat is
  // turned away.
  EXPECT_FALSE(rooms->OnRoomInfo(info.data(), info.size())) << "no request waits";

  // 351: a member outside a 192..194 group is ignored; the group replaces the list.
  auto update = Head(351, 124);
  Put32(update, 16, kRoom);
  Put64(update, 24, kMateId);
  PutText(update, 32, u"新しい名前");
  PutText(update, 96, u"pass");
  // The ids 0xAA and 0xBB stand before mark 192 and after mark 194. Just the two between the marks
  // count, and the own character, missing there, drops out of the list.
  Member(update, 0xAA);
  Mark(update, 192);
  Member(update, kMateId);
  Member(update, kThirdId);
  Mark(update, 194);
  Member(update, 0xBB);
  End(update);
  view.calls.clear();
  rooms->OnRoomUpdate(update.data(), update.size());
  EXPECT_EQ(room->m_qwOwner, kMateId);
  EXPECT_EQ(room->m_Name, u"新しい名前");
  EXPECT_EQ(rooms->GetRoomTitle(kRoom), u"新しい名前");
  EXPECT_EQ(room->m_Password, u"pass");
  EXPECT_EQ(room->m_Members, (std::vector<uint64_t>{kMateId, kThirdId}));
  // An update refreshes the faces without showing the main window again.
  EXPECT_EQ(view.calls, std::vector<std::string>{"members"});

  // The fields are patched in the finished message. Its length does not change, so End is not
  // needed again. The owner would become the own character if the room number were not compared.
  Put32(update, 16, kRoom + 1);  // another room's update
  Put64(update, 24, kOwnId);
  rooms->OnRoomUpdate(update.data(), update.size());
  EXPECT_EQ(room->m_qwOwner, kMateId);
}

TEST_F(ChatRoomManagerTest, SettingsFacesAndLeavingGoOutAsTheirTablesLayThemOut) {
  Enter(u"abcd");
  rooms->ChangeSettings(kRoom, u"名前", true, u"ABCDEFGH");
  // Offset 28 carries the owner the room shall have. A change of settings repeats the own id
  // there, while PassAuthority puts the mate's. The password is cut to seven characters as in
  // message 348.
  auto want = Head(352, 116);
  Put32(want, 12, kRoom);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  Put64(want, 28, kOwnId);
  PutText(want, 36, u"名前");
  PutText(want, 100, u"ABCDEFG");
  auto sent = Got(352);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], want);
  EXPECT_FALSE(rooms->SendFaceExpression(2)) << "the settings answer waits";

  auto result = Head(353, 16);
  Put32(result, 12, 3);
  const size_t before = Lines().size();
  rooms->OnSettingsResult(result.data(), result.size());
  // The refusal gives two lines in this order: 7611, which comes with any result tested here, then
  // 7605 for result 3.
  EXPECT_EQ(LinesSince(before), (std::vector<std::u16string>{u"m11", u"m05"}));
  EXPECT_EQ(view.calls, std::vector<std::string>{"frame-"});

  rooms->PassAuthority(kRoom, kMateId);
  want = Head(352, 116);
  Put32(want, 12, kRoom);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  Put64(want, 28, kMateId);
  // The name and password are those from Enter, not the ones asked for above. The refused settings
  // never entered the room, so handing over the ownership cannot slip them in.
  PutText(want, 36, u"部屋");
  PutText(want, 100, u"abcd");
  sent = Got(352);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], want);
  Put32(result, 12, 0);
  rooms->OnSettingsResult(result.data(), result.size());
  EXPECT_EQ(Lines().back(), u"m11") << "353 always shows its line";

  // The count staying at 2 shows that nothing was sent for an id without an actor.
  rooms->PassAuthority(kRoom, 0x77);  // an actor nobody knows
  EXPECT_EQ(Sent(352).size(), 2u);

  ASSERT_TRUE(rooms->SendFaceExpression(2));
  // Here the floor comes before the character id, the reverse of 352 and 354. The fields fill 12 +
  // 4 + 4 + 8 + 4 = 32 bytes.
  want = Head(358, 32);
  Put32(want, 12, kRoom);
  Put32(want, 16, kOwnFloor);
  Put64(want, 20, kOwnId);
  Put32(want, 28, 2);
  sent = Got(358);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], want);

  view.calls.clear();
  // The room is dropped at once. No 355 is fed in here, yet GetRoom is null and the windows are
  // told to close right after the call.
  EXPECT_EQ(rooms->SendLeaveRoom(), 0u);
  want = Head(354, 28);
  Put32(want, 12, kRoom);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  sent = Got(354);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], want);
  EXPECT_EQ(rooms->GetRoom(), nullptr);
  EXPECT_EQ(rooms->GetActorRoom(kOwnId).m_dwId, 0u);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"main-", "frame-"}));
  EXPECT_EQ(rooms->SendLeaveRoom(), 1u) << "no room: nothing";
  EXPECT_FALSE(rooms->SendFaceExpression(1));
}

TEST_F(ChatRoomManagerTest, FacesLinesAndTheServersLeaveReachTheWindows) {
  Enter();
  // Message 359 has the same layout as the 358 the client sends, with the mate as the one who
  // makes the face.
  auto face = Head(359, 32);
  Put32(face, 12, kRoom);
  Put32(face, 16, kOwnFloor);
  Put64(face, 20, kMateId);
  Put32(face, 28, 1);
  EXPECT_TRUE(rooms->OnFaceExpression(face.data(), face.size()));
  Put32(face, 16, kOwnFloor + 1);  // another floor
  EXPECT_FALSE(rooms->OnFaceExpression(face.data(), face.size()));
  rooms->PutRoomLine(kMateId, u"こんにちは");
  // One face entry for two messages: the one from the other floor did not reach the windows.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"face 2 1", "line 2"}));
  EXPECT_EQ(view.lines, std::vector<std::u16string>{u"こんにちは"});

  auto left = Head(355, 16);
  // A result other than 0 means the leave failed, so the room has to stay. The same message with 0
  // then removes it.
  Put32(left, 12, 1);
  EXPECT_FALSE(rooms->OnRoomLeft(left.data(), left.size()));
  EXPECT_NE(rooms->GetRoom(), nullptr);
  Put32(left, 12, 0);
  EXPECT_TRUE(rooms->OnRoomLeft(left.data(), left.size()));
  EXPECT_EQ(rooms->GetRoom(), nullptr);
  view.calls.clear();
  rooms->PutRoomLine(kMateId, u"誰もいない");
  EXPECT_TRUE(view.calls.empty()) << "no room: the line has no window";
}

TEST_F(ChatRoomManagerTest, JoiningAnActorsRoomByItsKindAndReach) {
  // The kind of room decides the next step. A locked one opens the password window and sends
  // nothing yet, an open one is entered directly.
  rooms->SetActorRoom(kMateId, kRoom, CChatRoomManagerCl::kRoomPassword);
  rooms->JoinActorRoom(kMateId);
  EXPECT_EQ(view.calls, std::vector<std::string>{"pw+" + std::to_string(kRoom)});
  EXPECT_TRUE(Sent(348).empty());

  rooms->SetActorRoom(kMateId, kRoom, CChatRoomManagerCl::kRoomOpen);
  // The reach ends between 96 and 97: at 97 the client shows message 7608 and sends nothing, at 96
  // the request goes out.
  mate->m_Pos.x = 97.0f;  // out of reach
  rooms->JoinActorRoom(kMateId);
  EXPECT_EQ(Lines().back(), u"m08");
  EXPECT_TRUE(Sent(348).empty());

  mate->m_Pos.x = 96.0f;
  rooms->JoinActorRoom(kMateId);
  const auto sent = Got(348);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(U32At(sent[0], 12), kRoom);
  // The four bytes cover the first two characters of the password field.
  EXPECT_EQ(U32At(sent[0], 92), 0u) << "an open room: no password";
}

}  // namespace

namespace {

TEST_F(ChatRoomManagerTest, TheLoopbackServerLetsTheOwnCharacterIntoItsRoomAndOut) {
  // From here the answers come over the link instead of by direct calls, so the test must let the
  // link settle before it looks at the room.
  servers.m_Game.m_bAnswerRooms = true;
  ASSERT_EQ(rooms->SendCreateRoom(u"広場の部屋", false, u""), 0);
  Settle(20);
  const CChatRoom* room = rooms->GetRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_Name, u"広場の部屋");
  EXPECT_EQ(room->m_qwOwner, kOwnId);
  // The server's room already holds its walking character, who is listed after the own one.
  EXPECT_EQ(room->m_Members, (std::vector<uint64_t>{kOwnId, servers.m_Game.m_qwWalkerId}));
  EXPECT_EQ(rooms->SendLeaveRoom(), 0u);
  Settle(20);
  EXPECT_EQ(rooms->GetRoom(), nullptr);
}

// The player menu's join command on the walking character, whose open room
// the client knows: the server answers the action done, the client asks to
// enter and the server's room takes it in.
TEST_F(ChatRoomManagerTest, TheJoinActionOnTheWalkersOpenRoomTakesTheOwnCharacterIn) {
  servers.m_Game.m_bAnswerRooms = true;
  const uint64_t walker = servers.m_Game.m_qwWalkerId;
  chattest::AddActor(game, walker, servers.m_Game.m_WalkerName, false, 90.0f);
  // The client must know the room and its kind beforehand, since the join looks them up by the
  // character.
  rooms->SetActorRoom(walker, loopback::ChatRoomAnswers::kRoom, CChatRoomManagerCl::kRoomOpen);
  // The action's answer finds its actors through the game's own hooks.
  context->m_pPlayHooks = game->m_pPlayHooks;
  ASSERT_TRUE(NetSendPlayerAction(walker, 12, 0, 0));
  Settle(20);
  const auto entered = Got(348);
  ASSERT_EQ(entered.size(), 1u) << "the action's answer makes the client ask to enter";
  EXPECT_EQ(U32At(entered[0], 12), loopback::ChatRoomAnswers::kRoom);
  const CChatRoom* room = rooms->GetRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_Members, (std::vector<uint64_t>{kOwnId, walker}));
  EXPECT_EQ(rooms->GetActorRoom(kOwnId).m_dwId, loopback::ChatRoomAnswers::kRoom);
  // Looks just for the main window's opening, so other calls around it do not matter.
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "main+"), view.calls.end());
}

}  // namespace
