// The document interfaces over a parsed page: the document (written from
// memory or loaded by the control), its window and current event, and the
// element objects, made on demand for an element of the page.
#pragma once

#include "Page.h"
#include "PageView.h"
#include "com/ComObject.h"

#include <mshtmhst.h>

#include <memory>
#include <string>
#include <vector>

namespace layer::browser {

std::u16string Utf16(const std::string& utf8);
std::string Utf8(const std::u16string& text);
std::string Utf8(BSTR text);

// The IDispatch methods of objects with no type information.
#define LAYER_NO_TYPE_INFO                                                                        \
  HRESULT GetTypeInfoCount(UINT* count) override {                                                \
    if (count != nullptr) *count = 0;                                                             \
    return count == nullptr ? E_POINTER : S_OK;                                                   \
  }                                                                                               \
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override {                                         \
    return E_NOTIMPL;                                                                             \
  }                                                                                               \
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {                        \
    return DISP_E_UNKNOWNNAME;                                                                    \
  }                                                                                               \
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return DISP_E_MEMBERNOTFOUND;                                                                 \
  }

class Window;

class Document final : public ComObject<IHTMLDocument2, ICustomDoc> {
 public:
  // A document of the page, in the window (not counted: the window owns it).
  static Document* Create(std::unique_ptr<Page> page, Window* window);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
  HRESULT get_all(IHTMLElementCollection** p) override;
  HRESULT get_frames(IHTMLFramesCollection2** p) override;
  HRESULT get_parentWindow(IHTMLWindow2** p) override;
  HRESULT put_ondragstart(VARIANT v) override;
  HRESULT put_onselectstart(VARIANT v) override;
  HRESULT open(BSTR url, VARIANT name, VARIANT features, VARIANT replace, IDispatch** window) override;
  HRESULT write(SAFEARRAY* psarray) override;
  HRESULT close() override;
  HRESULT SetUIHandler(IDocHostUIHandler* handler) override;

  Page& GetPage() { return *m_page; }
  const Page& GetPage() const { return *m_page; }
  IDocHostUIHandler* UIHandler() const { return m_uiHandler; }
  // The installed handler object of "dragstart" or "selectstart", or null.
  IDispatch* Handler(const std::u16string& type) const;
  void Detach() { m_window = nullptr; }
  // What the user does with the page; a new page starts a new view.
  PageView& View() { return m_view; }
  // Counts the pages written into the document.
  unsigned Version() const { return m_version; }

 private:
  Document(std::unique_ptr<Page> page, Window* window);
  ~Document() override;

  std::unique_ptr<Page> m_page;
  Window* m_window;
  VARIANT m_ondragstart{};
  VARIANT m_onselectstart{};
  IDocHostUIHandler* m_uiHandler = nullptr;
  std::u16string m_written;
  PageView m_view;
  unsigned m_version = 0;
};

class Element final : public ComObject<IHTMLElement, IHTMLSelectElement, IHTMLOptionElement> {
 public:
  static Element* Create(Document* document, size_t index);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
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

 private:
  Element(Document* document, size_t index);
  ~Element() override;
  std::string Tag() const { return m_document->GetPage().Tag(m_index); }

  Document* m_document;
  size_t m_index;
};

class Collection final : public ComObject<IHTMLElementCollection> {
 public:
  static Collection* Create(Document* document);
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
  HRESULT get_length(LONG* p) override;
  // By position (VT_I4), or the index-th element whose id or name is the text.
  HRESULT item(VARIANT name, VARIANT index, IDispatch** pdisp) override;

 private:
  explicit Collection(Document* document);
  ~Collection() override;
  Document* m_document;
};

class Window final : public ComObject<IHTMLWindow2> {
 public:
  // A window; a frame's has the name and element of its frame in the page around it.
  static Window* Create(std::u16string name = {}, size_t element = 0);
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
  // A frame of the shown document by position (VT_I4) or name (VT_BSTR).
  HRESULT item(VARIANT* index, VARIANT* result) override;
  HRESULT get_length(LONG* p) override;
  HRESULT get_document(IHTMLDocument2** p) override;
  HRESULT get_event(IHTMLEventObj** p) override;

  // Replaces the document (counted by the window); the frames of the old one go.
  void SetDocument(Document* document);
  Document* GetDocument() const { return m_document; }
  // Adds a frame of the shown document, in document order (counted).
  void AddFrame(Window* frame);
  // Lets the frames go (their page was replaced).
  void ClearFrames();
  const std::vector<Window*>& Frames() const { return m_frames; }
  const std::u16string& Name() const { return m_name; }
  size_t Element() const { return m_element; }
  // The address of the shown document.
  const std::u16string& Location() const { return m_location; }
  void SetLocation(std::u16string location) { m_location = std::move(location); }
  // The event being handled, while a handler runs.
  void SetEvent(IHTMLEventObj* event) { m_event = event; }

 private:
  Window(std::u16string name, size_t element) : m_name(std::move(name)), m_element(element) {}
  ~Window() override;

  Document* m_document = nullptr;
  IHTMLEventObj* m_event = nullptr;
  std::vector<Window*> m_frames;
  std::u16string m_name;
  size_t m_element;
  std::u16string m_location;
};

}  // namespace layer::browser
