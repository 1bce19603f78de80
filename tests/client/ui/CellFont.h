// A font of fixed cells for measuring tests: 8 pixels below U+0080, 16 from
// there on, 16 high, that writes down what it draws; and a game interface that
// holds it as the UI's default font.
#pragma once

#include "CGameInterfaceCl.h"

#include <Bas_GNStr.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

#include <string>
#include <vector>

namespace uitest {

constexpr int kCellFontID = 7;  // the UI's default font
constexpr int kHalfCell = 8;
constexpr int kFullCell = 16;

class CellFont : public qvk::CNFont {
 public:
  bool GetGlyphW(uint16_t code, qvk::t_GlyphInfo* info, bool) override {
    *info = {};
    info->m_nWidth = code < 0x80 ? kHalfCell : kFullCell;
    info->m_nHeight = 16;
    return true;
  }
  bool GetGlyphA(const char* c, qvk::t_GlyphInfo* info, bool flush) override {
    return GetGlyphW(static_cast<uint8_t>(*c), info, flush);
  }
  int GetWidth() const override { return kFullCell; }
  int GetPixelHeight() const override { return 16; }
  int GetSize() const override { return kFullCell; }
  void FlushGlyphCache() override {}
  // Writes "x,y text" and the colour for each text drawn.
  HRESULT DrawTextW(IDirect3DDevice9*, int x, int y, const RECT*, const char16_t* text, int length,
                    uint32_t color) override {
    m_colors.push_back(color);
    if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
    m_drawn.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                      qvk::NToString(std::u16string(text, size_t(length))));
    return S_OK;
  }

  std::vector<std::string> m_drawn;
  std::vector<uint32_t> m_colors;
};

// Registers a cell font as the UI's default font of `game`, making its font
// manager when it has none; the font is held by the manager.
inline CellFont* UseCellFont(CGameInterfaceCl& game) {
  if (game.m_pFontMan == nullptr) game.m_pFontMan = new qvk::CNFontManager(nullptr);
  auto* font = new CellFont;
  game.m_pFontMan->AddFont(kCellFontID, qvk::TNref_ptr<qvk::CNFont>(font));
  return font;
}

// Releases and deletes the font manager UseCellFont made.
inline void DropFonts(CGameInterfaceCl& game) {
  if (game.m_pFontMan != nullptr) game.m_pFontMan->ReleaseAll();
  delete game.m_pFontMan;
  game.m_pFontMan = nullptr;
}

// The cell font registered for the life of the scope.
class CellFontScope {
 public:
  explicit CellFontScope(CGameInterfaceCl& game) : m_Game(game) { UseCellFont(game); }
  ~CellFontScope() { DropFonts(m_Game); }
  CellFontScope(const CellFontScope&) = delete;
  CellFontScope& operator=(const CellFontScope&) = delete;

 private:
  CGameInterfaceCl& m_Game;
};

// The game interface of the run while it lives, with the cell font registered.
class CellFontGame {
 public:
  CellFontGame() {
    m_pFont = UseCellFont(m_Game);
    SetGameInterface(&m_Game);
  }
  ~CellFontGame() {
    m_Game.m_pWindowsIME = nullptr;  // borrowed
    SetGameInterface(nullptr);
  }
  CellFontGame(const CellFontGame&) = delete;
  CellFontGame& operator=(const CellFontGame&) = delete;

  CGameInterfaceCl m_Game;
  CellFont* m_pFont;  // held by the font manager
};

}  // namespace uitest
