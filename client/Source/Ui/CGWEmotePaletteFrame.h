// The emote palette of the play screen: the character's motions and the
// balloons it may use as icons under two tabs. A double click plays the
// emote; an icon dragged onto a shortcut bar or the macro editor is
// registered there.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWTabCtrl.h"

class CGWEmotePaletteFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kTabId = 100, kViewId = 101;
  enum ETab { kTabMotion = 0, kTabBalloon = 1 };

  CGWEmotePaletteFrame() = default;
  ~CGWEmotePaletteFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // After the server named the usable balloons: every balloon not hidden,
  // whichever tab shows.
  void RefreshBalloons();
  // The view holds the tab's emotes.
  void Fill(int nTab);
  // Plays the emote of the view's item (motion) or runs its command (balloon).
  void PlayItem(int nItem);
  // The item dragged from the view was let go at the mouse position.
  void DropItem(int nItem);

  CGWTabCtrl& Tabs() { return m_Tab; }
  CGWIconViewCtrl& View() { return m_View; }

 private:
  void AddEntry(int32_t nIndex);
  void Layout();

  CGWTabCtrl m_Tab;
  CGWIconViewCtrl m_View;
};
