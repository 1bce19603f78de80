// The re-learn window: the techniques the character has forgotten and may
// learn again, asked for from the server when the exchange opens and after
// every re-learning; the selected one is re-learnt by its button or the
// context menu, unless the character already knows as many as it can.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWSkillViewCtrl.h"

class CGWRegetSkill : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCloseId = 240, kRelearnId = 241;
  static constexpr uint32_t kFullBoxId = 2400;
  enum : uint32_t { kMenuInfo = 1, kMenuRelearn = 2 };
  // Techniques a character may know, the three battle commands included.
  static constexpr size_t kMaxTechs = 53;

  CGWRegetSkill() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

  bool AddRow(uint32_t techId, int index, uint32_t iconIndex, int32_t cost);
  void ClearRows() { m_View.DeleteAllItems(); }
  // Every row anew from the own re-learn list.
  void Fill();
  bool RequestList();
  void TrackContextMenu(int x, int y);
  void ShowSkillFull();
  CGWSkillViewCtrl& View() { return m_View; }

 private:
  void Relearn();
  // The selected row in the skill information window.
  void ShowInfo();

  CGWSkillViewCtrl m_View;
  CGWButtonCtrl m_Buttons[2];
};
