// The tables of the login screens: each engine-login status and game-login
// code to its message and failure class, the world states and loads to their
// texts, the input rules of the login window, the status address text and
// the tutorial flags of the select request.
#include "LoginFixture.h"

#include "CGWndTtlLoginWnd.h"
#include "CGWndTtlWorldSelWnd.h"
#include "CServerStatusQuery.h"
#include "CTaskLoginConnect.h"
#include "CTaskLoginMsConnect.h"
#include "CTaskSelectCharaReq.h"
#include "MasterRequest.h"
#include "TitleScreenSteps.h"

namespace logintest {
namespace {

// Checks StatusMessage's two results together: the message number it returns and the failure class
// it writes through the pointer. The last four rows, -61, -37, 0 and -2, all share 3315 with
// kNone, while close neighbours such as -60 and -38 have messages of their own.
TEST(LoginTables, EngineLoginStatusesPickTheirMessageAndClass) {
  using C = CTaskLoginConnect::EFailClass;
  const struct {
    int status;
    uint32_t msg;
    C cls;
  } cases[] = {{-60, 3314, C::kNone},  {-59, 3313, C::kCount}, {-56, 3310, C::kLock}, {-54, 3308, C::kLock},
               {-53, 3307, C::kCount}, {-43, 3322, C::kNone},  {-40, 3319, C::kNone}, {-38, 3319, C::kNone},
               {-31, 3318, C::kCount}, {-30, 3305, C::kCount}, {-27, 3303, C::kNone}, {-24, 3300, C::kNone},
               {-17, 3302, C::kCount}, {-1, 3301, C::kNone},   {-61, 3315, C::kNone}, {-37, 3315, C::kNone},
               {0, 3315, C::kNone},    {-2, 3315, C::kNone}};
  for (const auto& c : cases) {
    // Starts at a class the kNone and kLock rows do not expect, so a call that left it unwritten
    // would fail there. The kCount rows cannot show that.
    C cls = C::kCount;
    EXPECT_EQ(c.msg, CTaskLoginConnect::StatusMessage(c.status, &cls)) << c.status;
    EXPECT_EQ(c.cls, cls) << c.status;
  }
}

TEST(LoginTables, GameLoginRefusalsPickTheirMessageAndClass) {
  using C = CTaskLoginMsConnect::EFailClass;
  const struct {
    int16_t code;
    uint32_t msg;  // 0: the formatted message 3505
    C cls;
  } cases[] = {{-99, 3500, C::kOther},   {-98, 3501, C::kOther},   {-85, 3502, C::kAccount},
               {-84, 3503, C::kAccount}, {-83, 3504, C::kAccount}, {-82, 3512, C::kRetry},
               {-81, 0, C::kOther},      {-80, 3513, C::kRetry},   {-5, 0, C::kOther}};
  for (const auto& c : cases) {
    // The same guard as in the engine table: only the kRetry rows, -82 and -80, would pass if the
    // class were left unwritten.
    C cls = C::kRetry;
    EXPECT_EQ(c.msg, CTaskLoginMsConnect::RefusalMessage(c.code, &cls)) << c.code;
    EXPECT_EQ(c.cls, cls) << c.code;
  }
}

// A nonzero first argument decides alone: (1, 1, 1) gives 2, with nothing added for the others.
// With it zero, the second gives 4 and the third adds 8, so (0, 1, 1) gives 12.
TEST(LoginTables, TutorialFlagsOfTheSelectRequest) {
  EXPECT_EQ(2u, CTaskSelectCharaReq::TutorialFlags(1, 1, 1));
  EXPECT_EQ(12u, CTaskSelectCharaReq::TutorialFlags(0, 1, 1));
  EXPECT_EQ(4u, CTaskSelectCharaReq::TutorialFlags(0, 1, 0));
  EXPECT_EQ(0u, CTaskSelectCharaReq::TutorialFlags(0, 0, 0));
}

TEST(LoginTables, StatusAddressTexts) {
  const struct {
    const char* text;
    const char* host;
    uint32_t udp, tcp;
  } cases[] = {{"status.example:11098,11099", "status.example", 11098, 11099},
               {"127.0.0.1:5", "127.0.0.1", 5, 0},
               {"", "", 0, 0}};
  for (const auto& c : cases) {
    const t_StatusAddress a = ParseStatusAddress(c.text);
    EXPECT_EQ(c.host, a.m_Host) << c.text;
    EXPECT_EQ(c.udp, a.m_dwUdpPort) << c.text;
    EXPECT_EQ(c.tcp, a.m_dwTcpPort) << c.text;
  }
}

TEST(LoginTables, NoticesBreakAtBrAndBackslashN) {
  // The C++ literal's double backslash is one backslash followed by the letter n, so two typed
  // characters, not a line feed, must turn into one.
  EXPECT_EQ(u"a\nb\nc", NoticeToWString("a<BR>b\\nc"));
}

// The window tables need the static data and the UI system of the fixture.
using LoginWindowTables = LoginFixture;

// The load limits belong to the lower band: 3000, 5000 and 7000 keep its text and one more moves
// to the next. Load alone never makes a row unusable here, even at 7001.
TEST_F(LoginWindowTables, WorldStatesAndLoadsGiveTheirTexts) {
  const struct {
    uint8_t flags;
    uint32_t load;
    const char16_t* text;
    bool usable;
  } cases[] = {{0, 3000, u"快適", true}, {0, 3001, u"普通", true},    {0, 5000, u"普通", true},
               {0, 5001, u"混雑", true}, {0, 7000, u"混雑", true},    {0, 7001, u"満員間近", true},
               {0x1, 0, u"", false},     {0x10, 0, u"停止中", false}, {0x20, 0, u"満員", false}};
  for (const auto& c : cases) {
    t_RqServerWork world{};
    // The flag rows keep load 0, which by itself gives the first row's text, so their result shows
    // that the flags outrank the load.
    world.m_abyFlags[0] = c.flags;
    world.m_dwValue48 = c.load;
    EXPECT_EQ(std::u16string(c.text), CGWndTtlWorldSelWnd::StateText(world)) << c.load;
    EXPECT_EQ(c.usable, CGWndTtlWorldSelWnd::IsUsable(world)) << int(c.flags);
  }
}

TEST_F(LoginWindowTables, TheLoginWindowChecksTheAccountAndPassword) {
  auto* frame = new CGWndTtlLoginFrame;
  ASSERT_TRUE(CreateTitleFrame(frame, CGWndTtlLoginFrame::kCtrlId));
  ShowTitleFrame(CGWndTtlLoginFrame::kCtrlId);
  CGWndTtlLoginWnd& wnd = frame->GetLoginWnd();
  // The third argument is the suffix an account may not contain: it is why "me@zorv" is refused
  // below.
  wnd.SetLoginData(nullptr, nullptr, "@zorv", false);
  // 63 characters is the longest account accepted and 64 the first refused. Each refused row
  // breaks one rule only, so its box can be traced to that rule.
  const std::u16string long64(64, u'a');
  const std::u16string long63(63, u'a');
  const struct {
    std::u16string account, password;
    const char16_t* box;  // null: the check passes
  } cases[] = {{u"abc", u"pw", nullptr},
               {long63, u"pw", nullptr},
               {long64, u"pw", u"IDが長すぎます。"},
               {u"", u"pw", u"IDを入れてください。"},
               {u"Abc", u"pw", u"IDに大文字や全角文字は使えません。"},
               {u"aあ", u"pw", u"IDに大文字や全角文字は使えません。"},
               {u"a b", u"pw", u"ＩＤに半角スペースは使えません。"},
               {u"me@zorv", u"pw", u"IDに @zorv は含められません。"},
               {u"abc", u"", u"パスワードを入れてください。"}};
  for (const auto& c : cases) {
    wnd.GetAccountEdit().SetEditText(c.account.c_str());
    wnd.GetPasswordEdit().SetEditText(c.password.c_str());
    EXPECT_EQ(c.box == nullptr, wnd.CheckInput()) << qvk::NToUtf8String(c.account.c_str());
    CGWBase* box = wnd.FindChildByCtrlID(0);
    // Null when there is no child with id 0 or it is no message box; the comparison below then
    // takes the shown text as empty, which is what a passing row expects.
    auto* shown = dynamic_cast<CGWModelessMsgBox*>(box);
    EXPECT_EQ(c.box != nullptr ? std::u16string(c.box) : u"",
              shown != nullptr ? shown->GetMessageText() : u"")
        << qvk::NToUtf8String(c.account.c_str());
    // Each row must start without a box, or the search by id 0 could find the one left by the row
    // before.
    if (shown != nullptr) shown->DestroyWindow();
  }
  // The frame made with new is taken down by its id, not deleted here; wnd refers into it and must
  // not be used afterwards.
  DestroyTitleFrame(CGWndTtlLoginFrame::kCtrlId);
}

}  // namespace
}  // namespace logintest
