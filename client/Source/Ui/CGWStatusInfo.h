// What the two status displays (the box and the bar) share: the own
// character's values copied each frame, the lot button, the skin of
// "ui\statusinfobox.bcv", the switch to the other display on a right click
// and the own character targeted by a left click on the frame.
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWInfoIcon.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <string>

class CActorCl;

class CGWStatusInfo : public CGWBase {
 public:
  static constexpr uint32_t kLotButtonId = 1000;
  // Skin image ids.
  static constexpr uint32_t kImgExpBack = 10005;
  static constexpr uint32_t kImgHpFront = 10002;
  static constexpr uint32_t kImgTpFront = 10004;
  static constexpr uint32_t kImgExpFront = 10006;
  static constexpr uint32_t kImgDanger = 10007;
  static constexpr uint32_t kImgHpUp = 10008;
  static constexpr uint32_t kImgTpUp = 10009;
  static constexpr uint32_t kImgDangerUp = 10010;
  static constexpr uint32_t kImgLeader = 10011;

  int OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;

  // Store both and keep the value inside 0..max.
  void SetHp(int32_t value, int32_t max);
  void SetTp(int32_t value, int32_t max);
  void SetExp(int32_t value, int32_t max);

  int32_t m_nDispHp = 0;
  int32_t m_nDispTp = 0;
  int32_t m_nLevel = 0;
  int32_t m_nHp = 0;
  int32_t m_nHpMax = 0;
  int32_t m_nTp = 0;
  int32_t m_nTpMax = 0;
  int32_t m_nExp = 0;
  int32_t m_nExpMax = 1000;
  uint8_t m_bLeader = 0;

 protected:
  // The lot button at (x, y), the skin and the notice strip in its box;
  // per-frame update on.
  int CreateParts(int lotX, int lotY, const RECT& strip);
  // The short height, or the tall one while notices are pending.
  int HeightForNotices(int shortHeight, int tallHeight) const;
  // The lot button, and the menu item that switches to the display of that type.
  bool HandleCommand(uint32_t code, uintptr_t a, uint32_t switchItem, uint32_t switchType);
  // The one-item menu at the screen point.
  int TrackSwitchMenu(uint32_t item, const char16_t* text, int x, int y);
  // HP, TP, their trailing values and the leader flag from the own actor, and
  // its name cut to maxChars; null (nothing changed) without an own actor.
  const CActorCl* ReadOwnActor(std::u16string* name, size_t maxChars);
  // The displayed values are never above their maxima.
  void LimitTrailing();
  // trunc(m_nExp / m_nExpMax x scale); 0 while the maximum is not positive.
  int ExpShare(int scale) const;
  // The text in a font, left end at x, or right end at right measured in measureFont.
  void DrawTextAt(CGWDrawContext* ctx, uint32_t font, int x, int y, const char16_t* text, uint32_t argb);
  void DrawTextRight(CGWDrawContext* ctx, uint32_t font, uint32_t measureFont, int right, int y,
                     const char16_t* text, uint32_t argb);
  // A number text of printf's format in a 32-character buffer.
  static void Format(char16_t (&out)[32], const char* format, ...) __attribute__((format(printf, 2, 3)));
  void DrawSkinImage(CGWDrawContext* ctx, uint32_t id, int l, int t, int r, int b,
                     uint32_t argb = 0xFFFFFFFF);

  CGWButtonCtrl m_LotButton;
  CGWUiSkinManager m_Skin;
  CGWInfoIcon m_InfoIcon;
};
