// The mini map (window 13): the current floor's map around the own
// character with markers for its gates and for party members in the same
// area, the own lattice coordinates and, on floors with a time limit, the
// remaining time under a red caption. Three modes kept in the own character
// data: 0 minimised, 1 small, 2 large; when it changes size it keeps one of
// four corners where it is.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <string>

class CFloorCl;

class CGWMiniMap : public CGWLayoutFrame {
 public:
  enum EAnchor { kTopRight = 0, kTopLeft = 1, kBottomRight = 2, kBottomLeft = 3 };
  enum : uint32_t {
    kCmdTopRight = 1000,
    kCmdTopLeft = 1001,
    kCmdBottomRight = 1002,
    kCmdBottomLeft = 1003,
    kCmdGates = 1004,
    kCmdParty = 1005,
  };
  static constexpr uint32_t kImgPanel = 200003;
  static constexpr uint32_t kGateColour = 0xC04070FF;
  static constexpr uint32_t kPartyColour = 0xFFE08040;

  CGWMiniMap() = default;
  ~CGWMiniMap() override;

  int OnCreate(const CGWCreateParams* params) override;
  int HitTest(POINT screen) override;
  int DrawFrame(CGWDrawContext* ctx) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnNcContextMenu(uint32_t modifiers, int x, int y) override;

  // Hidden: a stored mode 0 becomes 2, result 1. Shown: mode 0 cycles the
  // stored mode 2 -> 1 -> 0 -> 2, another is stored; result 2 (1 when the
  // stored mode was 0). Then a sized mode shows the frame normally at its
  // size; mode 0 minimises it and gives 0.
  int SetMode(int nMode);
  // The size of the mode (small while minimised), the anchor corner kept.
  void Reanchor();
  // The current floor's name, cut with "..." to the client width less 32.
  void UpdateCaption();
  int GetAnchor() const { return m_nAnchor; }
  bool HasTimeLimit() const { return m_byTimeLimit != 0; }

  // Width and height of the frame for a mode (1 small, 2 large), the floor
  // with or without a map and the time-limit strip, over a caption of that height.
  static SIZE FrameSize(int nMode, bool bHasMap, bool bTimeLimit, int nCaptionHeight);
  // "X:%04d  Y:%04d", or "X:----  Y:----" without a map.
  static std::u16string CoordText(bool bHasMap, int nX, int nY);
  // "制限時間:" and hours, minutes and seconds; dashes while no limit runs;
  // a count of 2^31 and more (a limit that has passed) as 0.
  static std::u16string TimeText(bool bRunning, uint32_t dwRemainingSec);
  // The text cut to maxWidth pixels of font 7 with "..." (alone when nothing fits).
  static std::u16string CutCaption(const std::u16string& text, int nMaxWidth, int* pWidth);

 private:
  // The floor the own character is on, and whether it has a map; the
  // time-limit flag is taken from it.
  const CFloorCl* CurrentFloor();
  SIZE CurrentSize();
  void DrawMarkers(CGWDrawContext* ctx, const CFloorCl& floor, int nSquare);
  void DrawPanel(CGWDrawContext* ctx, bool bHasMap);
  void DrawRedCaption(CGWDrawContext* ctx);

  int m_nAnchor = kTopRight;
  CGWUiSkinManager m_Skin;
  std::u16string m_Caption;
  int m_nCaptionWidth = 0;
  uint8_t m_byTimeLimit = 0;
};
