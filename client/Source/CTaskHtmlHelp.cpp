/*
 * Shows local help pages in an embedded browser and walks through them as a small state machine
 * kept in m_nPage. A link only stores a number in m_nCommand; Exec picks it up on a later step,
 * and HandleCommand changes the page and builds a new browser. Form input collects in m_Fields,
 * which fills the placeholders of later pages and the call request sent to the server. On the
 * consent route no browser exists until OnWaitCount delivers the waiting count.
 */
#include "CTaskHtmlHelp.h"

#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameModes.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"
#include "TitleScreenSteps.h"
#include "WholeFile.h"

#include <DX9_CNDxGraphics.h>
#include <Dx8_CNDxInput.h>
#include <Dx8_CNKeyMapManager.h>
#include <Gam_CNFileSys.h>
#include <Win_CBaseWnd.h>
#include <Win_CNBrowserWindow.h>

#include <new>
#include <vector>

namespace {

struct t_Page {
  int32_t nId;
  const char* pszFile;
};

// The row with id -1 ends the table: PageFile stops there, so new pages must go before it.
constexpr t_Page kPages[] = {{0, "help/cancel.htm"},   {1, "help/douisyo_frame.htm"},  {2, "help/sousin.htm"},
                             {3, "help/kakunin.htm"},  {4, "help/gmcall_finish.htm"}, {5, "help/error0.htm"},
                             {6, "help/error1.htm"},   {-1, nullptr}};

// The order is fixed: the constructor gives entry i the command i + 1, so "next" is 1 and
// "gmcall_cancel" is 5, matching the kCmd constants.
constexpr const char* kCommandNames[] = {"next", "back", "return", "gmcall", "gmcall_cancel"};

struct t_Placeholder {
  const char* pszPattern;
  const char* pszField;
};
constexpr t_Placeholder kPlaceholders[] = {
    {"$[wait_count]", "wait_count"}, {"$[mode]", "mode"}, {"$[contents]", "contents"}};

constexpr char kFieldMode[] = "mode";
constexpr char kFieldContents[] = "contents";
// The full-width minus of code page 932.
constexpr char kDash[] = "\x81\x7C";
constexpr size_t kValueBuffer = 1024;
constexpr int kSysChatType = 14;
constexpr uint32_t kSysColour = 4;
constexpr uint32_t kMsgCallSent = 4701;
constexpr uint32_t kMsgCallCancelled = 4700;
constexpr uint16_t kShiftKey = 0x101;

qvk::CNDxGraphics* Graphics() { return g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr; }

// The page's text; empty when it cannot be read.
std::string ReadPage(const std::string& strPath) {
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(strPath, bytes)) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// The command rows point at slots inside this object and the slots point back at the task, so the
// task must stay at one address while a browser uses the table. The dialog box mode pushed here is
// popped in the destructor.
CTaskHtmlHelp::CTaskHtmlHelp(const RECT& rcBrowser, int nKind)
    : m_nPage(nKind == 0 ? kPageConsent : kPageCancel), m_rcBrowser(rcBrowser) {
  for (int i = 0; i < 5; ++i) {
    m_CommandSlots[i] = {this, i + 1};
    m_Commands[i] = {kCommandNames[i], OnCommand, &m_CommandSlots[i]};
  }
  // The table is handed to the browser without a length, so this null row marks its end.
  m_Commands[5] = {nullptr, nullptr, nullptr};
  if (qvk::CNDxGraphics* pGraphics = Graphics()) pGraphics->PushDialogBoxMode();
}

CTaskHtmlHelp::~CTaskHtmlHelp() {
  CloseBrowser();
  if (qvk::CNDxGraphics* pGraphics = Graphics()) pGraphics->PopDialogBoxMode();
}

// Only stores the command. Acting on it here would destroy the browser while it is still calling
// back. A second link followed before the next step replaces the first.
void CTaskHtmlHelp::OnCommand(void* pUser, const char*, const qvk::t_NBrowserNavigateInfo*) {
  auto* pSlot = static_cast<t_CommandSlot*>(pUser);
  pSlot->pTask->m_nCommand = pSlot->nCommand;
}

// The consent page waits for the server's count, so Init leaves m_pBrowser null there and Exec
// idles until OnWaitCount shows the page.
void CTaskHtmlHelp::Init() {
  CloseBrowser();
  if (m_nPage == kPageConsent) {
    SendWaitCountRequest();
    return;
  }
  ShowOrEnd();
}

void CTaskHtmlHelp::Term() { CloseBrowser(); }

void CTaskHtmlHelp::CloseBrowser() {
  if (m_pBrowser != nullptr) m_pBrowser->Destroy();
  m_pBrowser.reset();
}

// Meant for the consent page only: an answer arriving on another page ends the task. A count of 3
// becomes the field "wait_count" = "3", while -1 stores no field and switches to the error page.
void CTaskHtmlHelp::OnWaitCount(int nCount) {
  if (m_nPage != kPageConsent) {
    Kill(KILL_NOW);
    return;
  }
  if (nCount == -1)
    m_nPage = kPageNoCount;
  else
    m_Fields.emplace("wait_count", std::to_string(nCount));
  ShowOrEnd();
}

void CTaskHtmlHelp::ShowOrEnd() {
  ShowPage();
  if (m_pBrowser == nullptr) Kill(KILL_NOW);
}

// Id 4 gives "help/gmcall_finish.htm"; id 7 runs into the end row and gives null.
const char* CTaskHtmlHelp::PageFile(int32_t nPage) {
  for (const t_Page* p = kPages; p->nId != -1; ++p)
    if (p->nId == nPage) return p->pszFile;
  return nullptr;
}

// The old browser goes first, so after any failure m_pBrowser is null. Callers test exactly that
// to decide whether to end the task.
void CTaskHtmlHelp::ShowPage() {
  CloseBrowser();
  const char* pszFile = PageFile(m_nPage);
  if (pszFile == nullptr) return;
  const std::string path = g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString(pszFile)
                               : std::string(pszFile);
  m_pBrowser.reset(OpenPage(path));
}

// The caller owns the returned window. Until the release at the end the unique_ptr holds it, so
// each early return frees it.
qvk::CNBrowserWindow* CTaskHtmlHelp::OpenPage(const std::string& strPath) {
  auto pBrowser = std::unique_ptr<qvk::CNBrowserWindow>(new (std::nothrow) qvk::CNBrowserWindow);
  if (pBrowser == nullptr) return nullptr;
  CZorvAppCl* pApp = GetZorvApp();
  pBrowser->SetCallbacks(pApp != nullptr ? pApp->m_pPreTranslateMsgManager : nullptr,
                         g_pGameInterface != nullptr ? g_pGameInterface->m_pWinMsgRouter : nullptr);
  const HWND hMain = g_pGameInterface != nullptr && g_pGameInterface->m_pMainWnd != nullptr
                         ? g_pGameInterface->m_pMainWnd->m_hWnd
                         : nullptr;
  if (pBrowser->Create(hMain, &m_rcBrowser) != 1) return nullptr;
  // Set before Navigate, so that the commands are known by the time the page's links can be used.
  pBrowser->SetCommandTable(m_Commands);
  const std::string copy = CopyPathOf(strPath);
  // The copy is written anew at each showing because the fields change between pages; the original
  // page keeps its placeholders. An unreadable page gives empty text.
  WriteWholeFile(copy, FillPlaceholders(ReadPage(strPath), m_Fields));
  pBrowser->Navigate(copy.c_str(), nullptr);
  return pBrowser.release();
}

// "help/sousin.htm" becomes "help/sousin_.htm". A dot before the last slash belongs to a folder,
// so "a.b/page" becomes "a.b/page_".
std::string CTaskHtmlHelp::CopyPathOf(const std::string& strPath) {
  const size_t slash = strPath.find_last_of("/\\");
  const size_t dot = strPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return strPath + "_";
  return strPath.substr(0, dot) + "_" + strPath.substr(dot);
}

// Each round replaces the leftmost placeholder at or after from. With mode = "x", "A$[mode]B"
// matches at 1, loses 7 characters, becomes "AxB", and the search goes on at 2.
std::string CTaskHtmlHelp::FillPlaceholders(const std::string& strPage,
                                            const std::map<std::string, std::string>& fields) {
  std::string text = strPage;
  size_t from = 0;
  for (;;) {
    size_t best = std::string::npos;
    const t_Placeholder* found = nullptr;
    for (const t_Placeholder& p : kPlaceholders) {
      const size_t at = text.find(p.pszPattern, from);
      // A pattern that is not found yields npos, which is never below best, so found stays null
      // once no placeholder is left.
      if (at < best) {
        best = at;
        found = &p;
      }
    }
    if (found == nullptr) return text;
    text.erase(best, std::char_traits<char>::length(found->pszPattern));
    const auto field = fields.find(found->pszField);
    // A placeholder whose field was never set is removed from the page rather than shown.
    const std::string value = field != fields.end() ? field->second : std::string();
    text.insert(best, value);
    from = best + value.size();
  }
}

void CTaskHtmlHelp::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0 || m_pBrowser == nullptr) return;
  // The window can vanish without a command, for example when it is closed; the task then ends
  // too.
  if (!IsWindow(m_pBrowser->GetHwnd())) {
    Kill(KILL_NOW);
    return;
  }
  // True means the task has killed itself, so the keys are not looked at any more.
  if (HandleCommand(info)) return;
  const qvk::CNKeyMapManager* pKeys = g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr;
  if (IsTitleKeyPressed(DIK_ESCAPE) && pKeys != nullptr && pKeys->GetCurrentState().m_byKeyState[kShiftKey] != 0)
    Kill(KILL_NOW);
}

// A field that cannot be read keeps its earlier value in m_Fields, but the returned message stays
// empty if the textarea fails, which sends the caller to the error page.
std::string CTaskHtmlHelp::ReadForm() {
  std::string message;
  for (const char* pszTag : {"select", "textarea"}) {
    const char* pszName = pszTag[0] == 's' ? kFieldMode : kFieldContents;
    char szValue[kValueBuffer] = {};
    if (!m_pBrowser->GetAttributeString(pszTag, pszName, 0, "value", szValue, kValueBuffer)) continue;
    m_Fields[pszName] = szValue;
    if (pszName == kFieldContents) message = szValue;
  }
  return message;
}

bool CTaskHtmlHelp::HandleCommand(const qvk::t_NTaskFrameInfo& info) {
  // While a mode change is pending the command stays stored and is tried again on the next step.
  if (m_pBrowser == nullptr || m_nCommand == 0 || IsModeRequestPending(info.m_pTaskSys)) return false;
  const int32_t nCommand = m_nCommand;
  m_nCommand = 0;
  auto end = [this] {
    Kill(KILL_NOW);
    return true;
  };
  switch (nCommand) {
    case kCmdNext:
      if (m_nPage == kPageCancel) {
        m_nPage = kPageConsent;
      } else if (m_nPage == kPageConsent || m_nPage == kPageBadMessage) {
        m_nPage = kPageForm;
      } else if (m_nPage == kPageForm) {
        const std::string message = ReadForm();
        // The length counts bytes, not characters: 255 bytes go to the confirm page, while 0 or
        // 256 go to the bad-message page.
        m_nPage = !message.empty() && message.size() <= kMaxMessage ? kPageConfirm : kPageBadMessage;
      } else {
        return end();
      }
      break;
    case kCmdBack:
      if (m_nPage != kPageConfirm) return end();
      m_nPage = kPageForm;
      break;
    case kCmdCall:
      SendCallRequest();
      m_nPage = kPageSent;
      break;
    case kCmdCancelCall:
      SendCancelRequest();
      return end();
    // The "return" command has no case of its own and ends the task here.
    default:
      return end();
  }
  ShowPage();
  return m_pBrowser == nullptr ? end() : false;
}

void CTaskHtmlHelp::SendWaitCountRequest() { NetSendHelpWait(); }

void CTaskHtmlHelp::SendCallRequest() {
  // A field that was never read is sent as an empty string.
  auto field = [this](const char* pszName) {
    const auto found = m_Fields.find(pszName);
    return found != m_Fields.end() ? found->second : std::string();
  };
  NetSendHelpPageReq({{"mode", field(kFieldMode)}, {"contents", field(kFieldContents)}});
  PutSysMsg(kSysChatType, kSysColour, kMsgCallSent);
}

void CTaskHtmlHelp::SendCancelRequest() {
  NetSendHelpPageReq({{"mode", "cancel"}, {"textarea", kDash}});
  PutSysMsg(kSysChatType, kSysColour, kMsgCallCancelled);
}
