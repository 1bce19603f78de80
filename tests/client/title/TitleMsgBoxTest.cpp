// The title screens' message boxes and control tables: the preset buttons
// and their answers (once, with the check box's state), the box's layout
// around its text, rows cut at the width without losing or doubling a line,
// the skinned box of the title screens, and controls made from a table.
#include "CGWModelessMsgBox.h"
#include "CGWTitleAllFrame.h"
#include "CGWWrappedLine.h"
#include "TitleScreenFixture.h"

#include "../ui/CellFont.h"

#include <CGWCheckBoxCtrl.h>
#include <CGWEditCtrl.h>
#include <CGWStaticText.h>
#include <ZivA_CNFontManager.h>

#include <string>
#include <tuple>
#include <vector>

namespace titletest {
namespace {

// A top-level window that writes down the answers it hears.
class Owner : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    if (code == GWN_MSGBOX_ANSWER) m_answers.emplace_back(uint32_t(a), uint32_t(b), uint32_t(c));
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> m_answers;
};

class TitleMsgBoxTest : public TitleScreenFixture {
 protected:
  void SetUp() override {
    extraMessages = {{6300, u"OK"}, {6301, u"Cancel"}, {6302, u"Yes"}, {6303, u"No"}, {1, u"Name"}};
    TitleScreenFixture::SetUp();
    font = uitest::UseCellFont(gi);
    ASSERT_TRUE(owner.Create(ui, u"owner", 0, 0, 800, 600, GWS_OVERLAPPED | GWS_VISIBLE, 0, nullptr, nullptr,
                             500, 0, 0));
  }
  void TearDown() override {
    owner.DestroyWindow();
    TitleScreenFixture::TearDown();
  }
  // A box owned by the owner window; null when it cannot be made.
  CGWModelessMsgBox* Open(uint32_t type, const char16_t* text = u"text", uint32_t ctrlId = 44) {
    auto* box = new CGWModelessMsgBox;
    if (box->Create(ui, ctrlId, u"caption", text, type, &owner, nullptr, 0)) return box;
    delete box;
    return nullptr;
  }
  static std::vector<uint32_t> ButtonIds(CGWModelessMsgBox* box) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < CGWModelessMsgBox::kButtons; ++i)
      if (box->GetButton(i)->IsCreated()) ids.push_back(box->GetButton(i)->GetCtrlID());
    return ids;
  }
  // The posted answers delivered, the queued windows destroyed.
  void Settle() {
    ui->PumpMessages();
    ui->DestroyPendingWindows();
  }

  uitest::CellFont* font = nullptr;
  Owner owner;
};

TEST_F(TitleMsgBoxTest, EachPresetMakesItsButtonsInOrder) {
  const struct {
    uint32_t type;
    std::vector<uint32_t> results;
  } cases[] = {{1, {1}}, {2, {2}}, {3, {1, 2}}, {4, {3, 4}}, {5, {3, 4, 2}}};
  for (const auto& c : cases) {
    CGWModelessMsgBox* box = Open(c.type);
    ASSERT_NE(box, nullptr) << c.type;
    EXPECT_EQ(ButtonIds(box), c.results) << c.type;
    box->DestroyWindow();
  }
}

TEST_F(TitleMsgBoxTest, SlotsSetBeforeCreationNeedAResultFromTheFirstSlotOn) {
  auto* box = new CGWModelessMsgBox;
  EXPECT_FALSE(box->SetButton(4, u"x", 1));
  EXPECT_TRUE(box->SetButton(0, u"a", 0));
  EXPECT_TRUE(box->SetButton(1, u"b", 5));
  EXPECT_FALSE(box->Create(ui, 44, u"c", u"t", 0, &owner, nullptr, 0));
  delete box;
  box = new CGWModelessMsgBox;
  box->SetButton(0, u"a", 1000);
  box->SetButton(1, u"b", 1001);
  ASSERT_TRUE(box->Create(ui, 44, u"c", u"t", 0, &owner, nullptr, 0));
  EXPECT_EQ(ButtonIds(box), (std::vector<uint32_t>{1000, 1001}));
  box->DestroyWindow();
}

TEST_F(TitleMsgBoxTest, OneAnswerReachesTheOwnerThenTheBoxGoes) {
  const struct {
    const char* name;
    uint32_t type;
    bool check;     // the check box ticked first
    uint32_t code;  // 4 a button, 1 the close box
    uint32_t id;
    uint32_t result;
  } cases[] = {{"button", 3, false, GWBN_CLICKED, 1, 1},
               {"close box", 5, false, 1, 0, 2},
               {"check box", 3 | GW_MB_CHECKBOX, true, GWBN_CLICKED, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    owner.m_answers.clear();
    CGWModelessMsgBox* box = Open(c.type);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetButton(4)->IsCreated(), (c.type & GW_MB_CHECKBOX) != 0);
    if (c.check) static_cast<CGWCheckBoxCtrl*>(box->GetButton(4))->SetCheck(1);
    EXPECT_EQ(box->OnCommand(c.code, c.id, 0, 0, nullptr), GW_RESULT_HANDLED);
    EXPECT_EQ(box->GetStyle() & GWS_VISIBLE, 0u);
    // A second press of the hidden box is the frame's, with no answer.
    box->OnCommand(c.code, c.id, 0, 0, nullptr);
    ui->PumpMessages();
    EXPECT_EQ(owner.m_answers,
              (std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{{44, c.result, c.check}}));
    EXPECT_NE(owner.FindChildByCtrlID(44), nullptr);
    Settle();  // destroyed and deleted at the end of the frame
    EXPECT_EQ(owner.FindChildByCtrlID(44), nullptr);
  }
}

TEST_F(TitleMsgBoxTest, TheBoxIsLaidOutAroundItsTextAndButtons) {
  // Cell font: 8 pixels a letter, 16 high. Buttons "OK" / "Cancel": 48 + 16 wide.
  // Row (64 + 16) * 2 - 16 = 144, client 144 + 16; the 80-pixel text centred.
  const struct {
    uint32_t type;
    RECT text;
  } cases[] = {{3, {40, 8, 120, 24}}, {3 | GW_MB_TEXTLOW, {40, 28, 120, 44}}};
  for (const auto& c : cases) {
    CGWModelessMsgBox* box = Open(c.type, u"0123456789");
    ASSERT_NE(box, nullptr);
    RECT client{};
    box->GetClientRect(&client);
    EXPECT_EQ(client.right - client.left, 160) << c.type;
    EXPECT_EQ(box->GetTextRect().left, c.text.left) << c.type;
    EXPECT_EQ(box->GetTextRect().top, c.text.top) << c.type;
    EXPECT_EQ(box->GetTextRect().right, c.text.right) << c.type;
    EXPECT_EQ(box->GetTextRect().bottom, c.text.bottom) << c.type;
    box->DestroyWindow();
  }
}

TEST(WrappedLine, RowsEndAtBreaksOrTheWidthAndABreakAtTheWidthMakesNoEmptyRow) {
  uitest::CellFont font;
  const struct {
    std::u16string text;
    std::vector<std::u16string> rows;
  } cases[] = {{u"abcdefghij", {u"abcd", u"efgh", u"ij"}},
               {u"abcd\r\nefgh", {u"abcd", u"efgh"}},
               {u"abcd\nefgh", {u"abcd", u"efgh"}},
               {u"ab\ncd\r\n\r\nef", {u"ab", u"cd", u"", u"ef"}},
               {u"ab\rcd", {u"ab\rc", u"d"}}};
  for (const auto& c : cases) {
    std::vector<std::u16string> rows;
    CGWWrappedLine line;
    for (size_t at = 0;
         at < c.text.size() && NextWrappedLine(font, &c.text[at], c.text.size() - at, 32, &line);
         at += line.m_nLength + line.m_nBreak)
      rows.push_back(c.text.substr(at, line.m_nLength));
    EXPECT_EQ(rows, c.rows) << qvk::NToString(c.text);
  }
}

TEST_F(TitleMsgBoxTest, TheTitleBoxTakesItsFlagsWhateverTheCallerGives) {
  for (uint32_t flags : {1u, 1u | 0x3210u}) {
    ASSERT_TRUE(ShowTtlMsgBox(&owner, u"text", u"Error", flags));
    auto* box = static_cast<CGWModelessMsgBox*>(owner.FindChildByCtrlID(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), 0x3211u);
    EXPECT_EQ(box->GetStyle() & ~GWS_SCREENCOORD, 0x80104528u);
    EXPECT_EQ(box->GetTextRect().top, 28);
    EXPECT_EQ(ButtonIds(box), std::vector<uint32_t>{1});
    box->OnCommand(GWBN_CLICKED, 1, 0, 0, nullptr);
    Settle();
  }
  EXPECT_EQ(owner.m_answers.size(), 2u);
  EXPECT_FALSE(ShowTtlMsgBox(nullptr, u"text", u"Error", 1));
}

TEST_F(TitleMsgBoxTest, ATableMakesItsControlsUpToItsEnd) {
  const TtlCtrlDesc table[] = {
      {0, 201, 1, 10, 10, 100, 16, nullptr, 0x24, 0, 0},
      {9, 202, 0, 0, 0, 10, 10, nullptr, 0x24, 0, 0},      // unknown kind: skipped
      {1, 203, 0, 10, 30, 100, 16, nullptr, 0x24, 0, 10},  // the edit box's font, not the window's
      {2, 204, 1, 10, 50, 80, 24, "ui/btn02.bcv", 0x24, 0, 10},
      {3, 205, 0, 10, 80, 80, 16, "", 0x24, 0, -1},
      {4, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
      {0, 206, 0, 0, 0, 10, 10, nullptr, 0x24, 0, 0},  // after the end
  };
  ASSERT_TRUE(CreateControlsFromTable(&owner, table));
  const struct {
    uint32_t id;
    int type;
    uint32_t font;
    const char16_t* caption;
  } expected[] = {{201, 15, 7, u"Name"}, {203, 5, 7, u""}, {204, 1, 10, u"Name"}, {205, 3, 7, u""}};
  EXPECT_EQ(owner.GetChildren().size(), std::size(expected));
  for (const auto& e : expected) {
    CGWBase* control = owner.FindChildByCtrlID(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->GetControlType(), e.type) << e.id;
    EXPECT_EQ(control->GetFontID(), e.font) << e.id;
    EXPECT_EQ(control->Text(), e.caption) << e.id;
  }
  EXPECT_EQ(owner.FindChildByCtrlID(202), nullptr);
  // The controls delete themselves with their parent (the leak check sees the rest).
  const TtlCtrlDesc empty[] = {{4, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0}};
  EXPECT_TRUE(CreateControlsFromTable(&owner, empty));
  EXPECT_FALSE(CreateControlsFromTable(nullptr, empty));
  EXPECT_FALSE(CreateControlsFromTable(&owner, nullptr));
}

}  // namespace
}  // namespace titletest
