// The login mode scripted through the UI system against the loopback
// servers: the world list from the status service, the login screen, the
// master-server connection, both logins and the switch to character select;
// a wrong password with its count, box and retry; a full world.
#include "LoginFixture.h"

#include "CGWEditCtrl.h"
#include "CGWHeaderListCtrl.h"
#include "CGWTitleAllFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CTaskModeDataServerSelect.h"
#include "ServerSelectMode.h"
#include "TitleMode.h"

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>
#include <Sys_TNSecureStrBuff.h>

#include <filesystem>
#include <fstream>

namespace logintest {
namespace {

using LoginSessionTest = LoginFixture;

TEST_F(LoginSessionTest, AGoodLoginGoesFromTheWorldListToCharacterSelect) {
  context->m_dwActivity = 0;
  EnterWorldSelect();
  EXPECT_EQ(context->m_dwActivity, 1u) << "the world list sets the state word the own input reads";
  AwaitWorlds(1);
  EXPECT_EQ(std::u16string(u"Loopback"), WorldWnd().GetList().GetCellText(0, 0));
  EXPECT_TRUE(IsEnabled(WorldWnd().GetOkButton()));
  PickWorldAndLogin(u"player", u"zorv");
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
  EXPECT_EQ(CTtlState::kCharaSelect, state->GetState());
  EXPECT_EQ(0, state->GetLoginFailureCount());

  // The game login, laid out by hand: header, CRC of 16-175, record size and
  // type, the two version words, the engine login's word, the account id and
  // the password records, a zero word.
  const auto logins = MasterMessages(51);
  ASSERT_EQ(1u, logins.size());
  const std::vector<uint8_t>& b = logins[0].m_Bytes;
  ASSERT_EQ(176u, b.size());
  EXPECT_EQ(0, b[0]);
  EXPECT_EQ(51, qvk::NGetLE16(&b[1]));
  EXPECT_EQ(176, qvk::NGetLE16(&b[3]));
  EXPECT_EQ(0u, b[9]);
  EXPECT_EQ(0, qvk::NGetLE16(&b[10]));
  EXPECT_EQ(CalcCRCDataVal(&b[16], 160), qvk::NGetLE32(&b[12]));
  EXPECT_EQ(176, qvk::NGetLE16(&b[16]));
  EXPECT_EQ(97, qvk::NGetLE16(&b[18]));
  EXPECT_EQ(0x10512210u, qvk::NGetLE32(&b[20]));
  EXPECT_EQ(0x1000007Eu, qvk::NGetLE32(&b[24]));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32]), 70), SecureRecord("player@zorv"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[102]), 70), SecureRecord("zorv"));
  EXPECT_EQ(0u, qvk::NGetLE32(&b[172]));
  EXPECT_TRUE(logins[0].m_Problem.empty()) << logins[0].m_Problem;
  // The world is kept, the password is not.
  const CLoginSettingCl& setting = *context->m_pLoginSetting;
  EXPECT_EQ("127.0.0.2", DecodeSecureText(setting.m_HostText));
  EXPECT_EQ("Loopback", DecodeSecureText(setting.m_WorldName));
  char ini[512] = {};
  GetPrivateProfileStringA("Login", "Password", "none", ini, sizeof ini, CLoginSettingCl::kFile);
  EXPECT_STREQ("none", ini);
}

TEST_F(LoginSessionTest, TheTitleLeadsThroughTheTermsToTheWorldListAndTheLogin) {
  EnterMode(2, EnterFirstTitleMode, LeaveTitleMode);
  state->SetState(CTtlState::kTitleMenu);
  ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(CGWndTtlTitleStartFrame::kCtrlId); }, 100));
  ClickOn(CGWndTtlTitleStartFrame::kCtrlId, CGWndTtlTitleStartFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return Mode() == 4; }, 20));
  state->SnapCamera();
  ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(CGWndTtlLicenceFrame::kCtrlId); }, 50));
  ClickOn(CGWndTtlLicenceFrame::kCtrlId, CGWndTtlLicenceWnd::kAgreeButton);
  ASSERT_TRUE(Until([&] { return Mode() == kModeServerSelect; }, 20));
  EXPECT_EQ(CTtlState::kWorldSelect, state->GetState());
  state->SnapCamera();
  ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kWorldFrame); }, 200));
  PickWorldAndLogin(u"player", u"zorv");
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
}

TEST_F(LoginSessionTest, AWrongPasswordCountsShowsTheBoxAndTheLoginScreenComesBack) {
  EnterWorldSelect();
  PickWorldAndLogin(u"player", u"wrong");
  ASSERT_TRUE(Until([&] { return IsShown(kErrorFrame) && !ErrorText().empty(); }));
  // The engine reports the refusal as status -17: message 3302 in 3316, one failure counted.
  EXPECT_EQ(u"ログインできません: IDかパスワードが違います。", ErrorText());
  EXPECT_EQ(1, state->GetLoginFailureCount());
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return Frame(kErrorFrame) == nullptr && IsShown(kLoginFrame); }, 400));
  EXPECT_EQ(CTtlState::kLogin, state->GetState());
  // A retry with the right password goes through.
  auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(kLoginFrame))->GetLoginWnd();
  login.GetPasswordEdit().SetEditText(u"zorv");
  ClickOn(kLoginFrame, CGWndTtlLoginWnd::kOkButton);
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
}

TEST_F(LoginSessionTest, AFullWorldCannotBeChosen) {
  servers.ListWorlds(true);
  EnterWorldSelect();
  AwaitWorlds(2);
  CGWHeaderListCtrl& list = WorldWnd().GetList();
  EXPECT_EQ(std::u16string(u"Full"), list.GetCellText(1, 0));
  list.SetCurSel(1);
  WorldWnd().OnCommand(GWHLN_SELECT, 1, 0, 0, &list);
  EXPECT_FALSE(IsEnabled(WorldWnd().GetOkButton()));
  EXPECT_FALSE(WorldWnd().TakeSelection());
  ClickOn(kWorldFrame, CGWndTtlWorldSelWnd::kOkButton);
  Pump();
  EXPECT_EQ(0, state->GetRequest());
  EXPECT_TRUE(IsShown(kWorldFrame));
  EXPECT_EQ(CTtlState::kWorldSelect, state->GetState());
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

bool Holds(const std::string& bytes, const std::string& plain) {
  std::string wide;
  for (char c : plain) wide += {c, '\0'};
  return bytes.find(plain) != std::string::npos || bytes.find(wide) != std::string::npos;
}

std::string BytesOf(const void* p, size_t n) {
  return std::string(static_cast<const char*>(p), n);
}

TEST_F(LoginSessionTest, ThePasswordIsNeitherLoggedNorStoredNorKeptPlain) {
  const std::string password = "q7pass0word";
  servers.m_Master.m_Password = password;
  EnterWorldSelect();
  PickWorldAndLogin(u"player", u"q7pass0word");
  auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(kLoginFrame))->GetLoginWnd();
  const std::string windowRecord = BytesOf(&login.GetPasswordRecord(), sizeof login.GetPasswordRecord());
  ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
  const CLoginSettingCl& setting = *context->m_pLoginSetting;
  EXPECT_EQ(password, DecodeSecureText(setting.m_Password)) << "kept for this run, scrambled";
  EXPECT_FALSE(Holds(BytesOf(&setting, sizeof setting), password));
  EXPECT_FALSE(Holds(windowRecord, password));
  // Every file the run wrote: the log, the settings and the rest.
  const std::string logText = log->Text();
  EXPECT_FALSE(logText.empty());
  EXPECT_FALSE(Holds(logText, password));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(Holds(bytes, password)) << entry.path();
  }
  // The request on the wire holds it only scrambled.
  EXPECT_FALSE(Holds(BytesOf(MasterMessages(51)[0].m_Bytes.data(), 176), password));
}

}  // namespace
}  // namespace logintest
