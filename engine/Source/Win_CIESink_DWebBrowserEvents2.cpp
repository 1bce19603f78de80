/*
 * Receives the browser control's events, turns "cmd:" links into callbacks, and keeps drag and
 * selection handlers attached to the loaded page. A top-level load runs from OnNavigateComplete2,
 * which records the top frame and installs the UI handler, to OnDocumentComplete for that same
 * frame, which marks the owner complete and hooks the document and its frames. m_pTopFrame is
 * therefore non-null only while such a load is under way. Advise starts the event flow, and
 * Unadvise removes the hooks and drops what is held.
 */
#include "Win_CIESink_DWebBrowserEvents2.h"

#include "Bas_GNStr.h"
#include "Win_CNBrowserWindowATL.h"
#include "Win_NComUtil.h"

#include <mshtml.h>

#include <cstring>

namespace qvk {

namespace {

constexpr char kCommandPrefix[] = "cmd:";
// sizeof counts the terminating null, so "cmd:" gives 5 - 1 = 4.
constexpr size_t kCommandPrefixLength = sizeof(kCommandPrefix) - 1;

// Argument `position` (from the first) of an event with `count` arguments,
// seen through a by-reference variant; null when the event has another count.
VARIANT* Arg(DISPPARAMS* pParams, UINT position, UINT count) {
  if (pParams == nullptr || pParams->rgvarg == nullptr || pParams->cArgs != count) return nullptr;
  // COM passes event arguments last first. With 7 arguments, the URL at position 1 is rgvarg[5]
  // and Cancel at position 6 is rgvarg[0].
  VARIANT* v = &pParams->rgvarg[count - 1 - position];
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal != nullptr) v = v->pvarVal;
  return v;
}

std::string ArgText(DISPPARAMS* pParams, UINT position, UINT count) {
  const VARIANT* v = Arg(pParams, position, count);
  if (v == nullptr || v->vt != VT_BSTR || v->bstrVal == nullptr) return {};
  return NToString(std::u16string(v->bstrVal, SysStringLen(v->bstrVal)));
}

IDispatch* ArgDispatch(DISPPARAMS* pParams, UINT position, UINT count) {
  const VARIANT* v = Arg(pParams, position, count);
  return v != nullptr && v->vt == VT_DISPATCH ? v->pdispVal : nullptr;
}

void SetCancel(DISPPARAMS* pParams, UINT position, UINT count) {
  VARIANT* v = Arg(pParams, position, count);
  // Cancel arrives as a pointer to the caller's flag, so writing through it is what stops the
  // navigation or window.
  if (v != nullptr && v->vt == (VT_BYREF | VT_BOOL) && v->pboolVal != nullptr) *v->pboolVal = VARIANT_TRUE;
}

// The posted bytes of a VT_ARRAY | VT_UI1 variant.
std::vector<BYTE> PostBytes(const VARIANT* v) {
  if (v == nullptr || v->vt != (VT_ARRAY | VT_UI1) || v->parray == nullptr) return {};
  // These starting bounds describe an empty array, so failed bound queries end in an empty result.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v->parray, 1, &lower);
  SafeArrayGetUBound(v->parray, 1, &upper);
  const BYTE* data = nullptr;
  if (upper < lower || FAILED(SafeArrayAccessData(v->parray, (void**)&data))) return {};
  // Both bounds are inclusive: 0 to 9 gives 10 bytes. The copy is made while the array is locked,
  // so the result outlives the event.
  std::vector<BYTE> bytes(data, data + (upper - lower + 1));
  SafeArrayUnaccessData(v->parray);
  return bytes;
}

// The next character of 8-bit text: a lead byte takes its trail byte along.
const char* NextChar(const char* p) {
  // In some code pages a trail byte can have the value of '[' or ']', so a bytewise search could
  // match half a character. The check on p[1] keeps a lone lead byte at the end from carrying the
  // scan past the terminator.
  return IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != 0 ? p + 2 : p + 1;
}

const char* FindChar(const char* p, char c) {
  while (*p != 0 && *p != c) p = NextChar(p);
  return *p == c ? p : nullptr;
}

// The texts of the complete "[...]" groups from p on; an unclosed group
// ends the list.
std::vector<std::string> BracketGroups(const char* p) {
  std::vector<std::string> groups;
  while ((p = FindChar(p, '[')) != nullptr) {
    // The search for the closing bracket ignores further opening ones: "[a:1][b]" gives "a:1" and
    // "b", while "[a[b]" gives the single text "a[b".
    const char* close = FindChar(p + 1, ']');
    if (close == nullptr) break;
    groups.emplace_back(p + 1, close);
    p = close + 1;
  }
  return groups;
}

}  // namespace

CIESink_DWebBrowserEvents2::~CIESink_DWebBrowserEvents2() {
  Unadvise();
}

// The control is kept because DispEventUnadvise needs the same source object later.
HRESULT CIESink_DWebBrowserEvents2::Advise(IUnknown* pControl) {
  if (pControl == nullptr) return E_POINTER;
  NComExchange(m_pControl, pControl);
  return DispEventAdvise(pControl);
}

// Can be called repeatedly: OnQuit, the owner's Destroy and the destructor all come here, and once
// m_pControl is null only the hook and document cleanup runs, with nothing left to do.
void CIESink_DWebBrowserEvents2::Unadvise() {
  UnhookAll();
  NComRelease(m_pDocument);
  if (m_pControl == nullptr) return;
  DispEventUnadvise(m_pControl);
  NComRelease(m_pControl);
}

void CIESink_DWebBrowserEvents2::ResetNavigation() {
  // With no top frame recorded, the next OnNavigateComplete2 is taken as the start of a new
  // top-level load.
  m_pTopFrame = nullptr;
  SetOwnerDocumentComplete(0);
}

void CIESink_DWebBrowserEvents2::SetOwnerDocumentComplete(int bComplete) {
  if (m_pOwner != nullptr) m_pOwner->SetDocumentComplete(bComplete);
}

void CIESink_DWebBrowserEvents2::OnBeforeNavigate2(DISPPARAMS* pParams) {
  // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel
  const std::string strURL = ArgText(pParams, 1, 7);
  OutputDebugStringA((strURL + "\n").c_str());
  // A command link is cancelled after its callbacks have run, so the page stays where it is and
  // its hooks remain attached.
  if (RunCommandLink(strURL, pParams)) {
    SetCancel(pParams, 6, 7);
    return;
  }
  // No top-level load is under way but a document is still hooked, so the hooks come off before
  // navigation goes on. During a load, m_pTopFrame is set and this is skipped.
  if (m_pTopFrame == nullptr && m_pDocument != nullptr) {
    UnhookAll();
    NComRelease(m_pDocument);
  }
}

// Returns true once the prefix matches and a '[' follows, even if no table entry matches or the
// bracket is never closed. The caller cancels the navigation in all those cases.
bool CIESink_DWebBrowserEvents2::RunCommandLink(const std::string& strURL, DISPPARAMS* pParams) {
  if (_mbsnbicmp(strURL.c_str(), kCommandPrefix, kCommandPrefixLength) != 0) return false;
  const char* pszCommands = FindChar(strURL.c_str() + kCommandPrefixLength, '[');
  if (pszCommands == nullptr) return false;
  const VARIANT* pFlags = Arg(pParams, 2, 7);
  const std::string strTarget = ArgText(pParams, 3, 7);
  const std::vector<BYTE> post = PostBytes(Arg(pParams, 4, 7));
  const std::string strHeaders = ArgText(pParams, 5, 7);
  // The record only points into the local strings and the post buffer, so its contents are valid
  // just for the duration of the callbacks.
  t_NBrowserNavigateInfo info{strURL.c_str(),
                              pFlags != nullptr && pFlags->vt == VT_I4 ? pFlags->lVal : 0,
                              strTarget.c_str(),
                              post.empty() ? nullptr : post.data(),
                              static_cast<uint32_t>(post.size()),
                              strHeaders.c_str()};
  for (const std::string& strCommand : BracketGroups(pszCommands)) RunCommand(strCommand, info);
  return true;
}

void CIESink_DWebBrowserEvents2::RunCommand(const std::string& strCommand,
                                            const t_NBrowserNavigateInfo& info) const {
  if (m_pCommandTable == nullptr) return;
  // The table ends at the entry with a null name. The scan goes on after a match, so several
  // entries can be called for one command.
  for (const t_NBrowserCommand* pEntry = m_pCommandTable; pEntry->pszName != nullptr; ++pEntry) {
    const size_t nameLength = std::strlen(pEntry->pszName);
    if (pEntry->pfnCallback == nullptr || _mbsnbicmp(pEntry->pszName, strCommand.c_str(), nameLength) != 0)
      continue;
    // For an entry named "open", the command "open:door" passes "door", "open:" passes an empty
    // text and plain "open" passes null.
    const char* pszArgument = strCommand.size() > nameLength && strCommand[nameLength] == ':'
                                  ? strCommand.c_str() + nameLength + 1
                                  : nullptr;
    pEntry->pfnCallback(pEntry->pUser, pszArgument, &info);
  }
}

void CIESink_DWebBrowserEvents2::OnNewWindow2(DISPPARAMS* pParams) {
  // Cancelling each request keeps the page from opening further browser windows.
  SetCancel(pParams, 1, 2);
}

void CIESink_DWebBrowserEvents2::OnNavigateComplete2(DISPPARAMS* pParams) {
  // The first completed navigation of a load belongs to the top frame; those of its inner frames
  // follow and must not replace it.
  if (m_pTopFrame != nullptr) return;
  UnhookAll();
  NComRelease(m_pDocument);
  InstallUIHandler();
  // Kept without a reference of its own, since it is only compared with later event arguments and
  // never called.
  m_pTopFrame = ArgDispatch(pParams, 0, 2);
  SetOwnerDocumentComplete(0);
}

void CIESink_DWebBrowserEvents2::OnQuit(DISPPARAMS*) {
  Unadvise();
}

void CIESink_DWebBrowserEvents2::OnDocumentComplete(DISPPARAMS* pParams) {
  IDispatch* pFrame = ArgDispatch(pParams, 0, 2);
  // Inner frames raise this event too; only the recorded top frame marks the whole page as
  // complete.
  if (pFrame == nullptr || pFrame != m_pTopFrame) return;
  m_pTopFrame = nullptr;
  SetOwnerDocumentComplete(1);
  NComRelease(m_pDocument);
  // The document comes with a reference that m_pDocument keeps until the next release of the hooks
  // or the next load.
  m_pDocument = GetControlDocument();
  if (m_pDocument != nullptr) Hook(m_pDocument);
}

IHTMLDocument2* CIESink_DWebBrowserEvents2::GetControlDocument() const {
  IWebBrowser2* pBrowser = NComQuery<IWebBrowser2>(m_pControl, IID_IWebBrowser2);
  if (pBrowser == nullptr) return nullptr;
  IDispatch* pDispatch = nullptr;
  pBrowser->get_Document(&pDispatch);
  pBrowser->Release();
  IHTMLDocument2* pDocument = NComQuery<IHTMLDocument2>(pDispatch, IID_IHTMLDocument2);
  if (pDispatch != nullptr) pDispatch->Release();
  return pDocument;
}

void CIESink_DWebBrowserEvents2::InstallUIHandler() {
  IHTMLDocument2* pDocument = GetControlDocument();
  ICustomDoc* pCustom = NComQuery<ICustomDoc>(pDocument, IID_ICustomDoc);
  if (pDocument != nullptr) pDocument->Release();
  if (pCustom == nullptr) return;
  // Both flags go back to 0 with each installation, so ShowContextMenu suppresses the menu and
  // GetDropTarget declines.
  m_bKeepDropTarget = 0;
  m_bBrowserMenu = 0;
  pCustom->SetUIHandler(static_cast<IDocHostUIHandler*>(this));
  pCustom->Release();
  IOleControl* pControl = NComQuery<IOleControl>(m_pControl, IID_IOleControl);
  if (pControl == nullptr) return;
  // DISPID_UNKNOWN says that any ambient property may have changed, which makes the control ask
  // its host for them again.
  pControl->OnAmbientPropertyChange(DISPID_UNKNOWN);
  pControl->Release();
}

// Attaches one handler object to a document and then, through HookFrames, to the documents of its
// frames. The two methods call each other, so nested frames are reached at any depth.
void CIESink_DWebBrowserEvents2::Hook(IHTMLDocument2* pDocument) {
  auto* pObject = new CDocumentEventObject::CFrameEventObject();
  IHTMLWindow2* pWindow = nullptr;
  pDocument->get_parentWindow(&pWindow);
  pObject->Set(pWindow, pDocument);
  if (pWindow != nullptr) pWindow->Release();
  VARIANT handler;
  VariantInit(&handler);
  handler.vt = VT_DISPATCH;
  handler.pdispVal = pObject;
  pDocument->put_ondragstart(handler);
  pDocument->put_onselectstart(handler);
  // The list keeps the object alive until UnhookAll releases it.
  m_FrameEventObjects.push_back(pObject);
  HookFrames(pDocument);
}

void CIESink_DWebBrowserEvents2::HookFrames(IHTMLDocument2* pDocument) {
  IHTMLFramesCollection2* pFrames = nullptr;
  if (FAILED(pDocument->get_frames(&pFrames)) || pFrames == nullptr) return;
  LONG count = 0;
  pFrames->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    VARIANT index = NVariantLong(i);
    VARIANT frame;
    VariantInit(&frame);
    // A frame that cannot be reached is skipped, and the remaining ones are still hooked.
    if (FAILED(pFrames->item(&index, &frame))) continue;
    IHTMLWindow2* pWindow =
        frame.vt == VT_DISPATCH ? NComQuery<IHTMLWindow2>(frame.pdispVal, IID_IHTMLWindow2) : nullptr;
    VariantClear(&frame);
    if (pWindow == nullptr) continue;
    IHTMLDocument2* pFrameDocument = nullptr;
    pWindow->get_document(&pFrameDocument);
    pWindow->Release();
    if (pFrameDocument == nullptr) continue;
    Hook(pFrameDocument);
    pFrameDocument->Release();
  }
  pFrames->Release();
}

void CIESink_DWebBrowserEvents2::UnhookAll() {
  for (CDocumentEventObject::CFrameEventObject* pObject : m_FrameEventObjects) {
    if (IHTMLDocument2* pDocument = pObject->GetDocument()) {
      // The document and its handler object refer to each other. Clearing both event properties
      // before the release breaks that circle and ensures that the page no longer calls the
      // object.
      pDocument->put_ondragstart(NVariantNull());
      pDocument->put_onselectstart(NVariantNull());
    }
    pObject->Release();
  }
  m_FrameEventObjects.clear();
}

}  // namespace qvk
