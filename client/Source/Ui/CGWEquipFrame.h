// The equipment window inside the inventory: a frame around the panel that
// does the work; control 3 of the inventory, and drag source and target 3.
#pragma once

#include "CGWEquipWnd.h"
#include "CGWLayoutFrame.h"

class CGWEquipFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kPanelId = 100;

  CGWEquipFrame() = default;
  ~CGWEquipFrame() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 50 */ int OnResize(int w, int h) override;

  CGWEquipWnd& Panel() { return m_Panel; }
  // Both figures again from the actor.
  void SetCharaModel(const CActorCl& actor) { m_Panel.SetCharaModel(actor); }

 private:
  CGWEquipWnd m_Panel;
};
