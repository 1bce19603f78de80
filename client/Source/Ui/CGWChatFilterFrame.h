// The chat filter frame: one page per chat window under tabs, a button
// that puts every page back to its defaults and one that closes the frame.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWTabCtrl.h"

#include <Sys_TNref_ptr.h>

#include <vector>

class CGWOptChatWnd;

class CGWChatFilterFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kTabId = 1, kDefaultsId = 2, kCloseId = 3, kFirstPageId = 10;
  static constexpr int kPages = 3;

  CGWChatFilterFrame() = default;
  ~CGWChatFilterFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Shows the page of chat window 1..3 alone and selects its tab.
  void SelectPage(int nWindow);
  void RefreshAll();
  void RestoreDefaults();

  CGWOptChatWnd* GetPage(int nWindow) const;
  CGWTabCtrl& Tabs() { return m_Tab; }
  CGWButtonCtrl& DefaultsButton() { return m_Buttons[0]; }
  CGWButtonCtrl& CloseButton() { return m_Buttons[1]; }

 private:
  bool MakeButtons(int w, int h);

  std::vector<qvk::TNref_ptr<CGWOptChatWnd>> m_Pages;
  CGWTabCtrl m_Tab;
  CGWButtonCtrl m_Buttons[2];
};
