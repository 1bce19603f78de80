// Fuzz target: any bytes (read as code page 932) written as a page into the
// browser control's document, painted with its form controls, then every
// element's tag and value, and each select's options, read back.
#include <atlhost.h>
#include <exdisp.h>
#include <layer/browser.h>
#include <layer/headless.h>
#include <mshtml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Hosts one browser control for the whole process, writes each input into it as a page, paints it
// and reads its elements back. TheControl() builds the window on the first input and later inputs
// reuse it, so Write() replaces the content of a document that stays open in the same control. The
// page has to be written before it is composited and before the element collection is walked,
// where each element also passes through ReadOptions().
constexpr int kWidth = 320, kHeight = 240;

// The control's host window, shown so that its page is painted.
struct Control {
  HWND host = nullptr;
  IWebBrowser2* browser = nullptr;
};

const Control& TheControl() {
  static const Control control = [] {
    layer::headless::Reset();
    if (!AtlAxWinInit()) std::abort();
    Control made;
    // The ATL host window class takes its window text as the ProgID of the control to create
    // inside it.
    made.host = CreateWindowExA(0, "AtlAxWin71", "Shell.Explorer", WS_OVERLAPPED | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto* control =
        reinterpret_cast<IUnknown*>(SendMessageA(made.host, RegisterWindowMessageA("WM_ATLGETCONTROL"), 0, 0));
    if (control == nullptr ||
        FAILED(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&made.browser))))
      std::abort();
    return made;
  }();
  return control;
}

IWebBrowser2* Browser() {
  return TheControl().browser;
}

// The query gives the document its own reference, so the dispatch pointer can be released here;
// the caller must release what is returned.
IHTMLDocument2* Document() {
  IDispatch* dispatch = nullptr;
  Browser()->get_Document(&dispatch);
  IHTMLDocument2* document = nullptr;
  if (dispatch == nullptr ||
      FAILED(dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document))))
    std::abort();
  dispatch->Release();
  return document;
}

void Write(IHTMLDocument2* document, const uint8_t* data, size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  // The first call only counts, for example the bytes 82 A0 need one unit, U+3042. Empty input
  // counts 0 and writes an empty page.
  const int length = MultiByteToWideChar(932, 0, bytes, static_cast<int>(size), nullptr, 0);
  std::u16string text(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(932, 0, bytes, static_cast<int>(size), text.data(), length);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT* items = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&items));
  items[0].vt = VT_BSTR;
  // The length is passed explicitly, so a NUL inside the input does not cut the page short.
  items[0].bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  SafeArrayUnaccessData(array);
  VARIANT none;
  VariantInit(&none);
  IDispatch* window = nullptr;
  document->open(nullptr, none, none, none, &window);
  document->write(array);
  document->close();
  if (window != nullptr) window->Release();
  // Destroying the array clears its variant and thereby frees the string, which is why there is no
  // SysFreeString for it.
  SafeArrayDestroy(array);
}

// Item i of a collection as the interface, or null.
template <class I, class Collection>
I* ItemAt(Collection* collection, LONG i, REFIID iid) {
  VARIANT index, zero;
  VariantInit(&index);
  VariantInit(&zero);
  index.vt = VT_I4;
  index.lVal = i;
  IDispatch* item = nullptr;
  collection->item(index, zero, &item);
  I* answer = nullptr;
  // The answer stays null both when there is no such item and when it lacks the interface, so
  // callers make one check.
  if (item != nullptr) item->QueryInterface(iid, reinterpret_cast<void**>(&answer));
  if (item != nullptr) item->Release();
  return answer;
}

void ReadOptions(IHTMLElement* element) {
  IHTMLSelectElement* select = nullptr;
  // This query is the test for a select: other elements fail it and are left alone.
  if (FAILED(element->QueryInterface(IID_IHTMLSelectElement, reinterpret_cast<void**>(&select)))) return;
  LONG count = 0;
  select->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    IHTMLOptionElement* option = ItemAt<IHTMLOptionElement>(select, i, IID_IHTMLOptionElement);
    if (option == nullptr) continue;
    BSTR text = nullptr;
    option->get_text(&text);
    // Each text read is the caller's to free, and a null one is accepted here.
    SysFreeString(text);
    option->put_selected(VARIANT_TRUE);
    option->Release();
  }
  select->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IHTMLDocument2* document = Document();
  Write(document, data, size);
  // Kept between inputs, since its size of 320 * 240 = 76800 pixels does not change.
  static std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  layer::CompositeBrowserWindows(TheControl().host, pixels.data(), kWidth, kHeight);
  IHTMLElementCollection* all = nullptr;
  document->get_all(&all);
  LONG count = 0;
  all->get_length(&count);
  BSTR valueName = SysAllocString(u"value");
  for (LONG i = 0; i < count; ++i) {
    IHTMLElement* element = ItemAt<IHTMLElement>(all, i, IID_IHTMLElement);
    if (element == nullptr) continue;
    VARIANT value;
    element->getAttribute(valueName, 0, &value);
    VariantClear(&value);
    ReadOptions(element);
    element->Release();
  }
  SysFreeString(valueName);
  all->Release();
  document->Release();
  return 0;
}
