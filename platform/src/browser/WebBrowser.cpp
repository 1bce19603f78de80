/*
 * Queues navigations and runs them later from the host's message loop, raising events at each
 * step. Navigate2 and clicked links both end in Queue; RunNavigations then takes each request
 * through the cancellable first event, loading, the change of document, the page's frames and the
 * completion event. Handlers run inside these steps and may quit, navigate or drop windows, so
 * references are held and state is checked again around them. Mouse input goes to the frame under
 * the pointer or the one pressed, keys to the frame pressed last.
 */
#include "WebBrowser.h"

#include "Address.h"
#include "FrameTree.h"

#include <vector>

namespace layer::browser {

namespace {

constexpr LONG kNotFound = 404;
constexpr LONG kNoNetwork = 0x800C0005;  // the resource could not be found: nothing is fetched
// Frames load this deep at most (a page may hold itself), and this many in a page.
constexpr int kDeepestFrame = 4;
constexpr size_t kMostFrames = 64;

// Arguments of one event, given first to last; handed over last first.
class EventArgs {
 public:
  ~EventArgs() {
    // Only the owned values are cleared. The entries of m_args merely refer to them, or hold a
    // dispatch pointer that was never counted and must not be released.
    for (VARIANT& value : m_values) VariantClear(&value);
  }
  void Dispatch(IDispatch* value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = value;  // not counted: lives longer than the event
    m_args.push_back(v);
  }
  void Text(const std::u16string& text) {
    // ByRef returns the value it refers to, so it can be filled after the reference is already in
    // the list.
    ByRef(Owned(VT_BSTR))->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  void Long(LONG value) { ByRef(Owned(VT_I4))->lVal = value; }
  void Empty() { ByRef(Owned(VT_EMPTY)); }
  void Cancel(VARIANT_BOOL* cancel) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_BOOL;
    // The handler writes its answer straight into the caller's variable, which must live until
    // Fire returns.
    v.pboolVal = cancel;
    m_args.push_back(v);
  }
  void Fire(ConnectionPoint* point, DISPID id) {
    // DISPPARAMS wants the arguments reversed: of the seven in BeforeNavigate, the cancel flag
    // lands at index 0 and the window at 6.
    std::vector<VARIANT> lastFirst(m_args.rbegin(), m_args.rend());
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    point->Fire(id, &params);
  }

 private:
  VARIANT* Owned(VARTYPE vt) {
    m_values.emplace_back();
    VariantInit(&m_values.back());
    m_values.back().vt = vt;
    return &m_values.back();
  }
  VARIANT* ByRef(VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = target;
    m_args.push_back(v);
    return target;
  }
  std::deque<VARIANT> m_values;  // stable addresses for the references
  std::vector<VARIANT> m_args;
};

std::u16string VariantText(const VARIANT* v) {
  // One level of reference is followed. Null or any type other than a string reads as empty text.
  if (v != nullptr && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  if (v == nullptr || v->vt != VT_BSTR || v->bstrVal == nullptr) return {};
  return std::u16string(v->bstrVal, SysStringLen(v->bstrVal));
}

// Pages are UTF-8 when they read as such, otherwise code page 932.
std::string AsUtf8(const std::string& bytes) {
  // The flag makes invalid UTF-8 return 0 instead of being patched up. Empty input returns 0 too,
  // hence the separate test.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                          nullptr, 0) > 0 ||
      bytes.empty())
    return bytes;
  const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return Utf8(text);
}

std::string ErrorPage(const std::u16string& url) {
  std::string address;
  for (char c : Utf8(url))
    address += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
  return "<html><body><h1>This page cannot be shown</h1><p>" + address + "</p></body></html>";
}

}  // namespace

UINT RunNavigationsMessage() {
  // Windows gives the same number for the same name, so the poster and the host window agree on
  // it.
  static const UINT message = RegisterWindowMessageA("LayerBrowserNavigate");
  return message;
}

WebBrowser* WebBrowser::Create(HWND host) {
  return new WebBrowser(host);
}

namespace {
std::vector<WebBrowser*>& Controls() {
  static std::vector<WebBrowser*> controls;
  return controls;
}
}  // namespace

const std::vector<WebBrowser*>& WebBrowser::All() {
  return Controls();
}

Rect WebBrowser::View() const {
  RECT client{};
  GetClientRect(m_host, &client);
  return {0, 0, client.right, client.bottom};
}

void WebBrowser::Paint(uint32_t* pixels, int width, int height) const {
  Canvas canvas{pixels, width, height};
  canvas.Fill(0, 0, width, height, 0xFF, 0xFF, 0xFF, 0xFF);
  FrameTree::Paint(m_window, canvas, View());
}

WebBrowser::WebBrowser(HWND host)
    : m_host(host), m_window(Window::Create()), m_point(ConnectionPoint::Create(DIID_DWebBrowserEvents2)) {
  // An empty page is there from the start, so painting and input have a document before the first
  // navigation. SetDocument takes over the new document's reference.
  m_window->SetDocument(Document::Create(Page::Parse("", DefaultMetrics()), m_window));
  Controls().push_back(this);
}

WebBrowser::~WebBrowser() {
  std::erase(Controls(), this);
  SetKeyTarget(nullptr);
  // Requests that never ran still hold a count on their frame.
  for (Request& request : m_pending)
    if (request.window != nullptr) request.window->Release();
  // A client may still hold the point from FindConnectionPoint, so its sinks are disconnected
  // explicitly.
  m_point->DisconnectAll();
  m_point->Release();
  // An event handler may have kept the window; this takes its document and frames away even if
  // Release does not end it.
  m_window->SetDocument(nullptr);
  m_window->Release();
}

HRESULT WebBrowser::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2)
    return Give(static_cast<IWebBrowser2*>(this), ppv);
  if (riid == IID_IConnectionPointContainer) return Give(static_cast<IConnectionPointContainer*>(this), ppv);
  if (riid == IID_IOleControl) return Give(static_cast<IOleControl*>(this), ppv);
  if (riid == IID_IOleInPlaceActiveObject) return Give(static_cast<IOleInPlaceActiveObject*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT WebBrowser::Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT*, VARIANT*) {
  if (URL == nullptr) return E_POINTER;
  if (m_quit) return E_FAIL;
  Request request;
  request.url = VariantText(URL);
  // Only a plain VT_I4 is read; flags of another type count as 0.
  request.flags = Flags != nullptr && Flags->vt == VT_I4 ? Flags->lVal : 0;
  request.target = VariantText(TargetFrameName);
  // The name is looked up when queued, not when run. Null makes RunNavigations use the top window.
  request.window = request.target.empty() ? nullptr : FrameTree::Find(m_window, request.target);
  Queue(request);
  return S_OK;
}

void WebBrowser::Queue(Request request) {
  // The count keeps the frame alive if its page is replaced while the request waits.
  if (request.window != nullptr) request.window->AddRef();
  m_pending.push_back(std::move(request));
  // One message is posted per request, but the first one handled drains the queue, so later ones
  // may find nothing to do.
  PostMessageA(m_host, RunNavigationsMessage(), 0, 0);
}

void WebBrowser::SetKeyTarget(Window* window) {
  // Counting the new window first matters when it is the current one, whose last count could
  // otherwise go.
  if (window != nullptr) window->AddRef();
  if (m_keyTarget != nullptr) m_keyTarget->Release();
  m_keyTarget = window;
}

void WebBrowser::MouseDown(int x, int y) {
  const PlacedWindow at = FrameTree::At(m_window, View(), x, y);
  SetKeyTarget(at.window);
  at.window->GetDocument()->View().Press(at.window->GetDocument()->GetPage(), x - at.place.x, y - at.place.y);
}

// Positions of the frame the button went down in.
void WebBrowser::MouseMove(int x, int y) {
  for (const PlacedWindow& shown : FrameTree::Placed(m_window, View()))
    if (shown.window == KeyTarget())
      shown.window->GetDocument()->View().Drag(shown.window->GetDocument()->GetPage(), x - shown.place.x,
                                              y - shown.place.y);
}

void WebBrowser::MouseUp(int x, int y) {
  if (m_quit) return;
  const PlacedWindow at = FrameTree::At(m_window, View(), x, y);
  Page& page = at.window->GetDocument()->GetPage();
  const std::optional<size_t> link = at.window->GetDocument()->View().Release(page, x - at.place.x, y - at.place.y);
  if (!link.has_value()) return;
  Request request;
  // A relative link resolves against the address of its own frame, not of the top page.
  request.url = ResolveAddress(Utf16(page.Attribute(*link, "href").value_or("")), at.window->Location());
  request.target = Utf16(page.Attribute(*link, "target").value_or(""));
  request.window = TargetOf(at.window, request.target);
  Queue(request);
}

Window* WebBrowser::TargetOf(Window* from, const std::u16string& target) const {
  // The top window is returned as null, which is how a Request names it.
  if (target.empty() || target == u"_self") return from == m_window ? nullptr : from;
  if (target[0] == u'_') return nullptr;  // _top, _parent and _blank: the whole control
  return FrameTree::Find(m_window, target);
}

void WebBrowser::Type(char16_t c) {
  // A frame whose page was replaced stays alive as the key target but has lost its document, hence
  // the check.
  if (Document* document = KeyTarget()->GetDocument()) document->View().Type(document->GetPage(), c);
}

bool WebBrowser::Key(unsigned key, bool shift, bool control) {
  Document* document = KeyTarget()->GetDocument();
  return document != nullptr && document->View().Key(document->GetPage(), key, shift, control);
}

void WebBrowser::Wheel(int delta) {
  if (Document* document = KeyTarget()->GetDocument()) document->View().Wheel(document->GetPage(), delta);
}

void WebBrowser::RunNavigations() {
  AddRef();  // a handler may let the control go
  while (!m_pending.empty() && !m_quit) {
    // Copied and removed before it runs, because a handler may add requests or clear the queue
    // through Quit. Added ones are picked up by this same loop.
    const Request request = m_pending.front();
    m_pending.pop_front();
    Run(request.window != nullptr ? request.window : m_window, request, 0);
    if (request.window != nullptr) request.window->Release();
  }
  Release();
}

void WebBrowser::Run(Window* window, const Request& request, int depth) {
  window->AddRef();  // a handler may take the frame away
  Open(window, request, depth);
  window->Release();
}

void WebBrowser::Open(Window* window, const Request& request, int depth) {
  // Cancelling here leaves the present page in place, and no further event follows.
  if (BeforeNavigate(window, request)) return;
  std::string html;
  if (!Load(request.url, html)) {
    const bool http = StartsWithFolded(request.url, u"http:") || StartsWithFolded(request.url, u"https:");
    // Unless the handler cancels, the error page takes the same path as a loaded one, completion
    // events included.
    if (NavigateError(window, request, http ? kNoNetwork : kNotFound)) return;
    html = ErrorPage(request.url);
  }
  // The top page's frames are about to go, so keys return to the top window.
  if (window == m_window) SetKeyTarget(nullptr);
  // Set before the events and LoadFrames, which resolves frame addresses against it.
  window->SetLocation(request.url);
  window->SetDocument(Document::Create(Page::Parse(html, DefaultMetrics(), request.url), window));
  FireFrame(window, DISPID_NAVIGATECOMPLETE2, request.url);
  LoadFrames(window, depth);
  FireFrame(window, DISPID_DOCUMENTCOMPLETE, request.url);
}

// Each frame's page loads with its own events, before the page around it completes.
void WebBrowser::LoadFrames(Window* window, int depth) {
  // The top is depth 0, so a page holding itself in one frame is loaded five times, at depths 0 to
  // 4.
  if (depth >= kDeepestFrame || window->GetDocument() == nullptr) return;
  Document* document = window->GetDocument();
  // Held so that the loop's pointer comparison stays valid: a freed document's address could be
  // reused by its successor.
  document->AddRef();
  const unsigned version = document->Version();
  // A handler may quit, navigate or write another page: this page's frames stop loading then.
  for (size_t element = 0; !m_quit && window->GetDocument() == document && document->Version() == version &&
                           element < document->GetPage().Count() && window->Frames().size() < kMostFrames;
       ++element) {
    const Page& page = document->GetPage();
    const std::string tag = page.Tag(element);
    if (tag != "FRAME" && tag != "IFRAME") continue;
    Request request;
    request.target = Utf16(page.Attribute(element, "name").value_or(""));
    const std::u16string src = Utf16(page.Attribute(element, "src").value_or(""));
    request.url = src.empty() ? u"about:blank" : ResolveAddress(src, window->Location());
    Window* frame = Window::Create(request.target, element);
    // The page takes over the reference from Create. Adding the frame before it runs lets handlers
    // find it among the frames.
    window->AddFrame(frame);
    Run(frame, request, depth + 1);
  }
  document->Release();
}

bool WebBrowser::Load(const std::u16string& url, std::string& html) {
  html.clear();
  // A prefix match, so anything after "about:blank" is ignored and the page is empty.
  if (StartsWithFolded(url, u"about:blank")) return true;
  if (!ReadLocalFile(url, html)) return false;
  html = AsUtf8(html);
  return true;
}

bool WebBrowser::BeforeNavigate(Window* window, const Request& request) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArgs args;
  args.Dispatch(static_cast<IHTMLWindow2*>(window));
  args.Text(request.url);
  args.Long(request.flags);
  args.Text(request.target);
  // Post data and headers are not part of a Request; they are sent empty to keep the later
  // argument in its position.
  args.Empty();
  args.Text(u"");
  args.Cancel(&cancel);
  args.Fire(m_point, DISPID_BEFORENAVIGATE2);
  return cancel != VARIANT_FALSE;
}

bool WebBrowser::NavigateError(Window* window, const Request& request, LONG status) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArgs args;
  args.Dispatch(static_cast<IHTMLWindow2*>(window));
  args.Text(request.url);
  args.Text(request.target);
  args.Long(status);
  args.Cancel(&cancel);
  args.Fire(m_point, DISPID_NAVIGATEERROR);
  return cancel != VARIANT_FALSE;
}

void WebBrowser::FireFrame(Window* window, DISPID id, const std::u16string& url) {
  EventArgs args;
  args.Dispatch(static_cast<IHTMLWindow2*>(window));
  args.Text(url);
  args.Fire(m_point, id);
}

HRESULT WebBrowser::get_LocationURL(BSTR* LocationURL) {
  if (LocationURL == nullptr) return E_POINTER;
  const std::u16string& location = m_window->Location();
  *LocationURL = SysAllocStringLen(location.data(), static_cast<UINT>(location.size()));
  return S_OK;
}

HRESULT WebBrowser::get_Document(IDispatch** ppDisp) {
  if (ppDisp == nullptr) return E_POINTER;
  *ppDisp = nullptr;
  Document* document = m_window->GetDocument();
  if (document == nullptr) return S_FALSE;
  return document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppDisp));
}

HRESULT WebBrowser::Quit() {
  if (m_quit) return S_OK;
  // Set before the event, so a handler that calls Quit again returns at once and Navigate2 is
  // refused.
  m_quit = true;
  m_pending.clear();
  EventArgs none;
  none.Fire(m_point, DISPID_ONQUIT);
  return S_OK;
}

HRESULT WebBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (ppCP == nullptr) return E_POINTER;
  *ppCP = nullptr;
  if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
  m_point->AddRef();
  *ppCP = m_point;
  return S_OK;
}

HRESULT WebBrowser::OnAmbientPropertyChange(DISPID dispID) {
  Document* document = m_window->GetDocument();
  // DISPID_UNKNOWN says that several properties may have changed; a change of a single named one
  // is ignored.
  if (dispID != DISPID_UNKNOWN || document == nullptr || document->UIHandler() == nullptr) return S_OK;
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  // If the handler fails, the flags read earlier stay.
  if (SUCCEEDED(document->UIHandler()->GetHostInfo(&info))) m_hostFlags = info.dwFlags;
  return S_OK;
}

HRESULT WebBrowser::TranslateAccelerator(LPMSG) {
  return S_FALSE;
}

}  // namespace layer::browser
