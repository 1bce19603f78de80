/*
 * Holds a parsed page together with its view, its event handlers and the host's UI handler. Script
 * replaces the page in three steps: open empties the text buffer, write appends to it, and close
 * parses it into a new page and view. Until close the old page stays in place. The pointer to the
 * window is not counted, since the window owns the document, so it can be null and is checked
 * before use.
 */
#include "Dom.h"

namespace layer::browser {

namespace {

// Pages are laid out at the width of the help window until they are shown.
constexpr int kLayoutWidth = 560;

}  // namespace

Document* Document::Create(std::unique_ptr<Page> page, Window* window) {
  return new Document(std::move(page), window);
}

Document::Document(std::unique_ptr<Page> page, Window* window) : m_page(std::move(page)), m_window(window) {
  // The parameter has been moved from by now, so the view must be given the member.
  m_view.Resize(*m_page, kLayoutWidth, 0);
}

Document::~Document() {
  VariantClear(&m_ondragstart);
  VariantClear(&m_onselectstart);
  if (m_uiHandler != nullptr) m_uiHandler->Release();
}

HRESULT Document::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // IUnknown is answered with the same pointer each time, as COM requires for comparing
  // identities.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument2)
    return Give(static_cast<IHTMLDocument2*>(this), ppv);
  if (riid == IID_ICustomDoc) return Give(static_cast<ICustomDoc*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Document::get_all(IHTMLElementCollection** p) {
  if (p == nullptr) return E_POINTER;
  *p = Collection::Create(this);
  return S_OK;
}

// The window is the document's frame collection.
HRESULT Document::get_frames(IHTMLFramesCollection2** p) {
  if (p == nullptr) return E_POINTER;
  IHTMLWindow2* window = nullptr;
  // Without a window this leaves a null pointer, which is passed on with the failure code.
  const HRESULT hr = get_parentWindow(&window);
  *p = window;
  return hr;
}

HRESULT Document::get_parentWindow(IHTMLWindow2** p) {
  if (p == nullptr) return E_POINTER;
  *p = m_window;
  if (m_window == nullptr) return E_FAIL;
  m_window->AddRef();
  return S_OK;
}

HRESULT Document::put_ondragstart(VARIANT v) {
  // VariantCopy releases the handler held before and takes its own reference to the new one.
  return VariantCopy(&m_ondragstart, &v);
}

HRESULT Document::put_onselectstart(VARIANT v) {
  return VariantCopy(&m_onselectstart, &v);
}

// The pointer is not counted for the caller. Any type other than "dragstart" selects the
// selectstart handler.
IDispatch* Document::Handler(const std::u16string& type) const {
  const VARIANT& handler = type == u"dragstart" ? m_ondragstart : m_onselectstart;
  return handler.vt == VT_DISPATCH ? handler.pdispVal : nullptr;
}

HRESULT Document::open(BSTR, VARIANT, VARIANT, VARIANT, IDispatch** window) {
  m_written.clear();
  if (window != nullptr) {
    *window = m_window;
    if (m_window != nullptr) m_window->AddRef();
  }
  return S_OK;
}

// Takes an array of variants and appends its strings in order, by their stored length; items of
// other types are skipped.
HRESULT Document::write(SAFEARRAY* psarray) {
  if (psarray == nullptr || (psarray->fFeatures & FADF_VARIANT) == 0) return E_INVALIDARG;
  VARIANT* items = nullptr;
  SafeArrayAccessData(psarray, reinterpret_cast<void**>(&items));
  for (ULONG i = 0; i < psarray->rgsabound[0].cElements; ++i)
    if (items[i].vt == VT_BSTR && items[i].bstrVal != nullptr)
      m_written.append(items[i].bstrVal, SysStringLen(items[i].bstrVal));
  SafeArrayUnaccessData(psarray);
  return S_OK;
}

// The text written since open becomes the page.
HRESULT Document::close() {
  // The frames belong to elements of the old page, so they go before it is replaced.
  if (m_window != nullptr) m_window->ClearFrames();
  ++m_version;
  m_page = Page::Parse(Utf8(m_written), DefaultMetrics());
  m_view = PageView();
  m_view.Resize(*m_page, kLayoutWidth, 0);
  m_written.clear();
  return S_OK;
}

HRESULT Document::SetUIHandler(IDocHostUIHandler* handler) {
  // The new handler is counted before the old one is released, so setting the same one again
  // cannot destroy it.
  if (handler != nullptr) handler->AddRef();
  if (m_uiHandler != nullptr) m_uiHandler->Release();
  m_uiHandler = handler;
  return S_OK;
}

}  // namespace layer::browser
