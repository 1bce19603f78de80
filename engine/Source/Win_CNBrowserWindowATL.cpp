/*
 * Hosts the system's web browser control in an ATL window and gives access to its page through the
 * HTML document interfaces. Create makes the window, fetches the control, connects an event sink
 * and loads a blank page; Destroy takes these down in reverse. Element access goes through
 * FindElement, which picks the n-th element with a given name, and the attribute, value, checkbox
 * and list methods build on it. Interface pointers returned by the finders carry a reference that
 * the caller must release. The int results are 1 for success and 0 for failure, except that
 * WriteHtml can also return a failed HRESULT.
 */
#include "Win_CNBrowserWindowATL.h"

#include "Bas_GNStr.h"
#include "Win_CIESink_DWebBrowserEvents2.h"
#include "Win_NComUtil.h"

#include <algorithm>

namespace qvk {

namespace {

constexpr char kHostClass[] = "AtlAxWin71";
constexpr char kControlName[] = "Shell.Explorer";
// Pages loaded this way stay out of the history list and are not read from the cache.
constexpr LONG kNavigateFlags = navNoHistory | navNoReadFromCache;
constexpr LONG kGetCaseInsensitive = 0;
// Writing uses the exact spelling of the attribute name, whereas reading ignores its case.
constexpr LONG kSetCaseSensitive = 1;

// Copies 8-bit text of a UTF-16 text: at most size - 1 bytes and a terminator.
void CopyOut(const std::u16string& text, char* pszBuffer, size_t size) {
  NStrCopy(pszBuffer, NToString(text).c_str(), size);
}

std::u16string Upper(std::u16string text) {
  // Works on one UTF-16 unit at a time, so the length never changes.
  std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) { return towupper(c); });
  return text;
}

// Item `position` of a collection with item(VARIANT, VARIANT, IDispatch**), as I.
template <class I, class Collection>
I* ItemAt(Collection* pCollection, LONG position, REFIID iid) {
  IDispatch* pItem = nullptr;
  if (FAILED(pCollection->item(NVariantLong(position), NVariantLong(0), &pItem)) || pItem == nullptr)
    return nullptr;
  // The query takes its own reference, so the one on the generic item can be dropped whether or
  // not the query succeeds.
  I* pAnswer = NComQuery<I>(pItem, iid);
  pItem->Release();
  return pAnswer;
}

template <class Collection>
LONG Length(Collection* pCollection) {
  LONG length = 0;
  // A failed query counts as an empty collection, so callers' loops simply do not run.
  return SUCCEEDED(pCollection->get_length(&length)) ? length : 0;
}

// Whether the element has the tag (any tag when null) and the "name" attribute.
bool Matches(IHTMLElement* pElement, const std::u16string* pTag, const std::u16string& name) {
  // The tag is checked first, which spares the attribute lookup for most elements. The wanted tag
  // must already be in upper case.
  if (pTag != nullptr && Upper(NComGetText(pElement, &IHTMLElement::get_tagName)) != *pTag) return false;
  VARIANT value;
  VariantInit(&value);
  BSTR attribute = SysAllocString(u"name");
  const bool bFound = SUCCEEDED(pElement->getAttribute(attribute, kGetCaseInsensitive, &value));
  SysFreeString(attribute);
  // The name is compared exactly, including case. An element without a text "name" attribute does
  // not match, even when an empty name is sought.
  const bool bMatch = bFound && value.vt == VT_BSTR && value.bstrVal != nullptr &&
                      std::u16string(value.bstrVal, SysStringLen(value.bstrVal)) == name;
  VariantClear(&value);
  return bMatch;
}

}  // namespace

CNBrowserWindowATL::~CNBrowserWindowATL() {
  Destroy();
}

int CNBrowserWindowATL::Create(HWND hParent, const RECT* pArea) {
  if (pArea == nullptr) return 0;
  // The host class reads the window text as the name of the control to create inside it. Width and
  // height come from the edges: left 10 and right 650 give 640.
  m_hWnd = CreateWindowExA(0, kHostClass, kControlName, WS_CHILD | WS_VISIBLE, pArea->left, pArea->top,
                           pArea->right - pArea->left, pArea->bottom - pArea->top, hParent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (m_hWnd == nullptr) return 0;
  // ATL registers this message by name; the host window answers it with the interface of the
  // control it holds.
  const UINT uGetControl = RegisterWindowMessageA("WM_ATLGETCONTROL");
  auto* pControl = reinterpret_cast<IUnknown*>(SendMessageA(m_hWnd, uGetControl, 0, 0));
  m_pWebBrowser = NComQuery<IWebBrowser2>(pControl, IID_IWebBrowser2);
  if (m_pWebBrowser == nullptr) {
    // The window already exists at this point, so Destroy is needed to remove it again.
    Destroy();
    return 0;
  }
  ATL::CComObject<CIESink_DWebBrowserEvents2>* pSink = nullptr;
  ATL::CComObject<CIESink_DWebBrowserEvents2>::CreateInstance(&pSink);
  // CreateInstance returns an object with a reference count of zero; this first reference is the
  // one Destroy releases.
  pSink->AddRef();
  m_pSink = pSink;
  m_pSink->Advise(m_pWebBrowser);
  m_pSink->SetOwner(this);
  // The sink is connected and knows its owner before this first load, so its events already reach
  // both. The blank page also gives WriteHtml a document to write into.
  Navigate("about:blank", nullptr);
  return 1;
}

void CNBrowserWindowATL::Destroy() {
  if (m_pSink != nullptr) {
    // The sink is disconnected before Quit, so it no longer receives the events that closing the
    // browser raises.
    m_pSink->Unadvise();
    m_pSink->SetOwner(nullptr);
    static_cast<IDispatch*>(m_pSink)->Release();
    m_pSink = nullptr;
  }
  if (m_pWebBrowser != nullptr) {
    // The control is closed and released while its host window still exists. Each pointer is
    // cleared after use, so a second call, such as the one from the destructor, does nothing.
    m_pWebBrowser->Quit();
    NComRelease(m_pWebBrowser);
  }
  if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  m_bDocumentComplete = 0;
}

void CNBrowserWindowATL::Navigate(const char* pszURL, const char* pszTargetFrame) {
  if (m_pWebBrowser == nullptr || pszURL == nullptr) return;
  // Forgets an unfinished load, so that the first completed navigation from now on is taken as the
  // new top frame.
  if (m_pSink != nullptr) m_pSink->ResetNavigation();
  // Set here as well, because without a sink nothing else would clear it.
  m_bDocumentComplete = 0;
  VARIANT url = NVariantString(NToWString(pszURL));
  VARIANT flags = NVariantLong(kNavigateFlags);
  VARIANT target = NVariantString(pszTargetFrame != nullptr ? NToWString(pszTargetFrame) : std::u16string());
  VARIANT none;
  VariantInit(&none);
  VARIANT headers;
  VariantInit(&headers);
  m_pWebBrowser->Navigate2(&url, &flags, &target, &none, &headers);
  // Only these two variants hold allocated strings; the others need no cleanup.
  VariantClear(&url);
  VariantClear(&target);
}

void CNBrowserWindowATL::GetLocationURL(char* pszBuffer, uint32_t uSize) {
  // In these cases the buffer is left untouched, since there may be no room even for a terminator.
  if (m_pWebBrowser == nullptr || pszBuffer == nullptr || uSize == 0) return;
  CopyOut(NComGetText(m_pWebBrowser, &IWebBrowser2::get_LocationURL), pszBuffer, uSize);
}

// Replaces the page's content with the given text. Returns 1 on success, 0 without text or
// document, and a negative HRESULT if a later step fails, so callers should compare with 1 rather
// than test for non-zero.
int CNBrowserWindowATL::WriteHtml(const char* pszHtml) {
  if (pszHtml == nullptr) return 0;
  IHTMLDocument2* pDocument = GetDocument();
  if (pDocument == nullptr) return 0;
  // The write method takes its texts as an array of variants; one element is enough here.
  SAFEARRAY* pArray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  if (pArray == nullptr) {
    pDocument->Release();
    return static_cast<int>(E_OUTOFMEMORY);
  }
  VARIANT* pItems = nullptr;
  SafeArrayAccessData(pArray, reinterpret_cast<void**>(&pItems));
  // The array owns this string from here on, and SafeArrayDestroy frees it together with the
  // array.
  pItems[0] = NVariantString(NToWString(pszHtml));
  SafeArrayUnaccessData(pArray);
  BSTR type = SysAllocString(u"text/html");
  VARIANT name = NVariantString(u"_self");
  VARIANT features = NVariantString(u"");
  IDispatch* pWindow = nullptr;
  // The true argument makes the new document replace the current history entry. After the first
  // failure the remaining steps are skipped, while the cleanup below still runs.
  HRESULT hr = pDocument->open(type, name, features, NVariantBool(true), &pWindow);
  if (SUCCEEDED(hr)) hr = pDocument->write(pArray);
  if (SUCCEEDED(hr)) hr = pDocument->close();
  if (pWindow != nullptr) pWindow->Release();
  SysFreeString(type);
  VariantClear(&name);
  VariantClear(&features);
  SafeArrayDestroy(pArray);
  pDocument->Release();
  return FAILED(hr) ? static_cast<int>(hr) : 1;
}

void CNBrowserWindowATL::SetCommandTable(const t_NBrowserCommand* pTable) {
  if (m_pSink != nullptr) m_pSink->SetCommandTable(pTable);
}

// Returns the current document with a reference for the caller, or null when there is no browser
// or the content is not an HTML document.
IHTMLDocument2* CNBrowserWindowATL::GetDocument() const {
  if (m_pWebBrowser == nullptr) return nullptr;
  IDispatch* pDispatch = nullptr;
  m_pWebBrowser->get_Document(&pDispatch);
  IHTMLDocument2* pDocument = NComQuery<IHTMLDocument2>(pDispatch, IID_IHTMLDocument2);
  if (pDispatch != nullptr) pDispatch->Release();
  return pDocument;
}

// Walks all elements of the document in order and returns the one at position nIndex, counted from
// 0 among the matches only. A null tag accepts elements of any tag.
IHTMLElement* CNBrowserWindowATL::FindElement(const char* pszTag, const char* pszName, int nIndex) const {
  if (pszName == nullptr || nIndex < 0) return nullptr;
  IHTMLDocument2* pDocument = GetDocument();
  if (pDocument == nullptr) return nullptr;
  IHTMLElementCollection* pAll = nullptr;
  pDocument->get_all(&pAll);
  pDocument->Release();
  if (pAll == nullptr) return nullptr;
  const std::u16string name = NToWString(pszName);
  // Tags are compared in upper case on both sides, so "select" finds SELECT elements.
  const std::u16string tag = Upper(pszTag != nullptr ? NToWString(pszTag) : std::u16string());
  IHTMLElement* pFound = nullptr;
  int nMatches = 0;
  const LONG length = Length(pAll);
  for (LONG i = 0; i < length && pFound == nullptr; ++i) {
    IHTMLElement* pElement = ItemAt<IHTMLElement>(pAll, i, IID_IHTMLElement);
    if (pElement == nullptr) continue;
    // The counter moves only on a match. With nIndex 1, the first match compares 0 with 1 and is
    // released; the second compares 1 with 1 and is kept.
    if (Matches(pElement, pszTag != nullptr ? &tag : nullptr, name) && nMatches++ == nIndex)
      pFound = pElement;
    else
      pElement->Release();
  }
  pAll->Release();
  return pFound;
}

// The caller passes an initialised variant and clears it after success, because the attribute may
// come back as an allocated string.
bool CNBrowserWindowATL::ReadAttribute(const char* pszTag, const char* pszName, int nIndex,
                                       const char* pszAttribute, VARIANT* v) const {
  if (pszAttribute == nullptr) return false;
  IHTMLElement* pElement = FindElement(pszTag, pszName, nIndex);
  if (pElement == nullptr) return false;
  BSTR attribute = SysAllocString(NToWString(pszAttribute).c_str());
  const HRESULT hr = pElement->getAttribute(attribute, kGetCaseInsensitive, v);
  SysFreeString(attribute);
  pElement->Release();
  return SUCCEEDED(hr);
}

// The value remains the caller's property and is not cleared here.
int CNBrowserWindowATL::WriteAttribute(const char* pszTag, const char* pszName, int nIndex,
                                       const char* pszAttribute, VARIANT value) const {
  if (pszAttribute == nullptr) return 0;
  IHTMLElement* pElement = FindElement(pszTag, pszName, nIndex);
  if (pElement == nullptr) return 0;
  BSTR attribute = SysAllocString(NToWString(pszAttribute).c_str());
  const HRESULT hr = pElement->setAttribute(attribute, value, kSetCaseSensitive);
  SysFreeString(attribute);
  pElement->Release();
  return SUCCEEDED(hr) ? 1 : 0;
}

// Only a boolean variant holding VARIANT_TRUE gives 1. An attribute of another type gives 0 in
// *pValue, yet the method still returns 1 because the read itself succeeded.
int CNBrowserWindowATL::GetAttributeBool(const char* pszTag, const char* pszName, int nIndex,
                                         const char* pszAttribute, int* pValue) {
  if (pValue == nullptr) return 0;
  VARIANT v;
  VariantInit(&v);
  if (!ReadAttribute(pszTag, pszName, nIndex, pszAttribute, &v)) return 0;
  *pValue = v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE ? 1 : 0;
  VariantClear(&v);
  return 1;
}

int CNBrowserWindowATL::GetAttributeString(const char* pszTag, const char* pszName, int nIndex,
                                           const char* pszAttribute, char* pszBuffer, uint32_t uSize) {
  if (pszBuffer == nullptr || uSize == 0) return 0;
  VARIANT v;
  VariantInit(&v);
  if (!ReadAttribute(pszTag, pszName, nIndex, pszAttribute, &v)) return 0;
  // An attribute that is not text is reported as an empty string with result 1; only a failed
  // lookup returns 0 and leaves the buffer alone.
  const bool bText = v.vt == VT_BSTR && v.bstrVal != nullptr;
  CopyOut(bText ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string(), pszBuffer, uSize);
  VariantClear(&v);
  return 1;
}

int CNBrowserWindowATL::SetAttributeBool(const char* pszTag, const char* pszName, int nIndex,
                                         const char* pszAttribute, int nValue) {
  // Exactly 1 means true; other values, 2 or -1 included, write false.
  return WriteAttribute(pszTag, pszName, nIndex, pszAttribute, NVariantBool(nValue == 1));
}

int CNBrowserWindowATL::SetAttributeString(const char*, const char* pszName, int nIndex,
                                           const char* pszAttribute, const char* pszValue) {
  if (pszValue == nullptr) return 0;
  VARIANT value = NVariantString(NToWString(pszValue));
  const int result = WriteAttribute(nullptr, pszName, nIndex, pszAttribute, value);
  // The string was allocated here and setAttribute does not take it over, so it is freed whatever
  // the result.
  VariantClear(&value);
  return result;
}

int CNBrowserWindowATL::GetValue(const char* pszName, int nIndex, char* pszBuffer, uint32_t uSize) {
  // With no tag given, nIndex counts elements of every kind that share the name, not just input
  // fields.
  return GetAttributeString(nullptr, pszName, nIndex, "value", pszBuffer, uSize);
}

int CNBrowserWindowATL::SetValue(const char* pszName, int nIndex, const char* pszValue) {
  return SetAttributeString(nullptr, pszName, nIndex, "value", pszValue);
}

int CNBrowserWindowATL::GetChecked(const char* pszName, int nIndex, int* pValue) {
  return GetAttributeBool(nullptr, pszName, nIndex, "checked", pValue);
}

int CNBrowserWindowATL::SetChecked(const char* pszName, int nIndex, int nValue) {
  return SetAttributeBool(nullptr, pszName, nIndex, "checked", nValue);
}

int CNBrowserWindowATL::GetSelectedValue(const char* pszSelect, int nIndex, char* pszBuffer, uint32_t uSize) {
  if (pszBuffer == nullptr || uSize == 0) return 0;
  // The name may also belong to other elements; asking for the tag makes nIndex count lists only.
  IHTMLElement* pElement = FindElement("select", pszSelect, nIndex);
  IHTMLSelectElement* pSelect = NComQuery<IHTMLSelectElement>(pElement, IID_IHTMLSelectElement);
  if (pElement != nullptr) pElement->Release();
  if (pSelect == nullptr) return 0;
  int result = 0;
  const LONG length = Length(pSelect);
  // Ends at the first selected option, so a list with several selections reports just that one.
  // With none selected, the result is 0 and the buffer stays as it was.
  for (LONG i = 0; i < length && result == 0; ++i) {
    IHTMLOptionElement* pOption = ItemAt<IHTMLOptionElement>(pSelect, i, IID_IHTMLOptionElement);
    if (pOption == nullptr) continue;
    VARIANT_BOOL selected = VARIANT_FALSE;
    if (SUCCEEDED(pOption->get_selected(&selected)) && selected != VARIANT_FALSE) {
      CopyOut(NComGetText(pOption, &IHTMLOptionElement::get_value), pszBuffer, uSize);
      result = 1;
    }
    pOption->Release();
  }
  pSelect->Release();
  return result;
}

// Returns the first option of the list whose value equals the given text exactly, with a reference
// for the caller. If several options share a value, the later ones cannot be reached this way.
IHTMLOptionElement* CNBrowserWindowATL::FindOption(const char* pszSelect, int nIndex,
                                                   const char* pszOptionValue) const {
  if (pszOptionValue == nullptr) return nullptr;
  IHTMLElement* pElement = FindElement("select", pszSelect, nIndex);
  IHTMLSelectElement* pSelect = NComQuery<IHTMLSelectElement>(pElement, IID_IHTMLSelectElement);
  if (pElement != nullptr) pElement->Release();
  if (pSelect == nullptr) return nullptr;
  const std::u16string value = NToWString(pszOptionValue);
  IHTMLOptionElement* pFound = nullptr;
  const LONG length = Length(pSelect);
  for (LONG i = 0; i < length && pFound == nullptr; ++i) {
    IHTMLOptionElement* pOption = ItemAt<IHTMLOptionElement>(pSelect, i, IID_IHTMLOptionElement);
    if (pOption == nullptr) continue;
    if (NComGetText(pOption, &IHTMLOptionElement::get_value) == value)
      pFound = pOption;
    else
      pOption->Release();
  }
  pSelect->Release();
  return pFound;
}

int CNBrowserWindowATL::SelectOption(const char* pszSelect, int nIndex, const char* pszOptionValue) {
  IHTMLOptionElement* pOption = FindOption(pszSelect, nIndex, pszOptionValue);
  if (pOption == nullptr) return 0;
  // The option is chosen by its value, not by the text the user sees.
  const HRESULT hr = pOption->put_selected(VARIANT_TRUE);
  pOption->Release();
  return SUCCEEDED(hr) ? 1 : 0;
}

int CNBrowserWindowATL::GetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                                      char* pszBuffer, int nSize) {
  // Demands room for at least one character and the terminator. The signed test also keeps a
  // negative size from becoming a huge size_t in the cast below.
  if (pszBuffer == nullptr || nSize <= 1) return 0;
  IHTMLOptionElement* pOption = FindOption(pszSelect, nIndex, pszOptionValue);
  if (pOption == nullptr) return 0;
  CopyOut(NComGetText(pOption, &IHTMLOptionElement::get_text), pszBuffer, static_cast<size_t>(nSize));
  pOption->Release();
  return 1;
}

int CNBrowserWindowATL::SetOptionText(const char* pszSelect, int nIndex, const char* pszOptionValue,
                                      const char* pszText) {
  if (pszText == nullptr) return 0;
  IHTMLOptionElement* pOption = FindOption(pszSelect, nIndex, pszOptionValue);
  if (pOption == nullptr) return 0;
  BSTR text = SysAllocString(NToWString(pszText).c_str());
  // Changes only the visible text, so the option can still be found by the same value afterwards
  // if it has a value attribute of its own.
  const HRESULT hr = pOption->put_text(text);
  SysFreeString(text);
  pOption->Release();
  return SUCCEEDED(hr) ? 1 : 0;
}

}  // namespace qvk
