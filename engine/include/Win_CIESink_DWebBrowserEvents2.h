// The event sink of the embedded browser's control: keeps the navigation
// state, turns "cmd:" links into calls of the game's command table, refuses
// new windows, installs the document host UI handler on each top-level
// document and the drag and selection handlers on every document and frame.
// Created as ATL::CComObject<CIESink_DWebBrowserEvents2>.
#pragma once

#include "Win_CDocHostUIHandler.h"
#include "Win_CDocumentEventObject.h"
#include "Win_CNBrowserWindowBase.h"

#include <atlcom.h>
#include <exdisp.h>

#include <string>
#include <vector>

namespace qvk {

class CNBrowserWindowATL;

class CIESink_DWebBrowserEvents2
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::IDispEventImpl<0, CIESink_DWebBrowserEvents2, &DIID_DWebBrowserEvents2>,
      public CDocHostUIHandler {
 public:
  BEGIN_COM_MAP(CIESink_DWebBrowserEvents2)
  COM_INTERFACE_ENTRY_IID(DIID_DWebBrowserEvents2, IDispatch)
  COM_INTERFACE_ENTRY_IID(IID_IDispatch, IDispatch)
  END_COM_MAP()

  BEGIN_SINK_MAP(CIESink_DWebBrowserEvents2)
  SINK_ENTRY_EX(0, DIID_DWebBrowserEvents2, DISPID_BEFORENAVIGATE2, OnBeforeNavigate2)
  SINK_ENTRY_EX(0, DIID_DWebBrowserEvents2, DISPID_NEWWINDOW2, OnNewWindow2)
  SINK_ENTRY_EX(0, DIID_DWebBrowserEvents2, DISPID_NAVIGATECOMPLETE2, OnNavigateComplete2)
  SINK_ENTRY_EX(0, DIID_DWebBrowserEvents2, DISPID_ONQUIT, OnQuit)
  SINK_ENTRY_EX(0, DIID_DWebBrowserEvents2, DISPID_DOCUMENTCOMPLETE, OnDocumentComplete)
  END_SINK_MAP()

  ~CIESink_DWebBrowserEvents2() override;

  // Keeps the control (counted) and connects to its events.
  HRESULT Advise(IUnknown* pControl);
  // Unhooks every document, disconnects from the control and lets it go.
  void Unadvise();
  void SetCommandTable(const t_NBrowserCommand* pTable) { m_pCommandTable = pTable; }
  void SetOwner(CNBrowserWindowATL* pOwner) { m_pOwner = pOwner; }
  // A navigation begins: no top frame, the owner's document not complete.
  void ResetNavigation();

  // Events (arguments last first, as the control passes them).
  void OnBeforeNavigate2(DISPPARAMS* pParams);
  void OnNewWindow2(DISPPARAMS* pParams);
  void OnNavigateComplete2(DISPPARAMS* pParams);
  void OnQuit(DISPPARAMS* pParams);
  void OnDocumentComplete(DISPPARAMS* pParams);

 private:
  // Runs every bracketed command of a "cmd:" link; false when it has none.
  bool RunCommandLink(const std::string& strURL, DISPPARAMS* pParams);
  void RunCommand(const std::string& strCommand, const t_NBrowserNavigateInfo& info) const;
  IHTMLDocument2* GetControlDocument() const;
  void InstallUIHandler();
  void Hook(IHTMLDocument2* pDocument);
  void HookFrames(IHTMLDocument2* pDocument);
  void UnhookAll();
  void SetOwnerDocumentComplete(int bComplete);

  IUnknown* m_pControl = nullptr;
  const t_NBrowserCommand* m_pCommandTable = nullptr;
  IDispatch* m_pTopFrame = nullptr;  // compared only, not counted
  CNBrowserWindowATL* m_pOwner = nullptr;
  IHTMLDocument2* m_pDocument = nullptr;
  std::vector<CDocumentEventObject::CFrameEventObject*> m_FrameEventObjects;
};

}  // namespace qvk
