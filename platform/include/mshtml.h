// The document interfaces of the web-browser control, as far as the engine
// reads and writes pages: the document, its elements and collections, form
// selects and options, windows and frames, and the current event.
#pragma once

#include <oaidl.h>

struct IHTMLElement;
struct IHTMLElementCollection;
struct IHTMLWindow2;
struct IHTMLEventObj;
struct IDocHostUIHandler;

extern const IID IID_IHTMLDocument2;
extern const IID IID_IHTMLElement;
extern const IID IID_IHTMLElementCollection;
extern const IID IID_IHTMLSelectElement;
extern const IID IID_IHTMLOptionElement;
extern const IID IID_IHTMLFramesCollection2;
extern const IID IID_IHTMLWindow2;
extern const IID IID_IHTMLEventObj;
extern const IID IID_ICustomDoc;

struct IHTMLFramesCollection2 : IDispatch {
  // The frame at a position (VT_I4) as a VT_DISPATCH window.
  STDMETHOD(item)(VARIANT* pvarIndex, VARIANT* pvarResult) = 0;
  STDMETHOD(get_length)(LONG* p) = 0;
};

struct IHTMLDocument2 : IDispatch {
  // Every element in document order.
  STDMETHOD(get_all)(IHTMLElementCollection** p) = 0;
  STDMETHOD(get_frames)(IHTMLFramesCollection2** p) = 0;
  STDMETHOD(get_parentWindow)(IHTMLWindow2** p) = 0;
  // Event handler objects (VT_DISPATCH, invoked with DISPID_VALUE) or VT_NULL.
  STDMETHOD(put_ondragstart)(VARIANT v) = 0;
  STDMETHOD(put_onselectstart)(VARIANT v) = 0;
  // Begins a document written from memory: write adds text, close ends it.
  STDMETHOD(open)(BSTR url, VARIANT name, VARIANT features, VARIANT replace, IDispatch** pomWindowResult) = 0;
  // Each element of the array (VT_VARIANT holding VT_BSTR) is added as text.
  STDMETHOD(write)(SAFEARRAY* psarray) = 0;
  STDMETHOD(close)() = 0;
};

struct IHTMLElement : IDispatch {
  // Upper case: "INPUT", "TEXTAREA", "SELECT", …
  STDMETHOD(get_tagName)(BSTR* p) = 0;
  // flags 0: case-insensitive name. The value: VT_BSTR, VT_BOOL for boolean
  // attributes ("checked", "selected"), VT_NULL when absent.
  STDMETHOD(getAttribute)(BSTR strAttributeName, LONG lFlags, VARIANT* AttributeValue) = 0;
  // flags 1: case-sensitive name.
  STDMETHOD(setAttribute)(BSTR strAttributeName, VARIANT AttributeValue, LONG lFlags) = 0;
};

struct IHTMLElementCollection : IDispatch {
  STDMETHOD(get_length)(LONG* p) = 0;
  // name VT_I4: the element at that position; VT_BSTR: by id or name (index
  // counts among several of that name).
  STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** pdisp) = 0;
};

struct IHTMLSelectElement : IDispatch {
  STDMETHOD(get_length)(LONG* p) = 0;
  // Options by position, as item of the element collection.
  STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** pdisp) = 0;
};

struct IHTMLOptionElement : IDispatch {
  STDMETHOD(put_selected)(VARIANT_BOOL v) = 0;
  STDMETHOD(get_selected)(VARIANT_BOOL* p) = 0;
  STDMETHOD(get_value)(BSTR* p) = 0;
  STDMETHOD(put_text)(BSTR v) = 0;
  STDMETHOD(get_text)(BSTR* p) = 0;
};

struct IHTMLWindow2 : IHTMLFramesCollection2 {
  STDMETHOD(get_document)(IHTMLDocument2** p) = 0;
  // The event being handled; null outside a handler.
  STDMETHOD(get_event)(IHTMLEventObj** p) = 0;
};

struct IHTMLEventObj : IDispatch {
  STDMETHOD(get_srcElement)(IHTMLElement** p) = 0;
  // VT_BOOL false cancels the event's default action.
  STDMETHOD(put_returnValue)(VARIANT v) = 0;
  STDMETHOD(put_cancelBubble)(VARIANT_BOOL v) = 0;
  // "dragstart", "selectstart", …
  STDMETHOD(get_type)(BSTR* p) = 0;
};

// The document's host customisation.
struct ICustomDoc : IUnknown {
  STDMETHOD(SetUIHandler)(IDocHostUIHandler* pUIHandler) = 0;
};
