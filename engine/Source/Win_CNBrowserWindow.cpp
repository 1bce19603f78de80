/*
 * Browser window as the rest of the program uses it: it creates and destroys a CNBrowserWindowATL,
 * passes page operations on to it, and sorts keyboard and mouse messages between page and parent
 * window. SetCallbacks comes before Create, which registers this object with the message router
 * and the pre-translate manager. From then on PreTranslate sees messages before dispatch, and
 * OnWinMsg handles key presses and the destruction of the window. Destroy undoes the registration
 * before it takes the browser down.
 */
#include "Win_CNBrowserWindow.h"

#include "Win_CNBrowserWindowATL.h"

#include <oleidl.h>

#include <cstring>

namespace qvk {

namespace {

constexpr char kHostClass[] = "AtlAxWin71";
constexpr char kDocumentWindowClass[] = "Internet Explorer_Server";
constexpr UINT kFirstKeyMessage = WM_KEYDOWN;
// The range is inclusive and covers more than presses: WM_KEYUP, WM_CHAR and WM_SYSKEYDOWN also
// lie within it.
constexpr UINT kLastKeyMessage = 0x108;

bool IsHeld(int virtualKey) {
  // GetKeyState sets the top bit of its signed result while the key is down, which makes the value
  // negative.
  return GetKeyState(virtualKey) < 0;
}

bool HasClass(HWND hWnd, const char* pszClass) {
  char szClass[64] = {};
  // The comparison is exact and case-sensitive. A class name too long for the buffer is cut off
  // and so does not match.
  return GetClassNameA(hWnd, szClass, sizeof szClass) > 0 && std::strcmp(szClass, pszClass) == 0;
}

// Keys the page never gets as accelerators.
bool IsIgnoredKey(WPARAM key) {
  switch (key) {
    case VK_BACK:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case 'N':
      return true;
    default:
      return false;
  }
}

}  // namespace

CNBrowserWindow::~CNBrowserWindow() {
  Destroy();
}

void CNBrowserWindow::SetCallbacks(CNPreTranslateMsgManager* pManager, CNWinMsgRouter* pRouter) {
  m_pPreTranslateManager = pManager;
  m_pWinMsgRouter = pRouter;
}

int CNBrowserWindow::Create(HWND hParent, const RECT* pArea) {
  WNDCLASSEXA host{};
  host.cbSize = sizeof host;
  // The control host class must already be registered. Testing this first means that a failure
  // leaves an existing browser untouched.
  if (!GetClassInfoExA(GetModuleHandleA(nullptr), kHostClass, &host)) return 0;
  if (m_pImpl != nullptr) Destroy();
  m_pImpl = new CNBrowserWindowATL();
  const int result = m_pImpl->Create(hParent, pArea);
  // On failure no callback is registered, and the implementation object stays in m_pImpl until the
  // next Create or Destroy removes it.
  if (!result) return result;
  m_hParent = hParent;
  if (m_pWinMsgRouter != nullptr) m_pWinMsgRouter->AddCallback(this);
  if (m_pPreTranslateManager != nullptr) m_pPreTranslateManager->AddCallback(this);
  return result;
}

void CNBrowserWindow::Destroy() {
  // Callbacks are removed first because destroying the window sends WM_DESTROY, and OnWinMsg would
  // answer that by calling Destroy again.
  if (m_pPreTranslateManager != nullptr) m_pPreTranslateManager->RemoveCallback(this);
  if (m_pWinMsgRouter != nullptr) m_pWinMsgRouter->RemoveCallback(this);
  // Both pointers are forgotten, so after a Destroy, SetCallbacks has to be called before the next
  // Create for messages to arrive again.
  m_pPreTranslateManager = nullptr;
  m_pWinMsgRouter = nullptr;
  if (m_pImpl == nullptr) return;
  m_pImpl->Destroy();
  delete m_pImpl;
  m_pImpl = nullptr;
}

void CNBrowserWindow::Navigate(const char* pszURL, const char* pszTargetFrame) {
  Forward(&CNBrowserWindowBase::Navigate, pszURL, pszTargetFrame);
}

void CNBrowserWindow::GetLocationURL(char* pszBuffer, uint32_t uSize) {
  Forward(&CNBrowserWindowBase::GetLocationURL, pszBuffer, uSize);
}

void CNBrowserWindow::EnableContextMenu(int bEnable) {
  if (m_pImpl == nullptr) return;
  // The setting is needed twice: PreTranslate reads this copy to filter messages, and the
  // implementation gets its own. Calls made before Create are ignored.
  m_bContextMenu = bEnable;
  m_pImpl->EnableContextMenu(bEnable);
}

// Shared by the three SetUserOption methods, which therefore overwrite one another's value: the
// last call wins.
void CNBrowserWindow::StoreUserOption(int nOption) {
  if (m_pImpl == nullptr) return;
  m_nUserOption = nOption;
  m_pImpl->SetUserOption(nOption);
}

void CNBrowserWindow::SetUserOption(int nOption) {
  StoreUserOption(nOption);
}

void CNBrowserWindow::SetUserOption2(int nOption) {
  StoreUserOption(nOption);
}

void CNBrowserWindow::SetUserOption3(int nOption) {
  StoreUserOption(nOption);
}

int CNBrowserWindow::WriteHtml(const char* pszHtml) {
  return Forward(&CNBrowserWindowBase::WriteHtml, pszHtml);
}

void CNBrowserWindow::SetCommandTable(const t_NBrowserCommand* pTable) {
  Forward(&CNBrowserWindowBase::SetCommandTable, pTable);
}

HWND CNBrowserWindow::GetHwnd() {
  return Forward(&CNBrowserWindowBase::GetHwnd);
}

int CNBrowserWindow::GetAttributeBool(const char* pszTag, const char* pszName, int nIndex,
                                      const char* pszAttribute, int* pValue) {
  return Forward(&CNBrowserWindowBase::GetAttributeBool, pszTag, pszName, nIndex, pszAttribute, pValue);
}

int CNBrowserWindow::GetAttributeString(const char* pszTag, const char* pszName, int nIndex,
                                        const char* pszAttribute, char* pszBuffer, uint32_t uSize) {
  return Forward(&CNBrowserWindowBase::GetAttributeString, pszTag, pszName, nIndex, pszAttribute, pszBuffer,
                 uSize);
}

int CNBrowserWindow::SetAttributeBool(const char* pszTag, const char* pszName, int nIndex,
                                      const char* pszAttribute, int nValue) {
  return Forward(&CNBrowserWindowBase::SetAttributeBool, pszTag, pszName, nIndex, pszAttribute, nValue);
}

int CNBrowserWindow::SetAttributeString(const char* pszTag, const char* pszName, int nIndex,
                                        const char* pszAttribute, const char* pszValue) {
  return Forward(&CNBrowserWindowBase::SetAttributeString, pszTag, pszName, nIndex, pszAttribute, pszValue);
}

int CNBrowserWindow::GetValue(const char* pszName, int nIndex, char* pszBuffer, uint32_t uSize) {
  return Forward(&CNBrowserWindowBase::GetValue, pszName, nIndex, pszBuffer, uSize);
}

int CNBrowserWindow::SetValue(const char* pszName, int nIndex, const char* pszValue) {
  return Forward(&CNBrowserWindowBase::SetValue, pszName, nIndex, pszValue);
}

int CNBrowserWindow::GetChecked(const char* pszName, int nIndex, int* pValue) {
  return Forward(&CNBrowserWindowBase::GetChecked, pszName, nIndex, pValue);
}

int CNBrowserWindow::SetChecked(const char* pszName, int nIndex, int nValue) {
  return Forward(&CNBrowserWindowBase::SetChecked, pszName, nIndex, nValue);
}

int CNBrowserWindow::GetSelectedValue(const char* pszSelect, int nIndex, char* pszBuffer, uint32_t uSize) {
  return Forward(&CNBrowserWindowBase::GetSelectedValue, pszSelect, nIndex, pszBuffer, uSize);
}

int CNBrowserWindow::SelectOption(const char* pszSelect, int nIndex, const char* pszOptionValue) {
  return Forward(&CNBrowserWindowBase::SelectOption, pszSelect, nIndex, pszOptionValue);
}

int CNBrowserWindow::GetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                                   char* pszBuffer, int nSize) {
  return Forward(&CNBrowserWindowBase::GetOptionText, pszSelect, nIndex, pszOptionValue, pszBuffer, nSize);
}

int CNBrowserWindow::SetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                                   const char* pszText) {
  return Forward(&CNBrowserWindowBase::SetOptionText, pszSelect, nIndex, pszOptionValue, pszText);
}

int CNBrowserWindow::IsDocumentComplete() {
  return Forward(&CNBrowserWindowBase::IsDocumentComplete);
}

// Returns 1 only for context menu input aimed at the browser while the menu is disabled; every
// other message gets 0.
UINT CNBrowserWindow::PreTranslate(MSG* pMsg) {
  if (m_pImpl == nullptr || pMsg == nullptr) return 0;
  // Keys aimed at the page are also sent to the parent window, which handles them before the page
  // does because SendMessage waits. This does not affect the return value.
  if (pMsg->message >= kFirstKeyMessage && pMsg->message <= kLastKeyMessage &&
      HasClass(pMsg->hwnd, kDocumentWindowClass))
    SendMessageA(m_hParent, pMsg->message, pMsg->wParam, pMsg->lParam);
  if (m_bContextMenu || !IsContextMenuMessage(*pMsg)) return 0;
  // IsChild accepts descendants at any depth, so the page window nested inside the host window
  // counts, while the host window itself does not.
  return IsChild(m_pImpl->GetHwnd(), pMsg->hwnd) ? 1 : 0;
}

bool CNBrowserWindow::IsContextMenuMessage(const MSG& msg) const {
  switch (msg.message) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return true;
    case WM_KEYDOWN:
      // The menu key opens a context menu without any mouse message.
      return msg.wParam == VK_APPS;
    case WM_SYSKEYDOWN:
      // F10 arrives as a system key, which is why Shift+F10, the other keyboard way to open the
      // menu, is looked for here.
      return msg.wParam == VK_F10 && IsHeld(VK_SHIFT);
    default:
      return false;
  }
}

UINT CNBrowserWindow::OnWinMsg(CNWinMsgRouter*, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                               LRESULT*) {
  if (uMsg == WM_DESTROY) Destroy();
  if (uMsg == WM_KEYDOWN) OnKeyDown(hWnd, wParam, lParam);
  // Always 0, so this callback never claims a message, not even a key the page has used as an
  // accelerator.
  return 0;
}

// Decides what a key press does for the page: Ctrl combinations other than X, C and V are left
// alone, Escape takes the focus back to the receiving window, and the remaining keys, apart from
// the ignored ones, are offered to the control as accelerators.
void CNBrowserWindow::OnKeyDown(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  // SendMessageA below can bring the same Escape press back into this method; the flag stops it
  // from being resent without end.
  if (m_bResendingEscape || m_pImpl == nullptr || m_pImpl->GetWebBrowser() == nullptr) return;
  void* pAnswer = nullptr;
  if (FAILED(m_pImpl->GetWebBrowser()->QueryInterface(IID_IOleInPlaceActiveObject, &pAnswer))) return;
  auto* pActive = static_cast<IOleInPlaceActiveObject*>(pAnswer);
  const bool bClipboardKey = wParam == 'X' || wParam == 'C' || wParam == 'V';
  // Ctrl+C falls through to the accelerator branch and lets the page copy, whereas Ctrl+P ends
  // here.
  if (IsHeld(VK_CONTROL) && !bClipboardKey) {
    // other Ctrl combinations stay with the game
  } else if (wParam == VK_ESCAPE) {
    // The focus moves before the key is resent, so the handler of the second press already finds
    // this window focused.
    SetFocus(hWnd);
    m_bResendingEscape = true;
    SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
    m_bResendingEscape = false;
  } else if (!IsIgnoredKey(wParam)) {
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // The control acts only on accelerators passed to it explicitly, so the message is rebuilt
    // from the callback's arguments.
    pActive->TranslateAccelerator(&msg);
  }
  // Balances the QueryInterface above; all branches reach this line.
  pActive->Release();
}

}  // namespace qvk
