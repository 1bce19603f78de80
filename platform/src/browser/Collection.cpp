/*
 * Presents all elements of a document's page as a collection. It keeps no list of its own: length
 * and item ask the document for its current page at each call, so a page written later shows
 * through an existing collection. The counted reference to the document keeps that page reachable.
 */
#include "Dom.h"

namespace layer::browser {

Collection* Collection::Create(Document* document) {
  return new Collection(document);
}

Collection::Collection(Document* document) : m_document(document) {
  m_document->AddRef();
}

Collection::~Collection() {
  m_document->Release();
}

HRESULT Collection::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElementCollection)
    return Give(static_cast<IHTMLElementCollection*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Collection::get_length(LONG* p) {
  if (p == nullptr) return E_POINTER;
  *p = static_cast<LONG>(m_document->GetPage().Count());
  return S_OK;
}

HRESULT Collection::item(VARIANT name, VARIANT index, IDispatch** pdisp) {
  if (pdisp == nullptr) return E_POINTER;
  *pdisp = nullptr;
  const Page& page = m_document->GetPage();
  if (name.vt == VT_I4) {
    // The sign is tested first, because a negative position cast to size_t would become a huge
    // one.
    if (name.lVal < 0 || static_cast<size_t>(name.lVal) >= page.Count()) return E_INVALIDARG;
    *pdisp = static_cast<IHTMLElement*>(Element::Create(m_document, static_cast<size_t>(name.lVal)));
    return S_OK;
  }
  if (name.vt != VT_BSTR) return E_INVALIDARG;
  const std::string wanted = Utf8(name.bstrVal);
  LONG skip = index.vt == VT_I4 ? index.lVal : 0;
  for (size_t i = 0; i < page.Count(); ++i) {
    // A missing attribute compares unequal even to an empty name.
    if (page.Attribute(i, "id") != wanted && page.Attribute(i, "name") != wanted) continue;
    // Index 1 passes over the first match and returns the second; an index of another type counts
    // as 0.
    if (skip-- > 0) continue;
    *pdisp = static_cast<IHTMLElement*>(Element::Create(m_document, i));
    return S_OK;
  }
  return S_OK;  // nothing of that name: a null item
}

}  // namespace layer::browser
