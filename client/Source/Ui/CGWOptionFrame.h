// The options window of the play screen: general, graphics, sound and key
// configuration pages under tabs. Every control takes effect when changed;
// one button resets the shown page to its defaults, one closes the frame.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWTabCtrl.h"

#include <Sys_TNref_ptr.h>

#include <vector>

class CGWOptionScrollWnd;
class CGWOptionWnd;

class CGWOptionFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kTabId = 1000, kResetId = 1009, kCloseId = 1010;
  static constexpr uint32_t kFirstPageId = 1001, kFirstHolderId = 1005;
  static constexpr int kMinWidth = 514, kMinHeight = 296;
  enum EPage { kGeneral = 0, kGraphics = 1, kSound = 2, kKeyConfig = 3, kPageCount = 4 };

  CGWOptionFrame() = default;
  ~CGWOptionFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void PostNcDestroy() override;

  // Every page's controls from the stores.
  void LoadAllPages();
  // The general page's reset-positions button and its battle check box.
  void EnableWindowPosReset(bool enable);
  void EnableWndOffInBtl(bool enable);
  // Shows the page's holder alone and makes its tab current; -1 hides all.
  void SelectPage(int index);
  // The current tab's page back to its defaults, then reloaded.
  void ResetCurrentPage();

  CGWOptionWnd* GetPage(int index) const;
  CGWOptionScrollWnd* GetHolder(int index) const;
  CGWTabCtrl& Tabs() { return m_Tab; }

 private:
  bool MakePages();
  void ReleasePages();
  void Layout();

  std::vector<qvk::TNref_ptr<CGWOptionScrollWnd>> m_Holders;
  std::vector<qvk::TNref_ptr<CGWOptionWnd>> m_Pages;
  CGWTabCtrl m_Tab;
  CGWButtonCtrl m_Buttons[2];
};
