/*
 * Answers the questions an embedded HTML browser control puts to its host. Two flags decide
 * whether the control may show its own context menu and how a request for a drop target is
 * answered, and two more values fill the host info record. The other callbacks decline with
 * E_NOTIMPL, which leaves those matters to the control.
 */
#include "Win_CDocHostUIHandler.h"

namespace qvk {

namespace {
// The record's size as the host reports it.
constexpr ULONG kHostInfoSize = 20;
}  // namespace

HRESULT CDocHostUIHandler::ShowContextMenu(DWORD, POINT* ppt, IUnknown*, IDispatch*) {
  if (ppt == nullptr) return E_POINTER;
  // S_OK tells the browser that the host has dealt with the menu, so none appears; S_FALSE lets
  // the browser show its own.
  return m_bBrowserMenu ? S_FALSE : S_OK;
}

HRESULT CDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
  if (pInfo == nullptr) return E_POINTER;
  pInfo->cbSize = kHostInfoSize;
  pInfo->dwFlags = m_uHostInfoFlags;
  pInfo->dwDoubleClick = m_uDoubleClick;
  return S_OK;
}

HRESULT CDocHostUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                  IOleInPlaceUIWindow*) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::HideUI() {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::UpdateUI() {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::EnableModeless(BOOL) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::OnDocWindowActivate(BOOL) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::OnFrameWindowActivate(BOOL) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::GetOptionKeyPath(LPOLESTR*, DWORD) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget) {
  // E_NOTIMPL leaves the browser's own drop target in use.
  if (!m_bKeepDropTarget) return E_NOTIMPL;
  if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
  return S_OK;
}

HRESULT CDocHostUIHandler::GetExternal(IDispatch** ppDispatch) {
  if (ppDispatch == nullptr) return E_POINTER;
  *ppDispatch = nullptr;
  // The out pointer is nulled first, so a caller that ignores the result still finds no object.
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) {
  return E_NOTIMPL;
}

HRESULT CDocHostUIHandler::FilterDataObject(IDataObject*, IDataObject**) {
  return E_NOTIMPL;
}

}  // namespace qvk
