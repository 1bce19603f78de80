// The document host's UI handler of the embedded browser: no context menu
// (while the browser-menu flag is 0), no 3D border, no external object.
#pragma once

#include <mshtmhst.h>

namespace qvk {

class CDocHostUIHandler : public IDocHostUIHandler {
 public:
  HRESULT ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) override;
  HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override;
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                 IOleInPlaceUIWindow*) override;
  HRESULT HideUI() override;
  HRESULT UpdateUI() override;
  HRESULT EnableModeless(BOOL) override;
  HRESULT OnDocWindowActivate(BOOL) override;
  HRESULT OnFrameWindowActivate(BOOL) override;
  HRESULT ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override;
  HRESULT TranslateAccelerator(LPMSG, const GUID*, DWORD) override;
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override;
  HRESULT GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
  HRESULT GetExternal(IDispatch** ppDispatch) override;
  HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override;
  HRESULT FilterDataObject(IDataObject*, IDataObject**) override;
  virtual ~CDocHostUIHandler() = default;

  int m_bKeepDropTarget = 1;  // S_OK with no drop target instead of the document's own
  int m_bBrowserMenu = 1;     // the document shows its own context menu
  uint32_t m_uHostInfoFlags = DOCHOSTUIFLAG_NO3DBORDER;
  uint32_t m_uDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
};

}  // namespace qvk
