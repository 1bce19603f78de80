// The guide's markup as the fuzz targets lay it out: a game interface whose
// font 7 measures every character 8 or 16 wide and 16 high, and the page
// files' folder. Header-only.
#pragma once

#include "CGameInterfaceCl.h"
#include "FuzzFiles.h"
#include "Gam_CNFileSys.h"
#include "Guide/CVimmickTextManager.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace fuzzsupport {

class FixedFont : public qvk::CNFont {
 public:
  bool GetGlyphW(uint16_t code, qvk::t_GlyphInfo* info, bool) override {
    *info = {};
    info->m_nWidth = code < 0x80 ? 8 : 16;
    info->m_nHeight = 16;
    return true;
  }
  bool GetGlyphA(const char* c, qvk::t_GlyphInfo* info, bool flush) override {
    return GetGlyphW(static_cast<uint8_t>(*c), info, flush);
  }
  int GetWidth() const override { return 16; }
  int GetPixelHeight() const override { return 16; }
  int GetSize() const override { return 16; }
  void FlushGlyphCache() override {}
};

// Set as the game's interface on first use, for the run.
inline void UseFixedFont() {
  static const bool made = [] {
    static CGameInterfaceCl game;
    game.m_pFontMan = new qvk::CNFontManager(nullptr);
    game.m_pFontMan->AddFont(7, qvk::TNref_ptr<qvk::CNFont>(new FixedFont));
    SetGameInterface(&game);
    return true;
  }();
  (void)made;
}

// The game's interface with the fixed font and a file system over the run
// folder, made on first use, for the run.
inline qvk::CNFileSys& UseGuideFiles() {
  UseFixedFont();
  static qvk::CNFileSys* const fileSys = [] {
    auto* fs = new qvk::CNFileSys(0.6f, 0x100000, 1024, 4, 180);
    fs->Create({}, RunFolder().string().c_str(), nullptr);
    g_pGameInterface->m_pFileSys = fs;
    return fs;
  }();
  return *fileSys;
}

// The text parsed, revealed step by step and whole, as a balloon text would be.
inline void LayOut(const std::u16string& text, int32_t nWrap) {
  CVimmickTextManager manager;
  manager.SetWrapWidth(nWrap);
  manager.SetLineHeight(16);
  manager.SetLineBoxHeight(16);
  manager.Parse(text.c_str());
  for (int n = 0; n < 4; ++n) manager.Tick();
  manager.RevealAll();
}

}  // namespace fuzzsupport
