// The banner that names the technique used in battle: the name on a
// three-part ribbon, one ribbon for the player's side and one for the
// enemy's, kept in place over the field view.
#pragma once

#include "CGWBase.h"
#include "CGWStaticText.h"
#include "CGWUiSkinManager.h"

class CGWSkillNameFrame : public CGWBase {
 public:
  static constexpr uint32_t kFont = 20;
  enum : uint32_t { kPlayerLeft = 4000, kEnemyLeft = 4003 };

  CGWSkillNameFrame() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // The name centred at the top; side 1 the player's, 0 the enemy's.
  void SetSkillName(const char16_t* text, uint8_t side);
  // Moves the window to the field view's origin plus the offset.
  void UpdatePosition();
  void SetOffset(int x, int y) { m_nOffsetX = x, m_nOffsetY = y; }
  int GetTextWidth() const { return m_nTextWidth; }
  uint8_t GetSide() const { return m_bySide; }
  CGWStaticText& NameText() { return m_Name; }
  // The three ribbon parts for a window rectangle and a text width.
  static void RibbonRects(const RECT& window, int textWidth, RECT out[3]);

 private:
  static SIZE MeasureText(const char16_t* text);

  CGWStaticText m_Name;
  CGWUiSkinManager m_Skin;
  uint8_t m_bySide = 1;
  int m_nTextWidth = 0;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
};
