// The friend window on the own friend and refusal lists: its pages and
// count, the removals and additions it asks the server for, the answers it
// takes, the friends' states, the request question, and the follow bar;
// a friend request answered by the loopback game server.
#include "PartyFixture.h"

#include "../ui/CellFont.h"
#include "RecordingIconSet.h"
#include "../ui/UiTestWindows.h"

#include "CFriendListCl.h"
#include "CFriendManagerCl.h"
#include "CGWFollowFrame.h"
#include "CGWFriendFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"
#include "CPlayHooksCl.h"
#include "NetRequestSenders.h"
#include "SampleItemIcons.h"
#include "ScratchFolder.h"
#include "Sys_CNLzComp2.h"
#include "ZivA_Icd.h"

#include <Net_LeBytes.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ZivA_CNFontManager.h>

namespace {

using namespace partytest;

// Drives the friend window through its own entry points (clicks, menu commands, server answers and
// state messages) and checks rows, chat lines and the messages sent, picked out by type. Type 283
// carries list operations, 285 asks for friends' states and 286 brings them. A removal or addition
// only sends a request; the lists change when OnFriendOp or the play hooks take the server's
// answer. The follow bar has a fixture of its own. The loopback tests run the whole way from
// request to changed list, and the last test checks the two lamp pictures in the sample icon file.
constexpr uint64_t kDay = 864000000000ull;
// The item icon set's emote group starts here in these tests: the marks
// are its entries 15 (on line) and 12 (off line).
constexpr uint32_t kEmoteGroup = 300, kOnline = kEmoteGroup + 15, kOffline = kEmoteGroup + 12;

// Gives each message number a text that names it: 2508 has the digits 0 and 8 and becomes "f08
// %s", so a chat line of "f08 Carol" shows which message was printed and with which name. Only the
// numbers listed in the condition take a name; one that gains or loses its argument has to be
// changed there too.
std::vector<zorvtest::Sms2Message> FriendTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  for (uint32_t n = 2500; n <= 2523; ++n) {
    std::u16string text = u"f" + std::u16string(1, u'0' + n % 100 / 10) + std::u16string(1, u'0' + n % 10);
    if (n == 2503 || n == 2504 || n == 2505 || n == 2508 || n == 2509 || n == 2512 || n == 2513) text += u" %s";
    texts.push_back({n, text});
  }
  return texts;
}

class FriendWindowTest : public PartyFixture, public uitest::UiFixture {
 protected:
  FriendWindowTest() : PartyFixture(FriendTexts()) {}
  // The order matters: the game context comes first, then the UI manager's Init, then
  // InitPlayMain, and only then is the friend frame asked for. Both lists get 30 places, which is
  // where the "/30" of the count texts comes from.
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = game->m_pUIManager->GetFriendFrm();
    ASSERT_NE(frame, nullptr);
    lists = GetOwnFriendList();
    ASSERT_NE(lists, nullptr);
    lists->GetList(CFriendListCl::kFriends)->m_dwCapacity = 30;
    lists->GetList(CFriendListCl::kRefused)->m_dwCapacity = 30;
    // The question box measures its texts with the UI's font.
    uitest::UseCellFont(gi);
    icons = std::make_unique<IconSetScope>(nullptr, 1);
    // With the group starting at 300, the window's on-line mark is icon 315 and its off-line mark
    // 312, the values the row icons are compared with.
    icons->Set().m_groups["EMOTE"] = kEmoteGroup;
  }
  // Undoes SetUp from the windows outwards: the play windows are released while the UI still
  // stands, the UI ends before the game context goes, and the fonts are dropped last.
  void TearDown() override {
    icons.reset();
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
    uitest::DropFonts(gi);
  }
  // Writes straight into the friend list, with no message and no refresh of the window, so a test
  // that looks at rows must call FillList afterwards. Add takes no state, hence the Update behind
  // it.
  void AddFriend(uint64_t qwId, const std::u16string& name, uint32_t dwState) {
    CFriendListBaseCl* pList = lists->GetList(CFriendListCl::kFriends);
    pList->Add(qwId, name);
    pList->Update(qwId, name, dwState);
  }
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    for (int i = 0; i < frame->List().GetRowCount(); ++i) rows.push_back(frame->List().GetCellText(i, 0));
    return rows;
  }
  std::u16string Count() { return frame->CountText().Text(); }
  // Looks at the window's own visible bit only, so the answer for a button does not depend on
  // whether its parent is shown.
  static bool Shows(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  void Click(uint32_t dwId) { frame->OnCommand(GWBN_CLICKED, dwId, 0, 0, frame); }
  // The name field runs from byte 44 to 108, which is 64 bytes or 32 UTF-16 units. Reading stops
  // at the first zero unit or at the field's end, so a name that fills the field needs no
  // terminator. The message must have all 108 bytes.
  static std::u16string NameAt(const std::vector<uint8_t>& m) {
    std::u16string name;
    for (size_t at = 44; at < 108 && qvk::NGetLE16(&m[at]) != 0; at += 2) name += qvk::NGetLE16(&m[at]);
    return name;
  }

  CGWFriendFrame* frame = nullptr;
  CFriendListCl* lists = nullptr;
  std::unique_ptr<IconSetScope> icons;
};

TEST_F(FriendWindowTest, PagesListTheirEntriesWithCountAndOnlineIcons) {
  EXPECT_EQ(Count(), u"0/30");
  AddFriend(11, u"Alice", 1);
  AddFriend(12, u"Bob", 0);
  // Refused entries carry the id 0 and are told apart by name alone.
  lists->GetList(CFriendListCl::kRefused)->Add(0, u"Mallory");
  // The argument is the row to select after filling: 1 picks Bob here, and -1 leaves nothing
  // selected.
  frame->FillList(1);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Alice", u"Bob"}));
  EXPECT_EQ(frame->List().GetRowIcon(0), kOnline) << "on line";
  EXPECT_EQ(frame->List().GetRowIcon(1), kOffline) << "off line";
  EXPECT_EQ(frame->List().GetCurSel(), 1);
  EXPECT_EQ(Count(), u"2/30");
  EXPECT_TRUE(Shows(frame->WhisperButton()));
  EXPECT_FALSE(Shows(frame->NameEdit()));

  // Changing the page refills the rows and the count without a FillList, and swaps the buttons:
  // whispering belongs to the friends' page, the name box and the add button to the refusal page.
  frame->SelectPage(CFriendListCl::kRefused);
  EXPECT_EQ(frame->GetPage(), CFriendListCl::kRefused);
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Mallory"});
  EXPECT_EQ(Count(), u"1/30");
  EXPECT_TRUE(Shows(frame->AddButton()));
  EXPECT_TRUE(Shows(frame->NameEdit()));
  EXPECT_FALSE(Shows(frame->WhisperButton()));
}

// Takes both ways to a removal: the button on the friends' page, then the context menu's command
// on the refusal page. Both end in the same 108-byte message, with the operation at 24, the list
// at 28, the result at 32, the id at 36 and the name at 44.
TEST_F(FriendWindowTest, RemovingSendsTheFriendsIdOrTheRefusedName) {
  AddFriend(0x0102030405060708ull, u"Alice", 0);
  lists->GetList(CFriendListCl::kRefused)->Add(0, u"Mallory");
  frame->FillList(0);
  Click(CGWFriendFrame::kRemove);
  frame->SelectPage(CFriendListCl::kRefused);
  frame->List().SetCurSel(0);
  frame->OnCommand(6, CGWFriendFrame::kMenuRemove, 0, 0, nullptr);
  const auto sent = Sent(283);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& m : sent) {
    ASSERT_EQ(m.size(), 108u);
    EXPECT_EQ(U32At(m, 12), kOwnFloor);
    EXPECT_EQ(U64At(m, 16), kOwnId);
    EXPECT_EQ(U32At(m, 24), 2u) << "remove";
    EXPECT_EQ(U32At(m, 32), 0u);
  }
  // A friend goes out with id and name under list 0. The refused entry goes out under list 1 with
  // id 0, so its name is all that identifies it.
  EXPECT_EQ(U32At(sent[0], 28), 0u);
  EXPECT_EQ(U64At(sent[0], 36), 0x0102030405060708ull);
  EXPECT_EQ(NameAt(sent[0]), u"Alice");
  EXPECT_EQ(U32At(sent[1], 28), 1u);
  EXPECT_EQ(U64At(sent[1], 36), 0u);
  EXPECT_EQ(NameAt(sent[1]), u"Mallory");
  EXPECT_EQ(lists->Count(CFriendListCl::kFriends), 1u) << "the list waits for the server";
  // The selection is dropped once the request is out, although the row is still there. With
  // nothing selected RemoveSelected sends nothing, so the entry must be picked again before
  // another request can go out.
  EXPECT_EQ(frame->List().GetCurSel(), -1);
}

// Registering the other character from its player menu (command 20011)
// adds it to list 1 with its id and name; the bytes behind the head, as the
// friend-list operation lays them out.
TEST_F(FriendWindowTest, ARegistrationFromThePlayerMenuCarriesTheActorsId) {
  game->m_pUIManager->m_uMenuActorId = kMateId;
  game->m_pUIManager->ExecActorMenuCommand(20011);
  const auto sent = Sent(283);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 108u);
  // Bytes 1 and 2 hold the type, low byte first (0x011B is 283), and bytes 3 and 4 the length
  // (0x006C is 108).
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 1, sent[0].begin() + 5),
            (std::vector<uint8_t>{0x1B, 0x01, 0x6C, 0x00}))
      << "type 283, 108 bytes";
  std::vector<uint8_t> expected = {
      0x0D, 0x0C, 0x0B, 0x0A,                          // 12 the own floor
      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // 16 the own id
      0x01, 0x00, 0x00, 0x00,                          // 24 operation 1, add
      0x01, 0x00, 0x00, 0x00,                          // 28 list 1
      0x00, 0x00, 0x00, 0x00,                          // 32 no result from the client
      0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC0,  // 36 the registered character's id
      0xF8, 0x76, 0xD2, 0x68,                          // 44 its name, 相棒
  };
  // The bytes listed reach up to offset 48; the other 60 up to 108 are filled with zeros, so the
  // unused part of the name field must be zero as well.
  expected.resize(108 - 12, 0);
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 12, sent[0].end()), expected);
}

TEST_F(FriendWindowTest, NothingSelectedRemovesNothing) {
  AddFriend(11, u"Alice", 0);
  frame->FillList(-1);
  EXPECT_LT(frame->RemoveSelected(), 0);
  EXPECT_TRUE(Sent(283).empty());
}

// Each refused input has its own negative result: eleven letters are too many, an ideographic
// space is not allowed, and a name already among the friends or the refused is found whatever its
// case. Both kinds of duplicate print message 2503 with the name as it was typed; an empty box
// fails without a line.
TEST_F(FriendWindowTest, AddingARefusedNameIsCheckedFirst) {
  AddFriend(11, u"Alice", 0);
  lists->GetList(CFriendListCl::kRefused)->Add(0, u"Mallory");
  frame->SelectPage(CFriendListCl::kRefused);
  const struct {
    const char16_t* name;
    int result;
    const char16_t* line;
  } cases[] = {
      {u"ABCDEFGHIJK", -2, u"f01"}, {u"a\u3000b", -3, u"f02"}, {u"alice", -4, u"f03 alice"},
      {u"MALLORY", -5, u"f03 MALLORY"}, {u"", -253, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const size_t before = Lines().size();
    frame->NameEdit().SetEditText(c.name);
    EXPECT_EQ(frame->AddRefusedByName(), c.result);
    const auto lines = LinesSince(before);
    if (c.line == nullptr) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], c.line);
    }
  }
  EXPECT_TRUE(Sent(283).empty());
  frame->NameEdit().SetEditText(u"Eve");
  // On the refusal page the whisper button's id starts the addition of the typed name. The box is
  // emptied once the request has gone out.
  Click(CGWFriendFrame::kWhisper);
  const auto sent = Sent(283);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(U32At(sent[0], 24), 1u) << "add";
  EXPECT_EQ(U32At(sent[0], 28), 1u) << "refusal list";
  EXPECT_EQ(U64At(sent[0], 36), 0u);
  EXPECT_EQ(NameAt(sent[0]), u"Eve");
  EXPECT_EQ(std::u16string(frame->NameEdit().CGWTextEditBox::GetText()), u"");
}

TEST_F(FriendWindowTest, ConfirmedChangesReachListRowsAndChat) {
  // Hidden first, so that the visibility check after the answer proves that the addition itself
  // opened the window.
  frame->ShowWindow(GW_SW_HIDE);
  const size_t before = Lines().size();
  frame->OnFriendOp(1, CFriendListCl::kFriends, 21, u"Carol");
  EXPECT_TRUE(frame->IsWindowVisible(false)) << "an added entry shows the window";
  EXPECT_EQ(frame->GetPage(), CFriendListCl::kFriends);
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Carol"});
  EXPECT_EQ(frame->List().GetRowIcon(0), kOnline) << "added on line";
  // The repeated friend changes no count and prints no line; the list of lines at the end would
  // show a second "f08 Carol" otherwise. The next answer concerns the other list and turns the
  // window to that page.
  frame->OnFriendOp(1, CFriendListCl::kFriends, 21, u"Carol");
  frame->OnFriendOp(1, CFriendListCl::kRefused, 0, u"Mallory");
  EXPECT_EQ(frame->GetPage(), CFriendListCl::kRefused);
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Mallory"});
  EXPECT_EQ(Count(), u"1/30");
  frame->OnFriendOp(2, CFriendListCl::kRefused, 0, u"Mallory");
  EXPECT_TRUE(Rows().empty());
  frame->OnFriendOp(2, CFriendListCl::kFriends, 21, u"Carol");
  EXPECT_EQ(lists->Count(CFriendListCl::kFriends), 0u);
  EXPECT_EQ(lists->Count(CFriendListCl::kRefused), 0u);
  // Each list has its own texts: 2508 and 2509 for an entry added to the friends and to the
  // refused, 2504 and 2505 for one removed from them.
  EXPECT_EQ(LinesSince(before),
            (std::vector<std::u16string>{u"f08 Carol", u"f09 Mallory", u"f05 Mallory", u"f04 Carol"}))
      << "a second add of the same friend says nothing";
}

TEST_F(FriendWindowTest, AFullListTakesNoMoreEntries) {
  // With room for one, the second name is dropped silently: the count stays at 1 and no line
  // claims that it was added.
  lists->GetList(CFriendListCl::kRefused)->m_dwCapacity = 1;
  frame->OnFriendOp(1, CFriendListCl::kRefused, 0, u"Mallory");
  const size_t before = Lines().size();
  frame->OnFriendOp(1, CFriendListCl::kRefused, 0, u"Eve");
  EXPECT_EQ(lists->Count(CFriendListCl::kRefused), 1u);
  EXPECT_TRUE(LinesSince(before).empty());
}

TEST_F(FriendWindowTest, StatesOfTheOwnCharacterSetOnlineIcons) {
  AddFriend(11, u"Alice", 0);
  AddFriend(12, u"Bob", 1);
  frame->FillList(-1);
  // Builds a state message for the given owner: a head of 40 bytes with the owner at 20 and the
  // number of entries at 36, then entries of 168 bytes at 40 and 208. Within an entry the state is
  // at 8, the id at 32 and the name at 40.
  const auto state = [](uint64_t qwOwner) {
    ServerMessage m(286, 40 + 2 * 168);
    m.U64(20, qwOwner).U32(36, 2);
    m.U32(40 + 8, 1).U64(40 + 32, 11).Text(40 + 40, u"Alice");
    m.U32(208 + 8, 0x10).U64(208 + 32, 12).Text(208 + 40, u"Bob");
    return m;
  };
  const auto other = state(kMateId);
  frame->OnFriendState(other.Data(), other.Size());
  EXPECT_EQ(frame->List().GetRowIcon(0), kOffline) << "another character's states are ignored";
  const auto mine = state(kOwnId);
  // One byte short, while the head still announces two entries. Alice's entry ends at 208 and is
  // taken, so her state goes from 0 to 1; Bob's would need all 376 bytes, so he keeps his 1.
  frame->OnFriendState(mine.Data(), mine.Size() - 1);
  EXPECT_EQ(lists->GetList(0)->At(0)->m_dwState, 1u) << "the whole first entry is there";
  EXPECT_EQ(lists->GetList(0)->At(1)->m_dwState, 1u) << "the cut second entry is skipped";
  // Now Bob's 0x10 arrives. Only bit 0 is kept, so his stored state becomes 0 and his row gets the
  // off-line mark.
  frame->OnFriendState(mine.Data(), mine.Size());
  EXPECT_EQ(frame->List().GetRowIcon(0), kOnline);
  EXPECT_EQ(frame->List().GetRowIcon(1), kOffline) << "only bit 0 means on line";
  EXPECT_EQ(lists->GetList(0)->At(1)->m_dwState, 0u);
}

// The play hooks keep the time of the last state request in the own data.
class MemoHooks : public zorvtest::TestPlayHooks {
 public:
  // Hands the time to the real hooks, which put it into the own data; the pause between two state
  // requests is measured from there.
  void SetLastMemoTime(const FILETIME& time) override { m_Play.SetLastMemoTime(time); }
  CPlayHooksCl m_Play;
};

TEST_F(FriendWindowTest, OpeningAsksForStatesAtMostEveryFiveMinutes) {
  MemoHooks memo;
  memo.m_Own = hooks.m_Own;
  context->m_pPlayHooks = &memo;
  AddFriend(0x0A0B0C0D01020304ull, u"Alice", 0);
  frame->ShowWindow(GW_SW_HIDE);
  frame->ShowWindow(GW_SW_NORMAL);
  auto sent = Sent(285);
  ASSERT_EQ(sent.size(), 1u);
  // A head of 40 bytes plus 72 for the one friend: the id at 40 and the name from 48.
  ASSERT_EQ(sent[0].size(), 40u + 72u);
  EXPECT_EQ(U32At(sent[0], 36), 1u);
  EXPECT_EQ(U64At(sent[0], 40), 0x0A0B0C0D01020304ull);
  EXPECT_EQ(qvk::NGetLE16(&sent[0][48]), u'A');
  frame->ShowWindow(GW_SW_HIDE);
  // File time counts units of 100 nanoseconds, so a second is 10000000 of them. At 299 seconds
  // neither reopening nor drawing sends a request; at exactly 300 a draw alone is enough.
  layer::SetTestSystemTime(questiontest::kFileTime + 299 * 10000000ull);
  frame->ShowWindow(GW_SW_NORMAL);
  frame->OnDraw(nullptr, 0);
  EXPECT_EQ(Sent(285).size(), 1u) << "within 300 seconds";
  layer::SetTestSystemTime(questiontest::kFileTime + 300 * 10000000ull);
  frame->OnDraw(nullptr, 0);
  EXPECT_EQ(Sent(285).size(), 2u) << "while it stays open";
  layer::SetTestSystemTime(questiontest::kFileTime + kDay);
  frame->ShowWindow(GW_SW_HIDE);
  frame->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(Sent(285).size(), 3u);
}

// The buttons 1000, 1001 and 1002 answer 2, 1 and 0. All three are offered only for a request of
// kind 0 from someone not yet a friend; kind 1, or a sender already in the friend list, leaves
// two.
TEST_F(FriendWindowTest, RequestQuestionsAnswerByMode) {
  CFriendManagerCl& friends = *game->m_pFriends;
  AddFriend(kThirdId, u"三人目", 0);
  const struct {
    uint64_t id;
    uint32_t kind;
    uint32_t button;
    int buttons;
    uint32_t answer;
  } cases[] = {
      {kMateId, 0, 1000, 3, 2}, {kMateId, 0, 1001, 3, 1}, {kMateId, 0, 1002, 3, 0},
      {kMateId, 1, 1001, 2, 1}, {kThirdId, 0, 1002, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button + c.kind * 10);
    // The request must be in the manager before its question is shown, because the answer is also
    // expected to take it out again.
    friends.AddRequest(c.id, u"相棒", c.kind);
    friends.OnFrame();
    friends.ShowRequest(c.id, u"相棒", c.kind);
    CGWModelessMsgBox* pBox = frame->Question();
    ASSERT_NE(pBox, nullptr);
    int nButtons = 0;
    while (nButtons < 4 && pBox->GetButton(nButtons) != nullptr && pBox->GetButton(nButtons)->IsCreated()) ++nButtons;
    EXPECT_EQ(nButtons, c.buttons);
    frame->OnCommand(GWN_MSGBOX_ANSWER, CGWFriendFrame::kQuestionBox, c.button, 0, pBox);
    EXPECT_EQ(frame->Question(), nullptr);
    // The recorded messages pile up over the cases, so the last one belongs to this answer.
    // Operation 5 carries the asker's id at 36 and the answer in the result field at 32.
    const auto sent = Sent(283);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(U32At(sent.back(), 24), 5u);
    EXPECT_EQ(U64At(sent.back(), 36), c.id);
    EXPECT_EQ(U32At(sent.back(), 32), c.answer);
    EXPECT_EQ(friends.Count(), 0u);
  }
}

TEST_F(FriendWindowTest, AWithdrawnRequestClosesItsQuestion) {
  CPlayHooksCl playHooks;
  CFriendManagerCl& friends = *game->m_pFriends;
  ASSERT_TRUE(playHooks.HasFriendWindow());
  playHooks.FriendListEntry(3, kMateId, u"相棒");
  // The same character asking twice is held as one request.
  playHooks.FriendListEntry(3, kMateId, u"相棒");
  EXPECT_EQ(friends.Count(), 1u);
  friends.OnFrame();
  friends.ShowRequest(kMateId, u"相棒", 0);
  ASSERT_NE(frame->Question(), nullptr);
  // The withdrawal comes with an empty name, so the request is found by its id. It closes the open
  // question and leaves the manager without a current request.
  playHooks.FriendListEntry(7, kMateId, u"");
  EXPECT_EQ(frame->Question(), nullptr);
  EXPECT_EQ(friends.Count(), 0u);
  EXPECT_EQ(friends.GetCurrent(), nullptr);
  // The hook for a confirmed entry changes the lists just as the window's own OnFriendOp does;
  // true stands for an addition.
  playHooks.FriendWindowEntry(true, CFriendListCl::kRefused, 0, u"Mallory");
  EXPECT_EQ(lists->Count(CFriendListCl::kRefused), 1u);
}

class FollowFrameTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    // The bar is fetched by its window id, and the cast gives null for a missing window or one of
    // another type, which the next check catches.
    follow = dynamic_cast<CGWFollowFrame*>(game->m_pUIManager->GetPlayWindow(kWndFollow));
    ASSERT_NE(follow, nullptr);
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }
  CGWFollowFrame* follow = nullptr;
};

// The same click is tried in both states. Without a follow it only hides the bar; with the follow
// state at 1 it also sends one message 235 of 36 bytes, with the own floor at 12, the own id at
// 16, a zero id at 24 and a 1 in byte 32.
TEST_F(FollowFrameTest, TheButtonEndsAFollowAndHidesTheBar) {
  game->m_pUIManager->ShowFollowFrm(true);
  ASSERT_TRUE(follow->IsWindowVisible(false));
  EXPECT_EQ(follow->EndButton().Text(), u"追従解除");
  follow->OnCommand(GWBN_CLICKED, CGWFollowFrame::kEndButton, 0, 0, &follow->EndButton());
  EXPECT_FALSE(follow->IsWindowVisible(false));
  EXPECT_TRUE(Sent(235).empty()) << "not following";
  own->m_nFollowState = 1;
  game->m_pUIManager->ShowFollowFrm(true);
  follow->OnCommand(GWBN_CLICKED, CGWFollowFrame::kEndButton, 0, 0, &follow->EndButton());
  const auto sent = Sent(235);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 36u);
  EXPECT_EQ(U32At(sent[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
  EXPECT_EQ(U64At(sent[0], 24), 0u);
  EXPECT_EQ(sent[0][32], 1u);
  EXPECT_FALSE(follow->IsWindowVisible(false));
}

// Against the loopback game server: the player action of friend
// registration on the other character is done (201), the friend request
// (283, operation 3) follows it, and the other character's acceptance puts
// it on line into the friend list and the window; a name the window adds to
// the refusal list is confirmed into that list.
class FriendLoopbackTest : public FriendWindowTest {
 protected:
  void SetUp() override {
    FriendWindowTest::SetUp();
    MateAnswers();
  }
};

TEST_F(FriendLoopbackTest, TheOtherCharacterAcceptsAFriendRequestAndShowsOnLine) {
  constexpr uint32_t kFriendRegistration = 8;
  ASSERT_TRUE(NetSendPlayerAction(kMateId, kFriendRegistration, 0, 0));
  // A reference to the live list, so the condition polled below sees the entry as soon as the
  // server's answer has been handled.
  const CFriendListBaseCl& friends = *lists->GetList(CFriendListCl::kFriends);
  ASSERT_TRUE(Until([&] { return friends.IndexById(kMateId) >= 0; }, 400)) << "the friend never came";
  const CFriendListOneCl* entry = friends.At(friends.IndexById(kMateId));
  EXPECT_EQ(entry->m_Name, u"相棒");
  EXPECT_EQ(entry->m_dwState, 1u) << "on line";
  // One request must be enough: a repeated 283 would fail here even though the friend did arrive.
  const std::vector<std::vector<uint8_t>> requests = GameMessages(283);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&requests[0][24]), 3u) << "a friend request";
  EXPECT_EQ(qvk::NGetLE64(&requests[0][36]), kMateId);
  EXPECT_TRUE(Shows(*frame)) << "the window shows the new friend";
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"相棒"});
}

TEST_F(FriendLoopbackTest, ANameAddedToTheRefusalListIsConfirmed) {
  ASSERT_TRUE(NetSendFriendAdd(CFriendListCl::kRefused, u"Mallory"));
  const CFriendListBaseCl& refused = *lists->GetList(CFriendListCl::kRefused);
  ASSERT_TRUE(Until([&] { return refused.IndexByName(u"Mallory") >= 0; }, 400));
  // The confirmation must not touch the other list.
  EXPECT_EQ(lists->GetList(CFriendListCl::kFriends)->Count(), 0u);
}

// The sample's marks, read back from its icon file where the friend window
// finds them: the emote group's entry 15 a green lamp, entry 12 a grey one,
// each a round picture on a clear ground.
TEST(FriendMarks, TheSampleIconFileHoldsAGreenAndAGreyLamp) {
  ScratchFolder folder;
  zorvtest::WriteSampleItemIcons(folder, "data");
  std::ifstream in("data/resource/icon_item.icd", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Whole words keep the data aligned for the header read through a cast. The division rounds down
  // and two words are added, so 10 bytes get 4 words: the odd bytes fit and zeros follow the data.
  std::vector<uint32_t> file(bytes.size() / 4 + 2, 0);
  std::memcpy(file.data(), bytes.data(), bytes.size());
  // Works on the buffer in place and has to succeed before the header or a group is read from it.
  ASSERT_NE(qvk::PrepareIcd(file.data(), bytes.size()), 0);
  const size_t side = reinterpret_cast<const qvk::t_IcdHeader*>(file.data())->m_dwIconSize;
  const qvk::t_IcdGroup* group = qvk::FindGroup(file.data(), "EMOTE");
  ASSERT_NE(group, nullptr);
  qvk::CNLzComp2 codec;
  // Opaque pixels: {green-led, grey} counts.
  const auto look = [&](int entry) {
    // Lives as long as one call, so the pixels are counted before the lambda returns and no
    // pointer to them leaves it.
    std::vector<uint8_t> buffer;
    const uint8_t* pixels = qvk::DecodeIcdIcon(file.data(), int(group->m_dwFirstIcon) + entry, codec, buffer);
    std::pair<size_t, size_t> counts{0, 0};
    if (pixels == nullptr) return counts;
    EXPECT_EQ(qvk::NGetLE16(pixels), 0) << "the corner is clear";
    for (size_t i = 0; i < side * side; ++i) {
      const uint16_t p = qvk::NGetLE16(pixels + 2 * i);
      // A pixel has bit 15 for opaque and five bits each for red, green and blue. 0x83E0 gives 0,
      // 31, 0 and counts as green; 0xC210 gives 16, 16, 16 and counts as grey. No pixel can be
      // both, since green must lead by more than 8 and grey allows a difference of 2.
      const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      if ((p & 0x8000) == 0) continue;
      counts.first += g > r + 8 && g > b + 8;
      counts.second += std::abs(r - g) <= 2 && std::abs(g - b) <= 2 && g >= 8;
    }
    return counts;
  };
  const auto online = look(15), offline = look(12);
  // More than a quarter of the whole square must have the colour, so a few stray pixels do not
  // pass for a lamp. A picture that could not be decoded counts 0 and fails here.
  EXPECT_GT(online.first, side * side / 4) << "on line: a green lamp";
  EXPECT_GT(offline.second, side * side / 4) << "off line: a grey lamp";
  EXPECT_EQ(offline.first, 0u) << "nothing green off line";
}

}  // namespace
