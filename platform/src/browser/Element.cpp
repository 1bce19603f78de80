/*
 * Gives script access to one element of a page. An object holds just a counted document and the
 * element's index; tags, attributes, options and text are read from and written to the document's
 * page at each call, so two objects for the same index show the same state. One class serves plain
 * elements, selects and options, and QueryInterface decides by the tag which of these interfaces
 * it hands out. Strings cross over as UTF-16 outside and UTF-8 in the page.
 */
#include "Dom.h"

namespace layer::browser {

namespace {

// For these names the presence of the attribute is its value. The name must already be in lower
// case.
bool IsBoolean(const std::string& name) {
  return name == "checked" || name == "selected" || name == "disabled" || name == "readonly";
}

std::string Lower(std::string text) {
  // Only ASCII letters change, so the bytes of other UTF-8 characters stay intact.
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return text;
}

BSTR Text(const std::string& utf8) {
  const std::u16string text = Utf16(utf8);
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace

Element* Element::Create(Document* document, size_t index) {
  return new Element(document, index);
}

Element::Element(Document* document, size_t index) : m_document(document), m_index(index) {
  m_document->AddRef();
}

Element::~Element() {
  m_document->Release();
}

HRESULT Element::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElement)
    return Give(static_cast<IHTMLElement*>(this), ppv);
  // The tag is compared in upper case. Other elements refuse the interface, so a caller can use
  // the query to tell what it holds.
  if (riid == IID_IHTMLSelectElement && Tag() == "SELECT")
    return Give(static_cast<IHTMLSelectElement*>(this), ppv);
  if (riid == IID_IHTMLOptionElement && Tag() == "OPTION")
    return Give(static_cast<IHTMLOptionElement*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Element::get_tagName(BSTR* p) {
  if (p == nullptr) return E_POINTER;
  *p = Text(Tag());
  return S_OK;
}

// The result's type depends on the name: a missing "checked" gives VT_BOOL false, a missing
// "title" gives VT_NULL, and an attribute that is present gives its text, or true for a boolean
// name whatever its text.
HRESULT Element::getAttribute(BSTR name, LONG, VARIANT* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  VariantInit(value);
  const std::string key = Lower(Utf8(name));
  const std::optional<std::string> text = m_document->GetPage().Attribute(m_index, key);
  if (IsBoolean(key)) {
    value->vt = VT_BOOL;
    value->boolVal = text.has_value() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (text.has_value()) {
    value->vt = VT_BSTR;
    value->bstrVal = Text(*text);
  } else {
    value->vt = VT_NULL;
  }
  return S_OK;
}

HRESULT Element::setAttribute(BSTR name, VARIANT value, LONG) {
  if (name == nullptr) return E_POINTER;
  const std::string key = Lower(Utf8(name));
  Page& page = m_document->GetPage();
  if (value.vt == VT_BOOL) {
    // Selecting has to go through put_selected, which also clears the other options; setting the
    // attribute directly would leave them.
    if (key == "selected" && value.boolVal != VARIANT_FALSE) return put_selected(VARIANT_TRUE);
    // True stores the name as its own value, as in checked="checked"; false passes no value, which
    // takes the attribute away.
    page.SetAttribute(m_index, key,
                      value.boolVal != VARIANT_FALSE ? std::optional<std::string>(key) : std::nullopt);
  } else if (value.vt == VT_BSTR) {
    page.SetAttribute(m_index, key, Utf8(value.bstrVal));
  } else if (value.vt == VT_I4) {
    page.SetAttribute(m_index, key, std::to_string(value.lVal));
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT Element::get_length(LONG* p) {
  if (p == nullptr) return E_POINTER;
  *p = static_cast<LONG>(m_document->GetPage().Options(m_index).size());
  return S_OK;
}

HRESULT Element::item(VARIANT name, VARIANT, IDispatch** pdisp) {
  if (pdisp == nullptr) return E_POINTER;
  *pdisp = nullptr;
  // Options lists page indexes, and the position counts within that list: with options at 5, 6 and
  // 8, position 2 gives element 8.
  const std::vector<size_t> options = m_document->GetPage().Options(m_index);
  if (name.vt != VT_I4 || name.lVal < 0 || static_cast<size_t>(name.lVal) >= options.size())
    return E_INVALIDARG;
  *pdisp = static_cast<IHTMLElement*>(Element::Create(m_document, options[name.lVal]));
  return S_OK;
}

// One option of a select is chosen: choosing one clears the others.
HRESULT Element::put_selected(VARIANT_BOOL v) {
  // Clearing touches this option alone and chooses no other in its place.
  if (v != VARIANT_FALSE)
    m_document->GetPage().Choose(m_index);
  else
    m_document->GetPage().SetAttribute(m_index, "selected", std::nullopt);
  return S_OK;
}

HRESULT Element::get_selected(VARIANT_BOOL* p) {
  if (p == nullptr) return E_POINTER;
  *p = m_document->GetPage().Attribute(m_index, "selected").has_value() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::get_value(BSTR* p) {
  if (p == nullptr) return E_POINTER;
  *p = Text(m_document->GetPage().Attribute(m_index, "value").value_or(std::string()));
  return S_OK;
}

HRESULT Element::put_text(BSTR v) {
  // The page keeps its text in UTF-8.
  m_document->GetPage().SetText(m_index, Utf8(v));
  return S_OK;
}

HRESULT Element::get_text(BSTR* p) {
  if (p == nullptr) return E_POINTER;
  *p = Text(m_document->GetPage().Text(m_index));
  return S_OK;
}

}  // namespace layer::browser
