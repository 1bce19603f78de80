/*
 * Event handler object that is attached to an HTML document to stop dragging and most text
 * selection. The browser calls Invoke, which fetches the window's current event and hands it to
 * Run; Run looks up the event type in the table filled by the constructor and writes the handler's
 * verdict back into the event.
 */
#include "Win_CDocumentEventObject.h"

#include "Win_NComUtil.h"

namespace qvk {

CDocumentEventObject::CFrameEventObject::CFrameEventObject() {
  m_Handlers.push_back({u"dragstart", &CFrameEventObject::OnDragStart});
  m_Handlers.push_back({u"selectstart", &CFrameEventObject::OnSelectStart});
}

CDocumentEventObject::CFrameEventObject::~CFrameEventObject() {
  Set(nullptr, nullptr);
}

void CDocumentEventObject::CFrameEventObject::Set(IHTMLWindow2* pWindow, IHTMLDocument2* pDocument) {
  NComExchange(m_pWindow, pWindow);
  NComExchange(m_pDocument, pDocument);
}

HRESULT CDocumentEventObject::CFrameEventObject::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS*,
                                                        VARIANT*, EXCEPINFO*, UINT*) {
  // The browser calls an assigned handler through its default member, DISPID_VALUE. Other members,
  // and calls after Set has cleared the window, are answered with S_OK and no action.
  if (dispIdMember != DISPID_VALUE || m_pWindow == nullptr) return S_OK;
  IHTMLEventObj* pEvent = nullptr;
  if (FAILED(m_pWindow->get_event(&pEvent)) || pEvent == nullptr) return S_OK;
  Run(pEvent);
  pEvent->Release();
  return S_OK;
}

void CDocumentEventObject::CFrameEventObject::Run(IHTMLEventObj* pEvent) {
  const std::u16string type = NComGetText(pEvent, &IHTMLEventObj::get_type);
  for (const t_Handler& handler : m_Handlers) {
    if (handler.strName != type) continue;
    const bool bAllow = (this->*handler.pfn)(pEvent);
    pEvent->put_returnValue(NVariantBool(bAllow));
    // A refused event is also kept from bubbling to handlers on outer elements.
    if (!bAllow) pEvent->put_cancelBubble(VARIANT_TRUE);
    return;
  }
}

bool CDocumentEventObject::CFrameEventObject::OnDragStart(IHTMLEventObj*) {
  return false;
}

bool CDocumentEventObject::CFrameEventObject::OnSelectStart(IHTMLEventObj* pEvent) {
  IHTMLElement* pSource = nullptr;
  if (FAILED(pEvent->get_srcElement(&pSource)) || pSource == nullptr) return false;
  const std::u16string tag = NComGetText(pSource, &IHTMLElement::get_tagName);
  pSource->Release();
  // HTML elements report their tag in upper case, so an exact comparison is enough; selection
  // starts only in these two kinds of field.
  return tag == u"INPUT" || tag == u"TEXTAREA";
}

}  // namespace qvk
