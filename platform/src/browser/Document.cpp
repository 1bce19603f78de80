#include "Dom.h"

namespace layer::browser {

namespace {

// Pages are laid out at the width of the help window.
constexpr int kLayoutWidth = 560;
constexpr char16_t kBackspace = 8;

}  // namespace

Document* Document::Create(std::unique_ptr<Page> page, Window* window) {
  return new Document(std::move(page), window);
}

Document::Document(std::unique_ptr<Page> page, Window* window) : m_page(std::move(page)), m_window(window) {
  m_page->Layout(kLayoutWidth);
}

Document::~Document() {
  VariantClear(&m_ondragstart);
  VariantClear(&m_onselectstart);
  if (m_uiHandler != nullptr) m_uiHandler->Release();
}

HRESULT Document::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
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

// The window is the document's frame collection (with no frames).
HRESULT Document::get_frames(IHTMLFramesCollection2** p) {
  if (p == nullptr) return E_POINTER;
  IHTMLWindow2* window = nullptr;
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
  return VariantCopy(&m_ondragstart, &v);
}

HRESULT Document::put_onselectstart(VARIANT v) {
  return VariantCopy(&m_onselectstart, &v);
}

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
  m_page = Page::Parse(Utf8(m_written), DefaultMetrics());
  m_page->Layout(kLayoutWidth);
  m_focus.reset();
  m_written.clear();
  return S_OK;
}

HRESULT Document::SetUIHandler(IDocHostUIHandler* handler) {
  if (handler != nullptr) handler->AddRef();
  if (m_uiHandler != nullptr) m_uiHandler->Release();
  m_uiHandler = handler;
  return S_OK;
}

std::optional<std::u16string> Document::Click(int x, int y) {
  m_focus.reset();
  const std::optional<size_t> element = m_page->ActiveAt(x, y);
  if (!element.has_value()) return std::nullopt;
  const std::string tag = m_page->Tag(*element);
  if (tag == "A") return Utf16(m_page->Attribute(*element, "href").value_or(""));
  const std::string type = m_page->Attribute(*element, "type").value_or("text");
  if (type == "checkbox") {
    const bool checked = m_page->Attribute(*element, "checked").has_value();
    m_page->SetAttribute(*element, "checked", checked ? std::nullopt : std::optional<std::string>("checked"));
  } else if (tag == "TEXTAREA" || type == "text" || type == "password") {
    m_focus = element;
  }
  return std::nullopt;
}

void Document::Type(char16_t c) {
  if (!m_focus.has_value()) return;
  std::u16string value = Utf16(m_page->Attribute(*m_focus, "value").value_or(""));
  if (c == kBackspace) {
    if (!value.empty()) value.pop_back();
  } else if (c >= u' ' || c == u'\n') {
    value += c;
  }
  m_page->SetAttribute(*m_focus, "value", Utf8(value));
}

}  // namespace layer::browser
