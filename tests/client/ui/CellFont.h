// A font of fixed cells for measuring tests: 8 pixels below U+0080, 16 from
// there on, 16 high; and a game interface that holds it as the UI's default font.
#pragma once

#include "CGameInterfaceCl.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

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
};

// The game interface of the run while it lives, with the cell font registered.
class CellFontGame {
 public:
  CellFontGame() {
    m_Game.m_pFontMan = new qvk::CNFontManager(nullptr);
    m_Game.m_pFontMan->AddFont(kCellFontID, qvk::TNref_ptr<qvk::CNFont>(new CellFont));
    SetGameInterface(&m_Game);
  }
  ~CellFontGame() {
    m_Game.m_pWindowsIME = nullptr;  // borrowed
    SetGameInterface(nullptr);
  }
  CellFontGame(const CellFontGame&) = delete;
  CellFontGame& operator=(const CellFontGame&) = delete;

  CGameInterfaceCl m_Game;
};

}  // namespace uitest
