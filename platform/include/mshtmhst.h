// The document host's UI handler: the document asks it before it shows a
// context menu, for its host settings and for a drop target.
#pragma once

#include <mshtml.h>
#include <oleidl.h>

struct IOleCommandTarget;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct IDropTarget;
struct IDataObject;

extern const IID IID_IDocHostUIHandler;

#define DOCHOSTUIFLAG_NO3DBORDER 0x4
#define DOCHOSTUIDBLCLK_DEFAULT 0

typedef struct _DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
} DOCHOSTUIINFO;

struct IDocHostUIHandler : IUnknown {
  // S_OK: the host showed the menu (or none); S_FALSE: the document shows its own.
  STDMETHOD(ShowContextMenu)(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) = 0;
  STDMETHOD(GetHostInfo)(DOCHOSTUIINFO* pInfo) = 0;
  STDMETHOD(ShowUI)
  (DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
   IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) = 0;
  STDMETHOD(HideUI)() = 0;
  STDMETHOD(UpdateUI)() = 0;
  STDMETHOD(EnableModeless)(BOOL fEnable) = 0;
  STDMETHOD(OnDocWindowActivate)(BOOL fActivate) = 0;
  STDMETHOD(OnFrameWindowActivate)(BOOL fActivate) = 0;
  STDMETHOD(ResizeBorder)(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) = 0;
  STDMETHOD(TranslateAccelerator)(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) = 0;
  STDMETHOD(GetOptionKeyPath)(LPOLESTR* pchKey, DWORD dw) = 0;
  // S_OK with *ppDropTarget set (null: no drop target); E_NOTIMPL: the document's own.
  STDMETHOD(GetDropTarget)(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) = 0;
  STDMETHOD(GetExternal)(IDispatch** ppDispatch) = 0;
  STDMETHOD(TranslateUrl)(DWORD dwTranslate, LPOLESTR pchURLIn, LPOLESTR* ppchURLOut) = 0;
  STDMETHOD(FilterDataObject)(IDataObject* pDO, IDataObject** ppDORet) = 0;
};
