// The macro editor's icon chooser: the icons of the own techniques, items
// and emotes under three tabs. OK tells the owner the chosen icon (1030),
// Cancel and the close box that nothing was chosen (1031); either way the
// chooser goes at the end of the frame.
#pragma once

#include <cstdint>

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWTabCtrl.h"

class CGWMacroIconEditFrame : public CGWBaseFrame {
 public:
  static constexpr uint32_t kChosen = 1030, kCancelled = 1031;
  static constexpr uint32_t kOkId = 1, kCancelId = 2, kTabId = 100, kFirstViewId = 101;
  enum ETab { kTabSkill = 0, kTabItem = 1, kTabEmote = 2, kTabs = 3 };

  CGWMacroIconEditFrame() = default;
  ~CGWMacroIconEditFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Category 0 stands for the base macro icon.
  void SetChoice(uint32_t dwCategory, uint16_t ushEntry);
  uint32_t ChoiceCategory() const { return m_dwCategory; }
  uint16_t ChoiceEntry() const { return m_ushEntry; }
  CGWTabCtrl& Tabs() { return m_Tab; }
  CGWIconViewCtrl& View(int nTab) { return m_Views[nTab]; }

 private:
  void Fill();
  void Layout();
  // The tab page inset on every side: where the views stand.
  RECT ViewRect() const;
  void ShowTab(int nTab);
  // The view's selected item becomes the choice.
  void TakeSelection(const CGWIconViewCtrl& view);
  // Tells the owner and goes at the end of the frame.
  void Finish(bool bChosen);

  CGWTabCtrl m_Tab;
  CGWIconViewCtrl m_Views[kTabs];
  CGWButtonCtrl m_Ok, m_Cancel;
  uint32_t m_dwCategory = 0;
  uint16_t m_ushEntry = 0;
};
