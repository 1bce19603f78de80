// Character making scripted through the UI system against the loopback
// servers: an account without characters opens the making screen, every
// parameter is chosen with the window's buttons, the create request is
// refused (the reason shows in the making screen, the values stay), then
// accepted; the list comes back with the new character, which starts.
#include "LoginFixture.h"

#include "CGWEditCtrl.h"
#include "CGWndTtlCharaMakeFrame.h"
#include "CGWndTtlTutorOptWnd.h"
#include "CTaskCreateCharaReq.h"
#include "t_CharaMakeParam.h"

#include <Net_LeBytes.h>
#include <Sys_NSha1.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstring>

namespace logintest {
namespace {

constexpr uint32_t kMakeFrame = CGWndTtlCharaMakeFrame::kCtrlId;

class CharaMakeSessionTest : public LoginFixture {
 protected:
  void SetUp() override {
    LoginFixture::SetUp();
    servers.m_Master.m_Characters.clear();
    servers.m_Master.m_qwLastPlayed = 0;
    servers.m_Master.m_nFreeSlots = 3;
  }
  CGWndTtlCharaMakeWnd& MakeWnd() {
    return static_cast<CGWndTtlCharaMakeFrame*>(Frame(kMakeFrame))->GetMakeWnd();
  }
  void OpenMaking() {
    LoginToCharaSelect();
    ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kMakeButton);
    ASSERT_TRUE(Until([&] { return Frame(kMakeFrame) != nullptr; }));
    state->SnapCamera();
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kMakeFrame); }, 100));
  }
  // The skinned box the making window shows, if any.
  CGWModelessMsgBox* MakeBox() {
    if (Frame(kMakeFrame) == nullptr) return nullptr;
    for (CGWBase* child : MakeWnd().GetChildren())
      if (auto* box = dynamic_cast<CGWModelessMsgBox*>(child); box != nullptr && (box->GetStyle() & GWS_VISIBLE) != 0) return box;
    return nullptr;
  }
  void CloseMakeBox() {
    CGWModelessMsgBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    RECT rc;
    box->GetButton(0)->GetWindowRect(&rc);
    Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  // The create request with the bytes at 12-31 and the name record at 40
  // taken apart by hand.
  static std::u16string SentName(const std::vector<uint8_t>& b) {
    qvk::TNSecureStrBuff<32, char16_t> record;
    std::memcpy(&record, &b[40], sizeof record);
    char16_t name[32] = {};
    return record.GetString(name, 32) >= 0 ? std::u16string(name) : u"<damaged>";
  }
};

TEST_F(CharaMakeSessionTest, NoCharactersMakingRefusedThenAcceptedThenTheNewOneStarts) {
  servers.m_Master.m_shCreateResult = -87;
  OpenMaking();
  const auto params = MasterMessages(61);
  ASSERT_EQ(1u, params.size());
  ASSERT_EQ(9u, params[0].m_Bytes.size());
  EXPECT_EQ(61, qvk::NGetLE16(&params[0].m_Bytes[1]));
  EXPECT_EQ(9, qvk::NGetLE16(&params[0].m_Bytes[3]));
  // The window shows the record's job and the loopback's job table.
  EXPECT_EQ(u"101", static_cast<CGWStaticText*>(FindDeep(&MakeWnd(), 152))->Text());

  // Every parameter through its button: sex 2; job 1 -> 5 (wraps) -> 1 -> 2;
  // look A 0 -> 7; B 0 -> 1; C 0 -> 2 (wraps); D 0 -> 1; E 0 -> 3 (wraps).
  const uint32_t clicks[] = {130, 131, 133, 133, 134, 139, 140, 145, 146};
  for (uint32_t id : clicks) ClickOn(kMakeFrame, id);
  ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kBirthNext);
  static_cast<CGWEditCtrl*>(FindDeep(&MakeWnd(), CGWndTtlCharaMakeWnd::kNameEdit))->SetEditText(u"ミナ");
  EXPECT_EQ(u"タイプH", static_cast<CGWStaticText*>(FindDeep(&MakeWnd(), 135))->Text());
  ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kOkButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(55).empty(); }));

  const auto creates = MasterMessages(55);
  const std::vector<uint8_t>& b = creates[0].m_Bytes;
  ASSERT_EQ(156u, b.size());
  EXPECT_EQ(0, b[0]);
  EXPECT_EQ(55, qvk::NGetLE16(&b[1]));
  EXPECT_EQ(156, qvk::NGetLE16(&b[3]));
  uint8_t digest[20];
  qvk::NCalcSha1(digest, &b[32], 124);
  EXPECT_EQ(0, std::memcmp(digest, &b[12], 20)) << "the digest covers bytes 32-155";
  EXPECT_EQ(0u, qvk::NGetLE32(&b[32]));
  EXPECT_EQ(0u, qvk::NGetLE32(&b[36]));
  EXPECT_EQ(u"ミナ", SentName(b));
  struct Word {
    size_t at;
    uint32_t value;
    const char* name;
  };
  const Word words[] = {{108, 2, "job"},     {112, 1, "one"},         {116, 2, "sex"},      {120, 7, "look A"},
                        {124, 1, "look B"},  {128, 2, "look C"},      {132, 1, "look D"},   {136, 3, "look E"},
                        {140, 0, "look G"},  {144, 0, "look F"},      {148, 0xFFFFFFFFu, "all ones"}};
  for (const Word& w : words) EXPECT_EQ(w.value, qvk::NGetLE32(&b[w.at])) << w.name;
  const uint32_t place = qvk::NGetLE32(&b[152]);
  EXPECT_GE(place, 2u);
  EXPECT_LE(place, 4u);
  EXPECT_TRUE(creates[0].m_Problem.empty()) << creates[0].m_Problem;

  // Refused: the reason in the making screen, which takes input again.
  ASSERT_TRUE(Until([&] { return MakeBox() != nullptr; }));
  EXPECT_EQ(u"作成できませんでした: その名前は使えません。", MakeBox()->GetMessageText());
  EXPECT_TRUE(IsEnabled(*Frame(kMakeFrame)));
  CloseMakeBox();
  servers.m_Master.m_shCreateResult = 0;
  ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kOkButton);
  ASSERT_TRUE(Until([&] { return MasterMessages(55).size() == 2; }));
  EXPECT_EQ(u"ミナ", SentName(MasterMessages(55)[1].m_Bytes)) << "the values stay";
  EXPECT_EQ(1u, MasterMessages(61).size());

  // Accepted: a fresh list with the new character, which starts.
  ASSERT_TRUE(Until([&] { return MasterMessages(53).size() == 2; }));
  state->SnapCamera();
  ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kSelectFrame) && SelectFrame().HasChara(0); }, 600));
  EXPECT_EQ(u"ミナ", SelectFrame().GetSlot(0).GetValueText(0));
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  if (SelectFrame().GetTutorialWnd() != nullptr) ClickOn(kSelectFrame, CGWndTtlTutorOptWnd::kConfirmButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(59).empty(); }));
  EXPECT_EQ(0x2000000000ull, qvk::NGetLE64(&MasterMessages(59)[0].m_Bytes[12]));
}

TEST_F(CharaMakeSessionTest, BackReturnsToTheListAndASecondMakeAsksNoParametersAgain) {
  OpenMaking();
  ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kBackButton);
  ASSERT_TRUE(Until([&] { return Frame(kMakeFrame) == nullptr && Frame(kSelectFrame) != nullptr; }, 50));
  EXPECT_EQ(CTtlState::kCharaSelect, state->GetState());
  state->SnapCamera();
  ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kSelectFrame); }, 100));
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kMakeButton);
  ASSERT_TRUE(Until([&] { return Frame(kMakeFrame) != nullptr; }, 50));
  EXPECT_EQ(1u, MasterMessages(61).size());
}

TEST_F(CharaMakeSessionTest, NameChecksShowTheirMessageAndSendNothing) {
  OpenMaking();
  const struct {
    const char16_t* name;
    const char16_t* message;
  } cases[] = {{u"", u"名前を入れてください。"}, {u"ab cd", u"名前に半角スペースは使えません。"}};
  for (const auto& c : cases) {
    static_cast<CGWEditCtrl*>(FindDeep(&MakeWnd(), CGWndTtlCharaMakeWnd::kNameEdit))->SetEditText(c.name);
    ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kOkButton);
    ASSERT_NE(MakeBox(), nullptr);
    EXPECT_EQ(std::u16string(c.message), MakeBox()->GetMessageText());
    CloseMakeBox();
    Pump();
  }
  EXPECT_TRUE(MasterMessages(55).empty());
}

// The box holds the ten characters the check lets pass: an eleventh, typed
// or set, is not taken, and the name goes out as the box shows it.
TEST_F(CharaMakeSessionTest, TheNameBoxHoldsTenCharacters) {
  OpenMaking();
  auto* edit = static_cast<CGWEditCtrl*>(FindDeep(&MakeWnd(), CGWndTtlCharaMakeWnd::kNameEdit));
  edit->SetEditText(u"あいうえおかきくけこさ");
  EXPECT_EQ(std::u16string(u"あいうえおかきくけこ"), edit->CGWTextEditBox::GetText());
  edit->SetEditText(u"abcdefghi");
  edit->SetSel(9, 9);
  edit->OnChar(u'j', 1, 0);
  edit->OnChar(u'k', 1, 0);
  EXPECT_EQ(std::u16string(u"abcdefghij"), edit->CGWTextEditBox::GetText());
  ClickOn(kMakeFrame, CGWndTtlCharaMakeWnd::kOkButton);
  EXPECT_EQ(MakeBox(), nullptr) << "no length error";
  ASSERT_TRUE(Until([&] { return !MasterMessages(55).empty(); }, 50));
  EXPECT_EQ(u"abcdefghij", SentName(MasterMessages(55)[0].m_Bytes));
}

TEST_F(CharaMakeSessionTest, EachRefusingResultPicksItsText) {
  const struct {
    int16_t result;
    const char16_t* text;
  } cases[] = {{-86, u"その名前は使えません。"}, {-87, u"その名前は使えません。"}, {-88, u"その名前は使えません。"},
               {-85, u"作成できません -85"},     {-1, u"作成できません -1"},       {2, u"作成できません 2"}};
  for (const auto& c : cases) EXPECT_EQ(std::u16string(c.text), CTaskCreateCharaReq::RefusalText(c.result)) << c.result;
}

}  // namespace
}  // namespace logintest
