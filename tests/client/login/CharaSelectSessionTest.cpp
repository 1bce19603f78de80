// The character-select mode scripted through the UI system after a login
// against the loopback servers: the list of three, the start of the last
// played character (its options fixed, so no option window) with the select
// request and the switch toward play-in; another character through the
// option window; a delete with both questions answered; an empty list.
#include "LoginFixture.h"

#include "CGWndTtlCharaDelFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlTutorOptWnd.h"
#include "CPlaySessionCl.h"
#include "MsgText.h"

#include <Net_LeBytes.h>

namespace logintest {
namespace {

constexpr uint32_t kDeleteFrame = CGWndTtlCharaDelFrame::kCtrlId;

using CharaSelectSessionTest = LoginFixture;

TEST_F(CharaSelectSessionTest, TheLastPlayedCharacterStartsWithItsFixedOptions) {
  LoginToCharaSelect();
  const auto lists = MasterMessages(53);
  ASSERT_EQ(1u, lists.size());
  // The list request is a header alone: flags 0, type 53, size 9, number given by the engine.
  ASSERT_EQ(9u, lists[0].m_Bytes.size());
  EXPECT_EQ(0, lists[0].m_Bytes[0]);
  EXPECT_EQ(53, qvk::NGetLE16(&lists[0].m_Bytes[1]));
  EXPECT_EQ(9, qvk::NGetLE16(&lists[0].m_Bytes[3]));
  CGWndTtlCharaSelFrame& frame = SelectFrame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame.HasChara(i)) << i;
  EXPECT_EQ(1, frame.GetSelectedSlot()) << "the last played character";
  EXPECT_EQ(u"Bob", frame.GetSlot(1).GetValueText(0));
  EXPECT_EQ(u"アリス", frame.GetSlot(0).GetValueText(0));
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(59).empty(); }));
  const auto sent = MasterMessages(59);
  const std::vector<uint8_t>& b = sent[0].m_Bytes;
  ASSERT_EQ(24u, b.size());
  EXPECT_EQ(59, qvk::NGetLE16(&b[1]));
  EXPECT_EQ(24, qvk::NGetLE16(&b[3]));
  EXPECT_EQ(0x1000000002ull, qvk::NGetLE64(&b[12]));
  EXPECT_EQ(2u, qvk::NGetLE32(&b[20])) << "skip only";
  ASSERT_TRUE(Until([&] { return taskSys->GetTaskCtrl()->IsRequestPending() || Mode() == kModePlayIn; }));
  const CPlaySessionCl& session = *context->m_pPlaySession;
  EXPECT_EQ(0x5E1EC7u, session.m_dwSelectWord);
  EXPECT_EQ(11u, session.m_adwWords[0]);
  EXPECT_EQ(15u, session.m_adwWords[4]);
}

TEST_F(CharaSelectSessionTest, AnotherCharacterStartsThroughTheOptionWindow) {
  LoginToCharaSelect();
  CGWndTtlCharaSelFrame& frame = SelectFrame();
  frame.SelectSlot(2);
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return frame.GetTutorialWnd() != nullptr; }, 50));
  // Stored choices: bit 2 set, bit 3 clear.
  EXPECT_EQ(1, frame.GetTutorialWnd()->GetChoice(0));
  EXPECT_EQ(0, frame.GetTutorialWnd()->GetChoice(1));
  EXPECT_TRUE(MasterMessages(59).empty());
  ClickOn(kSelectFrame, CGWndTtlTutorOptWnd::kConfirmButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(59).empty(); }));
  const auto sent = MasterMessages(59);
  const std::vector<uint8_t>& b = sent[0].m_Bytes;
  EXPECT_EQ(0x1000000003ull, qvk::NGetLE64(&b[12]));
  EXPECT_EQ(4u, qvk::NGetLE32(&b[20]));
}

TEST_F(CharaSelectSessionTest, ADeleteAsksTwiceAndReloadsTheList) {
  LoginToCharaSelect();
  SelectFrame().SelectSlot(0);
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kDeleteButton);
  Answer(kDeleteFrame, CGWndTtlCharaDelFrame::kFirstBox, 0);
  Answer(kDeleteFrame, CGWndTtlCharaDelFrame::kSecondBox, 0);
  ASSERT_TRUE(Until([&] { return !MasterMessages(57).empty(); }));
  const auto sent = MasterMessages(57);
  const std::vector<uint8_t>& b = sent[0].m_Bytes;
  ASSERT_EQ(20u, b.size());
  EXPECT_EQ(57, qvk::NGetLE16(&b[1]));
  EXPECT_EQ(20, qvk::NGetLE16(&b[3]));
  EXPECT_EQ(0x1000000001ull, qvk::NGetLE64(&b[12]));
  ASSERT_TRUE(Until([&] { return MasterMessages(53).size() == 2; })) << "the list is asked for again";
}

TEST_F(CharaSelectSessionTest, NoToADeleteQuestionKeepsTheList) {
  LoginToCharaSelect();
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kDeleteButton);
  Answer(kDeleteFrame, CGWndTtlCharaDelFrame::kFirstBox, 1);
  ASSERT_TRUE(Until([&] { return Frame(kDeleteFrame) == nullptr; }, 50));
  Pump();
  EXPECT_TRUE(MasterMessages(57).empty());
  EXPECT_EQ(1u, MasterMessages(53).size());
  EXPECT_TRUE(IsShown(kSelectFrame));
}

TEST_F(CharaSelectSessionTest, ARefusedSelectShowsItsErrorAndReloads) {
  servers.m_Master.m_shSelectResult = -91;
  LoginToCharaSelect();
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return IsShown(kErrorFrame) && !ErrorText().empty(); }));
  EXPECT_EQ(u"このキャラクターでは始められません。", ErrorText());
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return MasterMessages(53).size() == 2; }));
}

// Accepted, but without the whole play data (112 bytes): a failure like any
// other, with message 1204, not a play-in without its session.
TEST_F(CharaSelectSessionTest, AnAcceptedSelectTooShortForItsPlayDataFails) {
  servers.m_Master.m_uSelectSize = 100;
  LoginToCharaSelect();
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return IsShown(kErrorFrame) && !ErrorText().empty(); }));
  EXPECT_EQ(GetMsgText(1204), ErrorText());
  EXPECT_NE(Mode(), kModePlayIn);
  EXPECT_EQ(0u, context->m_pPlaySession->m_dwSelectWord) << "nothing kept";
}

}  // namespace
}  // namespace logintest
