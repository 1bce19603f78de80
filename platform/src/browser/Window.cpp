/*
 * Holds one window's document and the windows of its frames, and hands them out as counted COM
 * references. A document or frame passed in brings its reference with it and is released here when
 * replaced. Changing the document clears the old page's frames, and theirs in turn.
 */
#include "Dom.h"

namespace layer::browser {

Window* Window::Create(std::u16string name, size_t element) {
  return new Window(std::move(name), element);
}

Window::~Window() {
  SetDocument(nullptr);
}

HRESULT Window::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLWindow2 ||
      riid == IID_IHTMLFramesCollection2)
    return Give(static_cast<IHTMLWindow2*>(this), ppv);
  return E_NOINTERFACE;
}

HRESULT Window::item(VARIANT* index, VARIANT* result) {
  if (index == nullptr || result == nullptr) return E_POINTER;
  VariantInit(result);
  Window* found = nullptr;
  // A number picks by position, a string by exact name, where the first match wins. Any other type
  // finds nothing.
  if (index->vt == VT_I4 && index->lVal >= 0 && static_cast<size_t>(index->lVal) < m_frames.size())
    found = m_frames[static_cast<size_t>(index->lVal)];
  if (index->vt == VT_BSTR && index->bstrVal != nullptr)
    for (Window* frame : m_frames)
      if (found == nullptr && frame->Name() == std::u16string(index->bstrVal, SysStringLen(index->bstrVal)))
        found = frame;
  if (found == nullptr) return E_INVALIDARG;
  found->AddRef();
  result->vt = VT_DISPATCH;
  result->pdispVal = static_cast<IHTMLWindow2*>(found);
  return S_OK;
}

HRESULT Window::get_length(LONG* p) {
  if (p == nullptr) return E_POINTER;
  *p = static_cast<LONG>(m_frames.size());
  return S_OK;
}

HRESULT Window::get_document(IHTMLDocument2** p) {
  if (p == nullptr) return E_POINTER;
  *p = m_document;
  if (m_document == nullptr) return E_FAIL;
  m_document->AddRef();
  return S_OK;
}

HRESULT Window::get_event(IHTMLEventObj** p) {
  // Having no current event is not an error: the result is null with S_OK.
  if (p == nullptr) return E_POINTER;
  *p = m_event;
  if (m_event != nullptr) m_event->AddRef();
  return S_OK;
}

void Window::SetDocument(Document* document) {
  ClearFrames();
  if (m_document != nullptr) {
    // Others may still hold the old document, so it is detached before this count goes.
    m_document->Detach();
    m_document->Release();
  }
  m_document = document;
}

void Window::AddFrame(Window* frame) {
  m_frames.push_back(frame);
}

void Window::ClearFrames() {
  for (Window* frame : m_frames) {
    // A frame may outlive its page, as a key target or in a queued request, so its document is
    // taken away explicitly.
    frame->SetDocument(nullptr);
    frame->Release();
  }
  m_frames.clear();
}

}  // namespace layer::browser
