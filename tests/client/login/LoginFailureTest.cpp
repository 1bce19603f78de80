// The failure roads of the login mode against the loopback servers: the
// login lock (above ten failures, for 30 minutes), connection failures and
// their texts, a game login answered for someone else, the game login's
// refusal classes and where their error screens lead, and the engine
// login's server notices.
#include "LoginFixture.h"

#include "CGWModelessMsgBox.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CTaskModeDataServerSelect.h"
#include "CTaskMsBind.h"
#include "AssertRecorder.h"
#include "MsgText.h"

#include <layer/clock.h>

#include <Sys_CNAllPurposeDataMap.h>

namespace logintest {
namespace {

constexpr uint32_t kLockMs = 30 * 60 * 1000;

class LoginFailureTest : public LoginFixture {
 protected:
  // Every message box below a window, deepest last.
  static void CollectBoxes(CGWBase* window, std::vector<CGWModelessMsgBox*>& boxes) {
    if (auto* box = dynamic_cast<CGWModelessMsgBox*>(window)) boxes.push_back(box);
    for (CGWBase* child : window->GetChildren()) CollectBoxes(child, boxes);
  }
  // The texts of the visible message boxes over the login screen.
  std::vector<std::u16string> LoginBoxTexts() {
    std::vector<CGWModelessMsgBox*> boxes;
    if (CGWBase* frame = Frame(kLoginFrame)) CollectBoxes(frame, boxes);
    std::vector<std::u16string> texts;
    for (CGWModelessMsgBox* box : boxes)
      if ((box->GetStyle() & GWS_VISIBLE) != 0) texts.push_back(box->GetMessageText());
    return texts;
  }
  std::u16string ErrorCaption() {
    CGWBase* frame = Frame(kErrorFrame);
    CGWBase* box = frame != nullptr ? frame->FindChildByCtrlID(CGWndTtlErrorDispFrame::kBoxId) : nullptr;
    if (box == nullptr) return u"";
    char16_t text[128] = {};
    box->GetWindowText(text, 128);
    return text;
  }
  uint32_t ErrorRequest() {
    auto* frame = static_cast<CGWndTtlErrorDispFrame*>(Frame(kErrorFrame));
    return frame != nullptr ? frame->GetRequestNumber() : 0;
  }
  bool AwaitError() {
    return Until([&] { return IsShown(kErrorFrame) && !ErrorText().empty(); });
  }
  CTaskModeDataServerSelect* ModeData() {
    qvk::CNAllPurposeDataMap& map = *context->m_pDataMap;
    auto ref = map.Take(CTaskModeDataServerSelect::kDataId);
    auto* data = static_cast<CTaskModeDataServerSelect*>(ref.Get());
    map.Register(CTaskModeDataServerSelect::kDataId, ref);
    return data;
  }
  // The login screen's OK with the given password, the account typed as before.
  void LoginAgain(const char16_t* password) {
    auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(kLoginFrame))->GetLoginWnd();
    login.GetAccountEdit().SetEditText(u"player");
    login.GetPasswordEdit().SetEditText(password);
    ClickOn(kLoginFrame, CGWndTtlLoginWnd::kOkButton);
  }
  // The world list's one world chosen: the login screen, ready.
  void ChooseTheWorld() {
    AwaitWorlds(1);
    ClickOn(kWorldFrame, CGWndTtlWorldSelWnd::kOkButton);
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kLoginFrame); }, 400));
  }
  void OpenLoginScreen() {
    EnterWorldSelect();
    ChooseTheWorld();
  }
  void BackToLoginScreen() {
    CloseErrorBox();
    ASSERT_TRUE(Until([&] { return Frame(kErrorFrame) == nullptr && IsShown(kLoginFrame); }, 400));
  }
  size_t EngineLogins() const {
    size_t n = 0;
    for (const loopback::t_ClientMessage& m : servers.m_Master.m_Log) n += m.m_ushType == 32 ? 1 : 0;
    return n;
  }
};

TEST_F(LoginFailureTest, TheTenthFailureDoesNotLockTheEleventhDoesForThirtyMinutes) {
  state->SetLoginFailureCount(9);
  EnterWorldSelect();
  PickWorldAndLogin(u"player", u"wrong");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(10, state->GetLoginFailureCount());
  EXPECT_EQ(u"ログインできません: IDかパスワードが違います。", ErrorText()) << "ten failures: no lock yet";
  BackToLoginScreen();
  // The tenth failure still lets the login go out; it fails once more.
  const size_t before = EngineLogins();
  LoginAgain(u"wrong");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(before + 1, EngineLogins());
  EXPECT_EQ(11, state->GetLoginFailureCount());
  EXPECT_EQ(u"ログインを止めました: IDかパスワードが違います。", ErrorText());
  const uint32_t lockedAt = state->GetLoginFailureTime();
  EXPECT_EQ(timeGetTime(), lockedAt) << "the lock's time is the failure's";
  BackToLoginScreen();

  // Locked: OK shows box 3200 and sends nothing, up to the last millisecond of the 30 minutes.
  for (uint32_t later : {0u, kLockMs - 1000}) {
    layer::SetTestClock(lockedAt + later);
    LoginAgain(u"zorv");
    Steps(3);
    EXPECT_EQ(std::vector<std::u16string>{u"ログインは30分間できません。"}, LoginBoxTexts()) << later;
    EXPECT_EQ(before + 1, EngineLogins()) << later;
    EXPECT_EQ(kModeServerSelect, Mode());
    auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(kLoginFrame))->GetLoginWnd();
    std::vector<CGWModelessMsgBox*> boxes;
    CollectBoxes(&login, boxes);
    ASSERT_FALSE(boxes.empty());
    RECT rc;
    boxes.back()->GetButton(0)->GetWindowRect(&rc);
    Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(Until([&] { return LoginBoxTexts().empty(); }, 50));
  }
  // Thirty minutes on, the lock ends: the count is cleared and the login goes through.
  layer::SetTestClock(lockedAt + kLockMs);
  LoginAgain(u"zorv");
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
  EXPECT_EQ(0, state->GetLoginFailureCount());
}

TEST_F(LoginFailureTest, ConnectionResultsPickTheirMessage) {
  const struct {
    int result;
    uint32_t msg;
  } cases[] = {{-5, 3250}, {-4, 3251}, {-3, 3252}, {-2, 3253}, {-1, 3254}, {0, 3254}, {-6, 3254}, {3, 3254}};
  for (const auto& c : cases) EXPECT_EQ(c.msg, CTaskMsBind::ConnectErrorMessage(c.result)) << c.result;
}

TEST_F(LoginFailureTest, AnUnresolvableHostEndsOnTheWorldListsErrorWithCodeZero) {
  OpenLoginScreen();
  if (HasFatalFailure()) return;
  ModeData()->m_Host.SetString("no-such-host.invalid");
  LoginAgain(u"zorv");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(u"サーバーに接続できません: 接続できません(0)。", ErrorText());
  EXPECT_EQ(u"Error", ErrorCaption()) << "an empty caption";
  EXPECT_EQ(19u, ErrorRequest()) << "kind 1: back to the world list";
  EXPECT_EQ(0u, EngineLogins());
  EXPECT_EQ(std::string::npos, log->Text().find("Connect Start MainServer")) << "nothing was started";
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return Frame(kErrorFrame) == nullptr && IsShown(kWorldFrame); }, 400));
  EXPECT_EQ(CTtlState::kWorldSelect, state->GetState());
}

// Nobody listens at the address: the connect fails at once (socket result 0,
// connect status -1, start status -5) and the world list's error says so.
// Ending the link that never started reports the link's own state check.
TEST_F(LoginFailureTest, ARefusedConnectionEndsOnTheWorldListsErrorWithCodeMinusFive) {
  OpenLoginScreen();
  if (HasFatalFailure()) return;
  testsupport::ExpectAssert(
      "m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_OK || m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_NON || "
      "m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_FAKEOK");
  ModeData()->m_Host.SetString("127.0.0.3");
  LoginAgain(u"zorv");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(u"サーバーに接続できません: 接続できません(-5)。", ErrorText());
  EXPECT_EQ(19u, ErrorRequest()) << "kind 1: back to the world list";
  EXPECT_EQ(0u, EngineLogins());
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return Frame(kErrorFrame) == nullptr && IsShown(kWorldFrame); }, 400));
}

TEST_F(LoginFailureTest, AGameLoginAnsweredForSomeoneElseFails) {
  const struct {
    const char* account;
    bool otherUser;
  } cases[] = {{"someone@zorv", false}, {"", true}};
  OpenLoginScreen();
  if (HasFatalFailure()) return;
  int failures = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    servers.m_Master.m_GameLoginAccountId = c.account;
    servers.m_Master.m_bGameLoginOtherUser = c.otherUser;
    LoginAgain(u"zorv");
    ASSERT_TRUE(AwaitError());
    EXPECT_EQ(u"ログインできません: ", ErrorText()) << "no text of its own";
    EXPECT_EQ(20u, ErrorRequest()) << "kind 2: back to the login screen";
    EXPECT_EQ(++failures, state->GetLoginFailureCount());
    EXPECT_EQ(kModeServerSelect, Mode());
    BackToLoginScreen();
  }
  // (reading the log ends its capture)
  const std::string text = log->Text();
  size_t lines = 0;
  for (size_t at = text.find("game login failed -1001"); at != std::string::npos;
       at = text.find("game login failed -1001", at + 1))
    ++lines;
  EXPECT_EQ(2u, lines);
}

TEST_F(LoginFailureTest, GameLoginRefusalsLeadWhereTheirClassSays) {
  // In an order where each error screen leads to where the next login starts.
  const struct {
    int16_t code;
    const char16_t* text;
    uint32_t request;
  } cases[] = {{-99, u"ログインできません: ログイン拒否 -99", 20},
               {-81, u"ログインできません: ログイン拒否 -81", 20},
               {-82, u"ログインできません: 混雑しています(-82)。", 19},
               {-80, u"ログインできません: 混雑しています(-80)。", 19},
               {-85, u"ログインできません: アカウント停止", 26}};
  OpenLoginScreen();
  if (HasFatalFailure()) return;
  int failures = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    servers.m_Master.m_shGameLoginResult = c.code;
    if (IsShown(kLoginFrame)) {
      LoginAgain(u"zorv");
    } else {
      ChooseTheWorld();
      ASSERT_FALSE(HasFatalFailure());
      LoginAgain(u"zorv");
    }
    ASSERT_TRUE(AwaitError());
    EXPECT_EQ(c.text, ErrorText());
    EXPECT_EQ(c.request, ErrorRequest());
    EXPECT_EQ(++failures, state->GetLoginFailureCount());
    CloseErrorBox();
    ASSERT_TRUE(Until([&] { return Frame(kErrorFrame) == nullptr; }, 400));
    switch (c.request) {
      case 19:
        ASSERT_TRUE(Until([&] { return IsShown(kWorldFrame); }, 400));
        EXPECT_EQ(CTtlState::kWorldSelect, state->GetState());
        EXPECT_EQ(0u, context->m_dwErrorCode);
        break;
      case 20:
        ASSERT_TRUE(Until([&] { return IsShown(kLoginFrame); }, 400));
        EXPECT_EQ(CTtlState::kLogin, state->GetState());
        break;
      default:
        EXPECT_EQ(40u, context->m_dwErrorCode);
        break;
    }
  }
}

TEST_F(LoginFailureTest, ANoticeWithALoginIsShownAndItsButtonGoesOn) {
  // The server's warning kind on an accepted login: the client's notice of kind 1.
  servers.m_Master.noticeKind = 2;
  EnterWorldSelect();
  PickWorldAndLogin(u"player", u"zorv");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(std::u16string(999, u'w'), ErrorText());
  EXPECT_EQ(u"お知らせ", ErrorCaption());
  EXPECT_EQ(21u, ErrorRequest()) << "kind 3: on to the game login";
  EXPECT_TRUE(MasterMessages(51).empty()) << "the game login waits for the button";
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
  EXPECT_EQ(1u, MasterMessages(51).size());
}

TEST_F(LoginFailureTest, ARefusalNoticeIsShownWithItsCaptionAndCountsNothing) {
  // The server's refusal kind with result -3: the client's notice of kind 2.
  servers.m_Master.noticeKind = 3;
  servers.m_Master.m_nWrongPasswordResult = -3;
  EnterWorldSelect();
  PickWorldAndLogin(u"player", u"wrong");
  ASSERT_TRUE(AwaitError());
  EXPECT_EQ(std::u16string(999, u'n'), ErrorText());
  EXPECT_EQ(u"お知らせ(拒否)", ErrorCaption());
  EXPECT_EQ(20u, ErrorRequest()) << "kind 2: back to the login screen";
  EXPECT_EQ(0, state->GetLoginFailureCount());
  BackToLoginScreen();
}

}  // namespace
}  // namespace logintest
