// A UI system drawing on the software device with the test UI texture set
// loaded, a 16-pixel Japanese font without antialiasing under the default
// window font id (glyph pixels are the text colour or untouched), and the
// test clock.
#pragma once

#include "FramePicture.h"
#include "UiImageFixture.h"
#include "UiTestWindows.h"

#include <DX9_NDxDraw.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>
#include <layer/clock.h>

#include <functional>
#include <string>

namespace uitest {

class UiSceneFixture : public UiImageFixture, public UiFixture {
 protected:
  static constexpr uint32_t kBackground = 0xFF102030;
  static constexpr int kGlyph = 16;  // full-width advance and line height of the font

  void SetUp() override {
    UiImageFixture::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(500000);
    m_Fonts = new qvk::CNFontManager(&graphics_);
    auto* font = new qvk::CNStdFont(&graphics_);
    const std::u16string face = u"ＭＳ ゴシック";
    std::string bytes(face.size() * 2 + 1, '\0');
    bytes.resize(size_t(WideCharToMultiByte(932, 0, face.c_str(), int(face.size()), bytes.data(),
                                            int(bytes.size()), nullptr, nullptr)));
    ASSERT_TRUE(font->Create(bytes.c_str(), SHIFTJIS_CHARSET, kGlyph, qvk::NFONT_NONANTIALIASED, nullptr, 256,
                             256, 4, 0xFFFFFF, 0, 0x202020));
    m_Fonts->AddFont(Ui().GetMetric(GWM_DEFAULT_FONT), qvk::TNref_ptr<qvk::CNFont>(font));
    m_Interface->m_pFontMan = m_Fonts;
    Ui().GetImageSrc()->LoadAll();
    FinishLoads();
  }
  void TearDown() override {
    Ui().Term();
    Ui().ReleaseUIImages();
    m_Interface->m_pFontMan = nullptr;
    m_Fonts->ReleaseAll();
    delete m_Fonts;
    layer::UseTestClock(false);
    UiImageFixture::TearDown();
  }
  // What the frame's draw-begin sets: alpha blending, texture alpha modulated by the vertex alpha.
  void FrameStates() {
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetBlendMode(device_, 0);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  // One frame of the whole UI over the background, in the frame's alpha-blended 2D states.
  std::vector<uint32_t> DrawUi() {
    return DrawWith([this] { Ui().Draw(&graphics_, 0); });
  }
  // One frame of a drawing step over the background, in the same states.
  std::vector<uint32_t> DrawWith(const std::function<void()>& draw) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    FrameStates();
    draw();
    device_->EndScene();
    return Frame();
  }
  // Text drawn in the box: each pixel the text colour or the picture below, and glyph pixels on every glyph.
  void ExpectText(const std::vector<uint32_t>& frame, const FramePicture& below, const RECT& box,
                  uint32_t argb, int glyphs) {
    int other = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
      for (LONG x = box.left; x < box.right; ++x) {
        const uint32_t c = frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
        other += c != (argb & 0xFFFFFF) && c != (below.At(x, y) & 0xFFFFFF);
      }
    EXPECT_EQ(other, 0) << "other colours in the text box";
    const int text = FramePicture::Count(frame, box, argb);
    EXPECT_GE(text, glyphs * 12) << "too few glyph pixels";
    for (int i = 0; i < glyphs; ++i) {
      const RECT cell{box.left + i * kGlyph, box.top, box.left + (i + 1) * kGlyph, box.bottom};
      EXPECT_GT(FramePicture::Count(frame, cell, argb), 4) << "glyph " << i;
    }
  }

  qvk::CNFontManager* m_Fonts = nullptr;
};

}  // namespace uitest
