// The event a document's handler object is called for: its type, the
// element it began on, and whether the handler let its default action
// happen (returnValue false stops it).
#pragma once

#include "Dom.h"

#include <string>

namespace layer::browser {

class EventObject final : public ComObject<IHTMLEventObj> {
 public:
  // The source element is counted by the event; null for none.
  static EventObject* Create(std::u16string type, IHTMLElement* source);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
  HRESULT get_srcElement(IHTMLElement** p) override;
  HRESULT put_returnValue(VARIANT v) override;
  HRESULT put_cancelBubble(VARIANT_BOOL v) override;
  HRESULT get_type(BSTR* p) override;

  bool Cancelled() const { return m_cancelled; }

 private:
  EventObject(std::u16string type, IHTMLElement* source) : m_type(std::move(type)), m_source(source) {}
  ~EventObject() override;

  std::u16string m_type;
  IHTMLElement* m_source;
  bool m_cancelled = false;
};

}  // namespace layer::browser
