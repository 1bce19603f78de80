// The guide's text markup: plain characters, tags in angle brackets for
// colour, underline, inline images and line breaks, and line feeds. Parsed
// into one piece per character or image, laid out in lines of a wrap width,
// revealed a piece every two steps, and drawn.
#pragma once

#include "CVimmickTextData.h"

#include <DX9_CNDrawVertexBuffer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvk {
class CNDxGraphics;
}

class CVimmickTextManager {
 public:
  static constexpr size_t kMaxText = 1023;
  static constexpr uint32_t kFontId = 7;

  CVimmickTextManager() = default;
  virtual ~CVimmickTextManager() = default;
  CVimmickTextManager(const CVimmickTextManager&) = delete;
  CVimmickTextManager& operator=(const CVimmickTextManager&) = delete;

  // Frees the pieces and zeroes the layout and the reveal; the line box
  // height stays.
  void Clear();
  void SetWrapWidth(int32_t n) { m_nWrapWidth = n; }
  void SetLineHeight(int32_t n) { m_nLineHeight = n; }
  void SetLineBoxHeight(int32_t n) { m_nLineBoxHeight = n; }

  // Appends the pieces of a marked-up text (null: empty).
  void Parse(const char16_t* pszText);
  // One piece per character; a character the font cannot measure adds nothing.
  void AddText(const std::u16string& text, uint32_t dwColor, bool bUnderline, uint32_t dwFontId);
  // An image of the image map; without a source rectangle the whole texture,
  // which must be there already (else its load is asked for and nothing added).
  void AddImage(const std::string& name, const RECT* pSrc);
  void NewLine();
  void Tick();
  void RevealAll() { m_nRevealed = m_nPieceCount; }
  // The revealed pieces with their origin at (x, y); centred: each in the
  // middle of the line box.
  void Draw(qvk::CNDxGraphics* pGraphics, int32_t x, int32_t y, bool bCentred);

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  int32_t GetRevealed() const { return m_nRevealed; }
  int32_t GetPieceCount() const { return m_nPieceCount; }
  const std::vector<std::unique_ptr<CVimmickTextData>>& GetPieces() const { return m_Pieces; }

 private:
  void Append(std::unique_ptr<CVimmickTextData> piece, int32_t w, int32_t h);

  std::vector<std::unique_ptr<CVimmickTextData>> m_Pieces;
  // Images asked for whose textures were not there yet: held until Clear,
  // so that their loads go on.
  std::vector<std::shared_ptr<CGWTexture>> m_Pending;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nPenX = 0;
  int32_t m_nPenY = 0;
  int32_t m_nWrapWidth = 0;
  int32_t m_nLineHeight = 0;
  std::unique_ptr<qvk::CNDrawVertexBuffer> m_pUnderline;
  uint32_t m_dwClock = 0;
  int32_t m_nRevealed = 0;
  int32_t m_nPieceCount = 0;
  int32_t m_nLineBoxHeight = 0;
};
