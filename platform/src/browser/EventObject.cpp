/*
 * Describes one event to a handler: its type, the element it came from, and whether the handler
 * cancelled it through the return value. The object owns a reference to the source element and
 * gives it up in the destructor.
 */
#include "EventObject.h"

namespace layer::browser {

EventObject* EventObject::Create(std::u16string type, IHTMLElement* source) {
  return new EventObject(std::move(type), source);
}

EventObject::~EventObject() {
  if (m_source != nullptr) m_source->Release();
}

HRESULT EventObject::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLEventObj)
    return Give(static_cast<IHTMLEventObj*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT EventObject::get_srcElement(IHTMLElement** p) {
  if (p == nullptr) return E_POINTER;
  *p = m_source;
  // The caller gets a reference of its own; an event without a source succeeds with null.
  if (m_source != nullptr) m_source->AddRef();
  return S_OK;
}

HRESULT EventObject::put_returnValue(VARIANT v) {
  // Only a boolean false cancels, not an integer 0, and a later call with another value takes the
  // cancelling back.
  m_cancelled = v.vt == VT_BOOL && v.boolVal == VARIANT_FALSE;
  return S_OK;
}

HRESULT EventObject::put_cancelBubble(VARIANT_BOOL) {
  return S_OK;  // events start on the document's handler: there is nothing further to bubble to
}

HRESULT EventObject::get_type(BSTR* p) {
  if (p == nullptr) return E_POINTER;
  *p = SysAllocStringLen(m_type.data(), static_cast<UINT>(m_type.size()));
  return S_OK;
}

}  // namespace layer::browser
