// The embedded browser the game holds: a thin facade over the implementation
// (created by Create), which also keeps the browser's own context menu away
// (while it is disabled), passes keys typed into the page on to the main
// window and gives the page its keyboard accelerators.
#pragma once

#include "Win_CNBrowserWindowBase.h"
#include "Win_CPreTranslateMsg.h"
#include "Win_CWinMsgRouter.h"

namespace qvk {

class CNBrowserWindow : public CNBrowserWindowBase,
                        public CNPreTranslateMsgCallback,
                        public CNWinMsgCallback {
 public:
  CNBrowserWindow() = default;
  ~CNBrowserWindow() override;

  // The message hooks Create registers with; call before Create.
  void SetCallbacks(CNPreTranslateMsgManager* pManager, CNWinMsgRouter* pRouter);

  // Fails unless the program has set up the ActiveX host.
  int Create(HWND hParent, const RECT* pArea) override;
  // Also forgets the hooks given to SetCallbacks.
  void Destroy() override;
  void Navigate(const char* pszURL, const char* pszTargetFrame) override;
  void GetLocationURL(char* pszBuffer, uint32_t uSize) override;
  void EnableContextMenu(int bEnable) override;
  int IsContextMenuEnabled() override { return m_bContextMenu; }
  void SetUserOption(int nOption) override;
  int GetUserOption() override { return m_nUserOption; }
  void SetUserOption2(int nOption) override;
  void SetUserOption3(int nOption) override;
  int WriteHtml(const char* pszHtml) override;
  void SetCommandTable(const t_NBrowserCommand* pTable) override;
  HWND GetHwnd() override;
  int GetAttributeBool(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                       int* pValue) override;
  int GetAttributeString(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                         char* pszBuffer, uint32_t uSize) override;
  int SetAttributeBool(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                       int nValue) override;
  int SetAttributeString(const char* pszTag, const char* pszName, int nIndex, const char* pszAttribute,
                         const char* pszValue) override;
  int GetValue(const char* pszName, int nIndex, char* pszBuffer, uint32_t uSize) override;
  int SetValue(const char* pszName, int nIndex, const char* pszValue) override;
  int GetChecked(const char* pszName, int nIndex, int* pValue) override;
  int SetChecked(const char* pszName, int nIndex, int nValue) override;
  int GetSelectedValue(const char* pszSelect, int nIndex, char* pszBuffer, uint32_t uSize) override;
  int SelectOption(const char* pszSelect, int nIndex, const char* pszOptionValue) override;
  int GetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue, char* pszBuffer,
                    int nSize) override;
  int SetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                    const char* pszText) override;
  // Null: the control stays private to the implementation.
  IWebBrowser2* GetWebBrowser() override { return nullptr; }
  int IsDocumentComplete() override;

  // Eats the context-menu messages of the page while the menu is disabled.
  UINT PreTranslate(MSG* pMsg) override;
  // WM_DESTROY of the main window destroys the browser; WM_KEYDOWN goes to
  // the page's accelerators. Always 0.
  UINT OnWinMsg(CNWinMsgRouter* pRouter, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                LRESULT* pResult) override;

 private:
  bool IsContextMenuMessage(const MSG& msg) const;
  void OnKeyDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
  void StoreUserOption(int nOption);
  // The operation of the implementation; nothing and 0 without one.
  template <class R, class... Params, class... Args>
  R Forward(R (CNBrowserWindowBase::*pOperation)(Params...), Args... args) {
    return m_pImpl != nullptr ? (m_pImpl->*pOperation)(args...) : R();
  }

  HWND m_hParent = nullptr;
  CNBrowserWindowBase* m_pImpl = nullptr;
  int m_bContextMenu = 0;
  int m_nUserOption = 0;
  CNPreTranslateMsgManager* m_pPreTranslateManager = nullptr;
  CNWinMsgRouter* m_pWinMsgRouter = nullptr;
  bool m_bResendingEscape = false;  // the Escape sent back must not be handled twice
};

}  // namespace qvk
