// The title menu's copyright line: message 1000 of the third message table,
// drawn in white with font 5 at x 8 with its bottom on y 596, only while the
// title state shows the menu.
#include "CTaskTitleDraw.h"
#include "GraphicsFixture.h"
#include "TitleScreenFixture.h"

#include "../ui/CellFont.h"

#include <DX9_CNRenderIfaceBase.h>
#include <ZivA_CNFontManager.h>

#include <string>
#include <vector>

namespace titletest {
namespace {

constexpr int kLineFont = 5;
constexpr int kLineHeight = 20;  // apart from the UI font's 16, so the measuring font shows

// The cell font with taller glyphs.
class TallCellFont : public uitest::CellFont {
 public:
  bool GetGlyphW(uint16_t code, qvk::t_GlyphInfo* info, bool flush) override {
    CellFont::GetGlyphW(code, info, flush);
    info->m_nHeight = kLineHeight;
    return true;
  }
  int GetPixelHeight() const override { return kLineHeight; }
};

class CopyrightLine : public TitleScreenFixtureOn<GraphicsFixture> {
 protected:
  void SetUp() override {
    extraMessages = {{1000, u"first table"}};
    TitleScreenFixtureOn<GraphicsFixture>::SetUp();
    gi.m_pFontMan = new qvk::CNFontManager(nullptr);
    lineFont = new TallCellFont;
    uiFont = new uitest::CellFont;
    gi.m_pFontMan->AddFont(kLineFont, qvk::TNref_ptr<qvk::CNFont>(lineFont));
    gi.m_pFontMan->AddFont(uitest::kCellFontID, qvk::TNref_ptr<qvk::CNFont>(uiFont));
  }
  // The static data loaded again over a third table of these messages.
  void LoadThirdTable(const std::vector<Sms2Message>& messages) {
    folder.Write("data/resource/zorvmsg3_jp.sms", BuildSms2(messages));
    delete gi.m_pStaticData;
    gi.m_pStaticData = new CStaticGameDataCl;
    ASSERT_TRUE(gi.m_pStaticData->Load(*gi.m_pFileSys, &pkdMap, NgWordListKey().c_str()));
  }
  // The title packet drawn once in the screen state.
  void DrawIn(int32_t screenState) {
    state->SetState(screenState);
    qvk::CNRenderIfaceBase iface;
    iface.Begin(&graphics_, device_);
    device_->BeginScene();
    CTaskTitleDraw::DrawTitle(0, &iface, nullptr);
    device_->EndScene();
    iface.End();
  }

  TallCellFont* lineFont = nullptr;
  uitest::CellFont* uiFont = nullptr;
};

TEST_F(CopyrightLine, TheMenuShowsTheThirdTablesMessageInWhiteAboveTheBottomEdge) {
  LoadThirdTable({{999, u"not this"}, {1000, u"(C) Zorv"}, {1001, u"nor this"}});
  DrawIn(CTtlState::kTitleMenu);
  EXPECT_EQ(lineFont->m_drawn, (std::vector<std::string>{"8,576 (C) Zorv"}));
  EXPECT_EQ(lineFont->m_colors, (std::vector<uint32_t>{0xFFFFFFFF}));
  EXPECT_TRUE(uiFont->m_drawn.empty());
}

TEST_F(CopyrightLine, NoOtherScreenStateShowsIt) {
  for (int32_t screen : {CTtlState::kStart, 4, 6, CTtlState::kTerms, 12}) {
    lineFont->m_drawn.clear();
    DrawIn(screen);
    EXPECT_TRUE(lineFont->m_drawn.empty()) << "screen state " << screen;
  }
}

// The text is read into a buffer of 256 characters; a missing message is an
// empty line, which leaves nothing to see.
TEST_F(CopyrightLine, ALongMessageIsCutTo255CharactersAndAMissingOneShowsNothing) {
  const struct {
    const char* name;
    std::vector<Sms2Message> table;
    std::string drawn;
  } cases[] = {
      {"long", {{1000, std::u16string(300, u'c')}}, "8,576 " + std::string(255, 'c')},
      {"missing", {{1001, u"another"}}, "8,596 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadThirdTable(c.table);
    lineFont->m_drawn.clear();
    DrawIn(CTtlState::kTitleMenu);
    EXPECT_EQ(lineFont->m_drawn, (std::vector<std::string>{c.drawn}));
  }
}

}  // namespace
}  // namespace titletest
