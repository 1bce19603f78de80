/*
 * Plays a web browser control and its page for the tests, with no engine behind it. Host registers
 * the ActiveX host's window class, and its window procedure answers the request for the control
 * with the current Browser, so a Host must be alive before a browser window is created. From there
 * calls go through the top Window and its Document to elements and frames, and what arrives is
 * kept in fields the tests read. The other way round, tests call BeforeNavigate2, LoadPage or
 * Raise to fire events at the connected sink and at the handlers stored in a document.
 */
#include "FakeBrowserControl.h"

#include <Bas_GNStr.h>

namespace fakebrowser {

namespace {

constexpr const char* kHostClass = "AtlAxWin71";

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = towupper(c);
  return text;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) c = towlower(c);
  return text;
}

// The caller owns the new string and has to VariantClear the result or pass the string on.
VARIANT StringVariant(const std::u16string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = Text(text);
  return v;
}

// Points at the target without owning it, so the target must outlive the event and is cleared by
// itself.
VARIANT ByRef(VARIANT* target) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_VARIANT;
  v.pvarVal = target;
  return v;
}

// VariantCopy frees what was held and makes a copy of its own, so the caller still owns fresh.
HRESULT Store(VARIANT& held, const VARIANT& fresh) {
  return VariantCopy(&held, &fresh);
}

bool IsBooleanAttribute(const std::u16string& name) {
  return name == u"checked" || name == u"selected";
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast names IWebBrowser2 because Browser has several COM interfaces, each with an IUnknown
  // of its own. It picks the same one that QueryInterface gives out for IID_IUnknown.
  if (message == RegisterWindowMessageA("WM_ATLGETCONTROL") && Host::Current() != nullptr)
    return reinterpret_cast<LRESULT>(static_cast<IUnknown*>(static_cast<IWebBrowser2*>(Host::Current())));
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

BSTR Text(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

Element::Element(std::u16string tagName, std::map<std::u16string, std::u16string> given)
    : tag(Upper(tagName)) {
  for (const auto& [name, value] : given) {
    VARIANT v;
    VariantInit(&v);
    if (IsBooleanAttribute(name)) {
      v.vt = VT_BOOL;
      v.boolVal = VARIANT_TRUE;
    } else {
      v = StringVariant(value);
    }
    attributes[name] = v;
  }
}

Element::~Element() {
  for (auto& [name, value] : attributes) VariantClear(&value);
}

HRESULT Element::QueryInterface(REFIID iid, void** ppv) {
  *ppv = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
    return Give(static_cast<IHTMLElement*>(this), ppv);
  // Select and option interfaces depend on the tag, so asking a text area for a select fails with
  // E_NOINTERFACE.
  if (iid == IID_IHTMLSelectElement && tag == u"SELECT")
    return Give(static_cast<IHTMLSelectElement*>(this), ppv);
  if (iid == IID_IHTMLOptionElement && tag == u"OPTION")
    return Give(static_cast<IHTMLOptionElement*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Element::get_tagName(BSTR* p) {
  *p = Text(tag);
  return S_OK;
}

// Absent attributes are no error: checked and selected read as VARIANT_FALSE, others as VT_NULL,
// both with S_OK. Lookup lowers the name, so attributes are to be stored under lower-case names.
HRESULT Element::getAttribute(BSTR name, LONG, VARIANT* value) {
  VariantInit(value);
  const auto found = attributes.find(Lower(name));
  if (found != attributes.end()) return VariantCopy(value, &found->second);
  if (IsBooleanAttribute(Lower(name))) {
    value->vt = VT_BOOL;
    value->boolVal = VARIANT_FALSE;
  } else {
    value->vt = VT_NULL;
  }
  return S_OK;
}

HRESULT Element::setAttribute(BSTR name, VARIANT value, LONG flags) {
  setFlags = flags;
  // A new name starts as a zeroed VARIANT, which is VT_EMPTY, so Store can free it without harm.
  return Store(attributes[name], value);
}

HRESULT Element::get_length(LONG* p) {
  *p = static_cast<LONG>(options.size());
  return S_OK;
}

HRESULT Element::item(VARIANT name, VARIANT, IDispatch** pdisp) {
  *pdisp = nullptr;
  if (name.vt != VT_I4 || name.lVal < 0 || name.lVal >= static_cast<LONG>(options.size()))
    return E_INVALIDARG;
  return Give(static_cast<IHTMLElement*>(options[name.lVal].get()), reinterpret_cast<void**>(pdisp));
}

HRESULT Element::put_selected(VARIANT_BOOL v) {
  // Choosing one option first clears the whole list, itself included, then sets this one. The
  // nested calls pass VARIANT_FALSE and so go no deeper; with option 1 chosen, choosing 2 writes
  // false to 0, 1 and 2, then true to 2.
  if (select != nullptr && v != VARIANT_FALSE)
    for (auto& option : select->options) option->put_selected(VARIANT_FALSE);
  VARIANT b;
  VariantInit(&b);
  b.vt = VT_BOOL;
  b.boolVal = v;
  return Store(attributes[u"selected"], b);
}

HRESULT Element::get_selected(VARIANT_BOOL* p) {
  VARIANT v;
  // getAttribute gives a VT_BOOL for this name even when it was never set. The literal has no BSTR
  // length in front, which does here because the name is read up to its zero.
  getAttribute(const_cast<BSTR>(u"selected"), 0, &v);
  *p = v.boolVal;
  return S_OK;
}

HRESULT Element::get_value(BSTR* p) {
  VARIANT v;
  // The copied string passes to the caller, so v is cleared only on the other path, where the
  // option's text serves as its value.
  getAttribute(const_cast<BSTR>(u"value"), 0, &v);
  *p = v.vt == VT_BSTR ? v.bstrVal : Text(text);
  if (v.vt != VT_BSTR) VariantClear(&v);
  return S_OK;
}

HRESULT Element::put_text(BSTR v) {
  text = v;
  return S_OK;
}

HRESULT Element::get_text(BSTR* p) {
  *p = Text(text);
  return S_OK;
}

HRESULT Collection::get_length(LONG* p) {
  *p = static_cast<LONG>(elements->size());
  return S_OK;
}

HRESULT Collection::item(VARIANT name, VARIANT, IDispatch** pdisp) {
  *pdisp = nullptr;
  if (name.vt != VT_I4 || name.lVal < 0 || name.lVal >= static_cast<LONG>(elements->size()))
    return E_INVALIDARG;
  return (*elements)[name.lVal]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pdisp));
}

HRESULT Frames::get_length(LONG* p) {
  *p = static_cast<LONG>(windows->size());
  return S_OK;
}

HRESULT Frames::item(VARIANT* index, VARIANT* result) {
  VariantInit(result);
  if (index->vt != VT_I4 || index->lVal < 0 || index->lVal >= static_cast<LONG>(windows->size()))
    return E_INVALIDARG;
  result->vt = VT_DISPATCH;
  return (*windows)[index->lVal]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&result->pdispVal));
}

Document::Document() {
  all.elements = &elements;
  frameList.windows = &frames;
}

Document::~Document() {
  VariantClear(&ondragstart);
  VariantClear(&onselectstart);
}

HRESULT Document::QueryInterface(REFIID iid, void** ppv) {
  *ppv = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLDocument2)
    return Give(static_cast<IHTMLDocument2*>(this), ppv);
  if (iid == IID_ICustomDoc) return Give(static_cast<ICustomDoc*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Document::get_all(IHTMLElementCollection** p) {
  all.AddRef();
  *p = &all;
  return S_OK;
}

HRESULT Document::get_frames(IHTMLFramesCollection2** p) {
  frameList.AddRef();
  *p = &frameList;
  return S_OK;
}

HRESULT Document::get_parentWindow(IHTMLWindow2** p) {
  *p = parent;
  if (parent != nullptr) parent->AddRef();
  return parent != nullptr ? S_OK : E_FAIL;
}

HRESULT Document::put_ondragstart(VARIANT v) {
  return Store(ondragstart, v);
}

HRESULT Document::put_onselectstart(VARIANT v) {
  return Store(onselectstart, v);
}

HRESULT Document::open(BSTR url, VARIANT name, VARIANT features, VARIANT replace, IDispatch** window) {
  *window = nullptr;
  // Logged ahead of the failure check, so a refused open still appears in calls. The strings are
  // read without a look at their types, so name and features must be VT_BSTR and replace VT_BOOL.
  calls.push_back("open " + qvk::NToString(url) + " " + qvk::NToString(name.bstrVal) + " [" +
                  qvk::NToString(features.bstrVal) + "] " +
                  (replace.boolVal == VARIANT_TRUE ? "replace" : "keep"));
  if (FAILED(failOpen)) return failOpen;
  *window = parent;
  if (parent != nullptr) parent->AddRef();
  return S_OK;
}

HRESULT Document::write(SAFEARRAY* psarray) {
  VARIANT* items = nullptr;
  SafeArrayAccessData(psarray, reinterpret_cast<void**>(&items));
  for (ULONG i = 0; i < psarray->rgsabound[0].cElements; ++i)
    calls.push_back("write " + qvk::NToString(items[i].bstrVal));
  SafeArrayUnaccessData(psarray);
  return S_OK;
}

HRESULT Document::close() {
  calls.push_back("close");
  return S_OK;
}

HRESULT Document::SetUIHandler(IDocHostUIHandler* handler) {
  uiHandler = handler;
  return S_OK;
}

Element* Document::Add(std::u16string tag, std::map<std::u16string, std::u16string> attributes) {
  // Each element has its own allocation, so the returned pointer stays good while the vector
  // grows; the document keeps ownership.
  elements.push_back(std::make_unique<Element>(std::move(tag), std::move(attributes)));
  return elements.back().get();
}

Window* Document::AddFrame() {
  frames.push_back(std::make_unique<Window>());
  return frames.back().get();
}

void Document::Raise(Event& event) {
  VARIANT& handler = event.type == u"dragstart" ? ondragstart : onselectstart;
  if (handler.vt != VT_DISPATCH || parent == nullptr) return;
  // The handler gets no arguments and has to ask the window for the event, which is there only
  // during this call.
  parent->event = &event;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  handler.pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  parent->event = nullptr;
}

HRESULT Event::get_srcElement(IHTMLElement** p) {
  *p = source;
  if (source != nullptr) source->AddRef();
  return S_OK;
}

HRESULT Event::put_returnValue(VARIANT v) {
  return Store(returnValue, v);
}

HRESULT Event::put_cancelBubble(VARIANT_BOOL v) {
  cancelBubble = v;
  return S_OK;
}

HRESULT Event::get_type(BSTR* p) {
  *p = Text(type);
  return S_OK;
}

Window::Window() : document(std::make_unique<Document>()) {
  document->parent = this;
}

HRESULT Window::QueryInterface(REFIID iid, void** ppv) {
  *ppv = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLWindow2 ||
      iid == IID_IHTMLFramesCollection2)
    return Give(static_cast<IHTMLWindow2*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Window::get_length(LONG* p) {
  *p = 0;
  return S_OK;
}

HRESULT Window::get_document(IHTMLDocument2** p) {
  document->AddRef();
  *p = document.get();
  return S_OK;
}

HRESULT Window::get_event(IHTMLEventObj** p) {
  *p = event;
  if (event != nullptr) event->AddRef();
  return S_OK;
}

Browser::Browser() : point(layer::ConnectionPoint::Create(DIID_DWebBrowserEvents2)) {}

Browser::~Browser() {
  point->Release();
}

HRESULT Browser::QueryInterface(REFIID iid, void** ppv) {
  *ppv = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWebBrowser2)
    return Give(static_cast<IWebBrowser2*>(this), ppv);
  if (iid == IID_IConnectionPointContainer) return Give(static_cast<IConnectionPointContainer*>(this), ppv);
  if (iid == IID_IOleControl) return Give(static_cast<IOleControl*>(this), ppv);
  if (iid == IID_IOleInPlaceActiveObject) return Give(static_cast<IOleInPlaceActiveObject*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Browser::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT*, VARIANT*) {
  // Only logged, for example help\page0.htm|6|main: no event follows, so a test has to fire them
  // itself. All three pointers are read unchecked and must be given.
  navigations.push_back(qvk::NToString(url->bstrVal) + "|" + std::to_string(flags->lVal) + "|" +
                        qvk::NToString(target->bstrVal));
  return S_OK;
}

HRESULT Browser::get_LocationURL(BSTR* p) {
  *p = Text(location);
  return S_OK;
}

HRESULT Browser::get_Document(IDispatch** p) {
  return top.document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(p));
}

HRESULT Browser::Quit() {
  ++quits;
  point->Fire(DISPID_ONQUIT, nullptr);
  return S_OK;
}

HRESULT Browser::FindConnectionPoint(REFIID iid, IConnectionPoint** result) {
  *result = nullptr;
  if (iid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
  point->AddRef();
  *result = point;
  return S_OK;
}

HRESULT Browser::OnAmbientPropertyChange(DISPID id) {
  if (id == DISPID_UNKNOWN) ++ambientChanges;
  return S_OK;
}

HRESULT Browser::TranslateAccelerator(LPMSG msg) {
  accelerators.push_back(msg->wParam);
  return S_OK;
}

bool Browser::BeforeNavigate2(const std::u16string& url, std::vector<BYTE> post) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT urlValue = StringVariant(url), flags, target = StringVariant(u"_top"), postData,
          headers = StringVariant(u"X-Test: 1");
  VariantInit(&flags);
  flags.vt = VT_I4;
  flags.lVal = 0x40;
  VariantInit(&postData);
  if (!post.empty()) {
    postData.vt = VT_ARRAY | VT_UI1;
    // The lower bound is 1, so three bytes have the indexes 1 to 3 and a reader must count with
    // both bounds: 3 - 1 + 1 = 3. With no body postData stays VT_EMPTY.
    postData.parray = SafeArrayCreateVector(VT_UI1, 1, static_cast<ULONG>(post.size()));
    BYTE* bytes = nullptr;
    SafeArrayAccessData(postData.parray, reinterpret_cast<void**>(&bytes));
    std::copy(post.begin(), post.end(), bytes);
    SafeArrayUnaccessData(postData.parray);
  }
  // IDispatch takes arguments last first: args[6] is the window that navigates, here the top one,
  // and args[0] the cancel flag. The values between go by reference.
  VARIANT args[7];
  for (VARIANT& arg : args) VariantInit(&arg);
  args[6].vt = VT_DISPATCH;
  args[6].pdispVal = static_cast<IHTMLWindow2*>(&top);
  args[5] = ByRef(&urlValue);
  args[4] = ByRef(&flags);
  args[3] = ByRef(&target);
  args[2] = ByRef(&postData);
  args[1] = ByRef(&headers);
  args[0].vt = VT_BYREF | VT_BOOL;
  args[0].pboolVal = &cancel;
  DISPPARAMS params{args, nullptr, 7, 0};
  point->Fire(DISPID_BEFORENAVIGATE2, &params);
  // The args are not cleared: they only borrow, the window pointer included, which was never given
  // a reference.
  for (VARIANT* v : {&urlValue, &target, &postData, &headers}) VariantClear(v);
  return cancel != VARIANT_FALSE;
}

bool Browser::NewWindow2() {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  IDispatch* created = nullptr;
  VARIANT args[2];
  args[1].vt = VT_BYREF | VT_DISPATCH;
  args[1].ppdispVal = &created;
  args[0].vt = VT_BYREF | VT_BOOL;
  args[0].pboolVal = &cancel;
  DISPPARAMS params{args, nullptr, 2, 0};
  point->Fire(DISPID_NEWWINDOW2, &params);
  return cancel != VARIANT_FALSE;
}

void Browser::NavigateComplete2(IDispatch* frame) {
  FireFrameEvent(DISPID_NAVIGATECOMPLETE2, frame);
}

void Browser::DocumentComplete(IDispatch* frame) {
  FireFrameEvent(DISPID_DOCUMENTCOMPLETE, frame);
}

void Browser::FireFrameEvent(DISPID id, IDispatch* frame) {
  VARIANT url = StringVariant(location);
  VARIANT args[2];
  args[1].vt = VT_DISPATCH;
  args[1].pdispVal = frame;
  args[0] = ByRef(&url);
  DISPPARAMS params{args, nullptr, 2, 0};
  point->Fire(id, &params);
  VariantClear(&url);
}

// Fires a whole load in order: the top window and then its frames navigate, the frames complete,
// and the top window completes last, which is what marks the page as complete. A cancel from the
// sink ends it at once. Frames inside frames are not visited.
void Browser::LoadPage() {
  IDispatch* topFrame = static_cast<IHTMLWindow2*>(&top);
  if (BeforeNavigate2(location)) return;
  NavigateComplete2(topFrame);
  for (auto& frame : top.document->frames) NavigateComplete2(static_cast<IHTMLWindow2*>(frame.get()));
  for (auto& frame : top.document->frames) DocumentComplete(static_cast<IHTMLWindow2*>(frame.get()));
  DocumentComplete(topFrame);
}

Host::Host(Browser* browser) {
  // One browser is current at a time; a second Host would take over and clear it on its way out.
  Current() = browser;
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = HostProc;
  info.hInstance = GetModuleHandleA(nullptr);
  info.lpszClassName = kHostClass;
  RegisterClassExA(&info);
}

Host::~Host() {
  UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
  Current() = nullptr;
}

// Returns a reference, so a test can also set it to null and leave the host window without a
// control.
Browser*& Host::Current() {
  static Browser* s_browser = nullptr;
  return s_browser;
}

}  // namespace fakebrowser
