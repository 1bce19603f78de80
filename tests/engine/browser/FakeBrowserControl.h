// A stand-in for the web-browser control behind the ActiveX host's window
// class: a document of elements the test builds, frames, the current event,
// and the control's events raised by hand. The objects are owned by the
// test; their counts are kept so that leaks and over-releases show.
#pragma once

#include <exdisp.h>
#include <layer/connection_point.h>
#include <mshtmhst.h>
#include <oleidl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakebrowser {

// Counting and the type-information methods every fake shares.
template <class... Interfaces>
class Fake : public Interfaces... {
 public:
  virtual ~Fake() = default;
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }
  ULONG refs = 1;

 protected:
  template <class I>
  HRESULT Give(I* self, void** ppv) {
    *ppv = self;
    AddRef();
    return S_OK;
  }
};

BSTR Text(const std::u16string& text);

class Element final : public Fake<IHTMLElement, IHTMLSelectElement, IHTMLOptionElement> {
 public:
  Element(std::u16string tagName, std::map<std::u16string, std::u16string> attributes);
  ~Element() override;

  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  HRESULT get_tagName(BSTR* p) override;
  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override;
  HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) override;
  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override;
  HRESULT put_selected(VARIANT_BOOL v) override;
  HRESULT get_selected(VARIANT_BOOL* p) override;
  HRESULT get_value(BSTR* p) override;
  HRESULT put_text(BSTR v) override;
  HRESULT get_text(BSTR* p) override;

  std::u16string tag;
  std::map<std::u16string, VARIANT> attributes;  // boolean attributes as VT_BOOL
  std::vector<std::unique_ptr<Element>> options;
  Element* select = nullptr;  // an option's select
  std::u16string text;
  int setFlags = -1;  // flags of the last setAttribute
};

class Window;
class Event;

class Collection final : public Fake<IHTMLElementCollection> {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override;
  std::vector<std::unique_ptr<Element>>* elements = nullptr;
};

class Frames final : public Fake<IHTMLFramesCollection2> {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT* index, VARIANT* result) override;
  std::vector<std::unique_ptr<Window>>* windows = nullptr;
};

class Document final : public Fake<IHTMLDocument2, ICustomDoc> {
 public:
  Document();
  ~Document() override;
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  HRESULT get_all(IHTMLElementCollection** p) override;
  HRESULT get_frames(IHTMLFramesCollection2** p) override;
  HRESULT get_parentWindow(IHTMLWindow2** p) override;
  HRESULT put_ondragstart(VARIANT v) override;
  HRESULT put_onselectstart(VARIANT v) override;
  HRESULT open(BSTR url, VARIANT name, VARIANT features, VARIANT replace, IDispatch** window) override;
  HRESULT write(SAFEARRAY* psarray) override;
  HRESULT close() override;
  HRESULT SetUIHandler(IDocHostUIHandler* handler) override;

  Element* Add(std::u16string tag, std::map<std::u16string, std::u16string> attributes);
  Window* AddFrame();
  // Raises an event of the type on the element through the installed
  // handler; the handler's answer is left in the event.
  void Raise(Event& event);

  std::vector<std::unique_ptr<Element>> elements;
  std::vector<std::unique_ptr<Window>> frames;
  Collection all;
  Frames frameList;
  Window* parent = nullptr;
  VARIANT ondragstart{};
  VARIANT onselectstart{};
  IDocHostUIHandler* uiHandler = nullptr;
  std::vector<std::string> calls;  // open, write:<text>, close
  HRESULT failOpen = S_OK;
};

class Event final : public Fake<IHTMLEventObj> {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT get_srcElement(IHTMLElement** p) override;
  HRESULT put_returnValue(VARIANT v) override;
  HRESULT put_cancelBubble(VARIANT_BOOL v) override;
  HRESULT get_type(BSTR* p) override;
  std::u16string type;
  Element* source = nullptr;
  VARIANT returnValue{};
  VARIANT_BOOL cancelBubble = VARIANT_FALSE;
};

class Window final : public Fake<IHTMLWindow2> {
 public:
  Window();
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  HRESULT item(VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_length(LONG* p) override;
  HRESULT get_document(IHTMLDocument2** p) override;
  HRESULT get_event(IHTMLEventObj** p) override;
  std::unique_ptr<Document> document;
  Event* event = nullptr;
};

// The control; the first IDispatch it raises events with is the top window.
class Browser final
    : public Fake<IWebBrowser2, IConnectionPointContainer, IOleControl, IOleInPlaceActiveObject> {
 public:
  Browser();
  ~Browser() override;
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) override;
  HRESULT get_LocationURL(BSTR* p) override;
  HRESULT get_Document(IDispatch** p) override;
  HRESULT Quit() override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  HRESULT OnAmbientPropertyChange(DISPID id) override;
  HRESULT TranslateAccelerator(LPMSG msg) override;

  // The control's events; BeforeNavigate2 and NewWindow2 answer Cancel.
  bool BeforeNavigate2(const std::u16string& url, std::vector<BYTE> post = {});
  bool NewWindow2();
  void NavigateComplete2(IDispatch* frame);
  void DocumentComplete(IDispatch* frame);
  // A whole navigation of the top window: before, complete, frames, document complete.
  void LoadPage();

  void FireFrameEvent(DISPID id, IDispatch* frame);

  layer::ConnectionPoint* point;
  Window top;
  std::u16string location;
  std::vector<std::string> navigations;  // "url|flags|target"
  std::vector<WPARAM> accelerators;
  int ambientChanges = 0;
  int quits = 0;
};

// The "AtlAxWin71" class of the program answering WM_ATLGETCONTROL with the
// browser, registered for the object's life.
class Host {
 public:
  explicit Host(Browser* browser);
  ~Host();
  static Browser*& Current();
};

}  // namespace fakebrowser
