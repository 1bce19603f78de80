// Task 7: the support-call pages, local HTML pages under "help/" shown in the
// embedded browser over the game window. Before a page is shown its copy
// beside it gets the request's fields filled in; "cmd:" links of the pages
// store a command that the task acts on in its next step. The requests go to
// the game server as message 105. Runs beside the play mode and ends itself
// when the pages close.
#pragma once

#include <Gam_CNTask.h>
#include <Win_CNBrowserWindowBase.h>

#include <win32.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qvk {
class CNBrowserWindow;
}

class CTaskHtmlHelp : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 7;
  // Pages.
  static constexpr int32_t kPageCancel = 0;
  static constexpr int32_t kPageConsent = 1;
  static constexpr int32_t kPageForm = 2;
  static constexpr int32_t kPageConfirm = 3;
  static constexpr int32_t kPageSent = 4;
  static constexpr int32_t kPageNoCount = 5;
  static constexpr int32_t kPageBadMessage = 6;
  // Commands of the "cmd:" links.
  static constexpr int32_t kCmdNext = 1;
  static constexpr int32_t kCmdBack = 2;
  static constexpr int32_t kCmdReturn = 3;
  static constexpr int32_t kCmdCall = 4;
  static constexpr int32_t kCmdCancelCall = 5;
  // A message of the form is 1 to this many bytes.
  static constexpr size_t kMaxMessage = 255;

  // Kind 0: the consent flow (after the waiting count); any other kind: the
  // cancel page. The rectangle is the browser's, in the main window's client area.
  CTaskHtmlHelp(const RECT& rcBrowser, int nKind);
  ~CTaskHtmlHelp() override;

  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // The server's answer to the waiting-count request (-1: not available).
  void OnWaitCount(int nCount);

  // The current page's file made into a browser; no browser for a page not in the table.
  void ShowPage();
  // A browser showing the filled copy of the page; null when it cannot be made.
  qvk::CNBrowserWindow* OpenPage(const std::string& strPath);
  // Acts on the pending command; true when the task killed itself.
  bool HandleCommand(const qvk::t_NTaskFrameInfo& info);

  // The waiting count's request routes the server's answer to this task.
  void SendWaitCountRequest();
  void SendCallRequest();
  void SendCancelRequest();

  // The page's text with the placeholders filled from the fields, in one
  // pass: text taken from a field is never searched again.
  static std::string FillPlaceholders(const std::string& strPage,
                                      const std::map<std::string, std::string>& fields);
  // The copy's path: the page's base name followed by "_", beside it.
  static std::string CopyPathOf(const std::string& strPath);
  // The file of a page id; null for an id not in the table.
  static const char* PageFile(int32_t nPage);

  int32_t GetPage() const { return m_nPage; }
  int32_t GetCommand() const { return m_nCommand; }
  qvk::CNBrowserWindow* GetBrowser() const { return m_pBrowser.get(); }
  const std::map<std::string, std::string>& GetFields() const { return m_Fields; }

 private:
  static void OnCommand(void* pUser, const char* pszArgument, const qvk::t_NBrowserNavigateInfo* pInfo);
  // Reads the form's mode and message into the fields; the message read.
  std::string ReadForm();
  void ShowOrEnd();
  void CloseBrowser();

  int32_t m_nPage;
  RECT m_rcBrowser;
  std::map<std::string, std::string> m_Fields;
  std::unique_ptr<qvk::CNBrowserWindow> m_pBrowser;
  int32_t m_nCommand = 0;
  // The "cmd:" table: each row's user word is the row's slot in m_CommandSlots.
  struct t_CommandSlot {
    CTaskHtmlHelp* pTask;
    int32_t nCommand;
  };
  t_CommandSlot m_CommandSlots[5];
  qvk::t_NBrowserCommand m_Commands[6];
};
