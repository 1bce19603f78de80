// The status display as a small framed box (window 4): the own character's
// name in the caption, HP and TP gauges, the experience strip and the level.
#pragma once

#include "CGWStaticText.h"
#include "CGWStatusInfo.h"

class CGWStatusInfo_TypeBox : public CGWStatusInfo {
 public:
  static constexpr uint32_t kMenuBar = 2;

  void DrawCaptionText(CGWDrawContext* ctx, const RECT* frame) override;
  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnMoveTo(int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;
  int OnNcContextMenu(uint32_t keys, int x, int y) override;
  int OnUpdate() override;

  // After a floor is built: the values at once, with no trailing part.
  void RefreshFromOwnChara();
  void SetLevel(int32_t level);
  const CGWStaticText& LevelText() const { return m_LevelText; }

 private:
  // The caption and the values from the own character and its data.
  bool ReadOwn();

  CGWStaticText m_LevelText;
};

using CGWStatusInfoTypeBox = CGWStatusInfo_TypeBox;
