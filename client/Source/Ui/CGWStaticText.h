// The label control: the window text wrapped at the client width and at line
// breaks, aligned by ex-style, optionally cut to one line with "...", over an
// optional colour, plate or image. It never takes the mouse.
#pragma once

#include "CGWBase.h"

// Ex-style bits of the static text.
constexpr uint32_t GWS_EX_ST_LEFT = 0x100;
constexpr uint32_t GWS_EX_ST_RIGHT = 0x200;
constexpr uint32_t GWS_EX_ST_ONELINE = 0x10000;
constexpr uint32_t GWS_EX_ST_PLATE = 0x20000;
constexpr uint32_t GWS_EX_ST_VCENTER = 0x40000;

class CGWStaticText : public CGWBase {
 public:
  CGWStaticText() = default;
  ~CGWStaticText() override = default;

  int GetControlType() override { return 15; }
  bool PreCreateWindow(CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t param) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // A plate forces white text.
  void SetTextAndColor(const char16_t* text, uint32_t argb);
  void SetTextColor(uint32_t argb);
  void ClearText() { SetText(u""); }
  uint32_t GetTextColor() const { return m_dwTextColor; }

  uint32_t m_dwBackColor = 0x007F7F7F;

 private:
  // The client rectangle and its visible part, both non-empty; false otherwise.
  bool DrawArea(RECT* client, RECT* visible) const;
  // Draws one line at its aligned place; a one-line text draws the rest of the text cut with "...".
  void DrawLine(CGWDrawContext* ctx, const std::u16string& line, const char16_t* rest, int left, int width,
                int y);

  uint32_t m_dwTextColor = 0xFFFFFFFF;
  bool m_bLineDrawn = false;
};
