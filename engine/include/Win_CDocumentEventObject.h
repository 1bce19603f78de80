// The handlers the embedded browser installs on every loaded document and
// frame: nothing can be dragged, and text can be selected only inside input
// fields and text areas.
#pragma once

#include "Win_CIDispatchObject.h"

#include <mshtml.h>

#include <string>
#include <vector>

namespace qvk {

class CDocumentEventObject {
 public:
  // The handler object of one document's "dragstart" and "selectstart"
  // events; the document invokes it with DISPID_VALUE.
  class CFrameEventObject : public CIDispatchObject<CFrameEventObject> {
   public:
    // With one reference, owned by the caller.
    CFrameEventObject();
    // The frame's window (for the current event) and its document; both counted.
    void Set(IHTMLWindow2* pWindow, IHTMLDocument2* pDocument);
    IHTMLDocument2* GetDocument() const { return m_pDocument; }

    // DISPID_VALUE: runs the handler of the current event's type and sets
    // its return value (and cancels bubbling when it refuses); other ids do nothing.
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

   protected:
    ~CFrameEventObject() override;

   private:
    typedef bool (CFrameEventObject::*Handler)(IHTMLEventObj* pEvent);
    struct t_Handler {
      std::u16string strName;
      Handler pfn;
    };

    void Run(IHTMLEventObj* pEvent);
    bool OnDragStart(IHTMLEventObj* pEvent);
    bool OnSelectStart(IHTMLEventObj* pEvent);

    std::vector<t_Handler> m_Handlers;
    IHTMLWindow2* m_pWindow = nullptr;
    IHTMLDocument2* m_pDocument = nullptr;
  };
};

}  // namespace qvk
