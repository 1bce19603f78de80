#include "Dom.h"

namespace layer::browser {

Window* Window::Create() {
  return new Window();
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

HRESULT Window::get_length(LONG* p) {
  if (p == nullptr) return E_POINTER;
  *p = 0;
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
  if (p == nullptr) return E_POINTER;
  *p = m_event;
  if (m_event != nullptr) m_event->AddRef();
  return S_OK;
}

void Window::SetDocument(Document* document) {
  if (m_document != nullptr) {
    m_document->Detach();
    m_document->Release();
  }
  m_document = document;
}

}  // namespace layer::browser
