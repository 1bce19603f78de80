// Chat window 1 drawn with the sample data's chat skin: a line that arrives
// is drawn in the log in its colour, and every text of the window (the log's
// line, the typed line on the input bar, the window's label) reads at 4.5 : 1
// or more against what lies under it.
#include "../../e2e/ScreenReadability.h"
#include "../ui/UiSceneFixture.h"

#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "SampleChatSkin.h"

#include <string>

namespace {

constexpr uint32_t kSayColour = 0xFF50463C;  // colour id 9, another player's line
constexpr uint32_t kInputColour = 0xFF50463C;

class ChatWindowTexts : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    zorvtest::WriteChatSkin(m_Folder, "data");
    ASSERT_TRUE(manager.CreateWindows(&Ui()));
    chat = manager.GetWindow(1);
    ASSERT_NE(chat, nullptr);
    FinishLoads();
  }
  void TearDown() override {
    manager.DestroyWindows();
    UiSceneFixture::TearDown();
  }
  e2e::TextRead Read(const std::vector<uint32_t>& frame, const RECT& box) const {
    return e2e::ReadText(frame, 800, box.left, box.top, box.right, box.bottom);
  }

  CGWChatWndManager manager;
  CGWChat* chat = nullptr;
};

TEST_F(ChatWindowTexts, ALineThatArrivesIsDrawnInTheLogInItsColour) {
  manager.AddLine(1, 1, 0, u"ボブ：こんにちは", kSayColour);
  const std::vector<uint32_t> frame = DrawUi();
  const RECT& log = chat->GetLog().ClientRectScreen();
  const RECT firstLine{log.left, log.top, log.right, log.top + kGlyph};
  EXPECT_GE(FramePicture::Count(frame, firstLine, kSayColour), 8 * 12) << "eight glyphs";
  const RECT below{log.left, log.top + kGlyph + 2, log.right, log.bottom};
  EXPECT_EQ(FramePicture::Count(frame, below, kSayColour), 0) << "one line only";
}

TEST_F(ChatWindowTexts, EveryTextReadsAgainstItsGround) {
  manager.AddLine(1, 1, 0, u"ボブ：こんにちは", kSayColour);
  chat->GetInput().SetEditText(u"hello town");
  const std::vector<uint32_t> frame = DrawUi();
  const RECT& log = chat->GetLog().ClientRectScreen();
  struct Place {
    const char* what;
    RECT box;
    uint32_t ink;
  };
  const Place places[] = {
      {"the log's line", {log.left, log.top, log.right, log.top + kGlyph}, kSayColour},
      {"the typed line", chat->GetInput().ClientRectScreen(), kInputColour},
      {"the window's label", chat->GetLabel().ClientRectScreen(), CGWChat::kLabelColor},
  };
  // The log lets the window's frame show through: its ground is the frame's, beside it.
  EXPECT_EQ(Read(frame, places[0].box).ground, frame[size_t(log.top + 8) * 800 + size_t(log.left - 1)] & 0xFFFFFF);
  for (const Place& p : places) {
    const e2e::TextRead read = Read(frame, p.box);
    EXPECT_EQ(read.ink, p.ink & 0xFFFFFF) << p.what << std::hex << " on " << read.ground;
    EXPECT_GE(read.ratio, e2e::kLeastContrast) << p.what << std::hex << ": ink " << read.ink << " on " << read.ground;
  }
}

}  // namespace
