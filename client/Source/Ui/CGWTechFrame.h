// The technique window: the own techniques on four tabs (all, and one for
// each deck cost), with a waste bin. Techniques are used by a double click,
// dragged onto the shortcut bars or into the macro editor, forgotten over
// the waste bin or through the context menu; every change goes to the server.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWSkillDeck.h"
#include "CGWSkillViewCtrl.h"
#include "CGWTabCtrl.h"

#include <algorithm>

class CGWTechFrame : public CGWLayoutFrame {
 public:
  static constexpr int kViews = 4;
  static constexpr int kRows = 50;
  static constexpr uint32_t kTabId = 100;
  static constexpr uint32_t kForgetBoxId = 1400;
  enum : uint32_t { kMenuInfo = 1, kMenuDeck = 2, kMenuForget = 3 };

  CGWTechFrame() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;
  int OnUpdate() override;

  void ClearViews();
  void FillEmptyRows(int n);
  void UpdateViewLayouts();
  bool AddTech(uint32_t techId, int ignored, uint32_t iconIndex, int32_t cost);
  // Every view anew from the own technique list.
  void Refill();
  void TrackContextMenu(int x, int y, uint32_t techId);
  void ConfirmForget();
  bool IsInTrash(int x, int y) const;
  // The deck's slots as the server opened them.
  void RefreshDeckSize();
  CGWSkillViewCtrl& View(int i) { return m_Views[i]; }
  CGWTabCtrl& Tabs() { return m_Tab; }
  CGWSkillDeck& Deck() { return m_Deck; }
  const CGWSkillDeck& Deck() const { return m_Deck; }

 private:
  CGWSkillViewCtrl& CurrentView() { return m_Views[std::clamp(m_Tab.GetCurTab(), 0, kViews - 1)]; }
  uint32_t SelectedTech();
  // A battle command's icon on the battle bar's button.
  void SetCommandIcon(uint32_t techId);
  void DragEnded(CGWSkillViewCtrl& view, int row);

  CGWTabCtrl m_Tab;
  CGWSkillViewCtrl m_Views[kViews];
  CGWSkillDeck m_Deck;
  RECT m_rcTrash{0, 0, 0, 0};
  // The technique list's count at the last refill; -1 before the first.
  int m_nFilledCount = -1;
};
