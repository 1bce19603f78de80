// The small part of the ActiveX template library the engine uses, as the
// layer's own templates with the same behaviour:
// - CComObject<Base>: a counted object whose Base declares its interfaces
//   with BEGIN_COM_MAP / COM_INTERFACE_ENTRY_IID / END_COM_MAP and derives
//   from CComObjectRootEx<CComSingleThreadModel>.
// - IDispEventImpl<id, T, &diid>: an event sink connected to a source's
//   connection point. There are no type libraries here, so a handler of the
//   sink map receives the event's DISPPARAMS as they came (last argument
//   first) instead of unpacked arguments.
#pragma once

#include <ocidl.h>

namespace ATL {

class CComSingleThreadModel {};

template <class ThreadModel>
class CComObjectRootEx {
 public:
  virtual ~CComObjectRootEx() = default;

 protected:
  ULONG InternalAddRef() { return ++m_dwRef; }
  ULONG InternalRelease() { return --m_dwRef; }

 private:
  ULONG m_dwRef = 0;
};

template <class Base>
class CComObject final : public Base {
 public:
  // A new object with no reference yet (the first QueryInterface or AddRef
  // takes it); E_OUTOFMEMORY never happens here.
  static HRESULT CreateInstance(CComObject** pp) {
    if (pp == nullptr) return E_POINTER;
    *pp = new CComObject();
    return S_OK;
  }
  HRESULT QueryInterface(REFIID iid, void** ppv) override { return this->_InternalQueryInterface(iid, ppv); }
  ULONG AddRef() override { return this->InternalAddRef(); }
  ULONG Release() override {
    const ULONG left = this->InternalRelease();
    if (left == 0) delete this;
    return left;
  }

 private:
  CComObject() = default;
};

// The COM map: the interfaces an object answers, the first one also as
// IUnknown.
#define BEGIN_COM_MAP(x)                                    \
  HRESULT _InternalQueryInterface(REFIID iid, void** ppv) { \
    if (ppv == nullptr) return E_POINTER;                   \
    *ppv = nullptr;                                         \
    bool _unknown = IsEqualGUID(iid, IID_IUnknown);
#define COM_INTERFACE_ENTRY_IID(piid, I)    \
  if (_unknown || IsEqualGUID(iid, piid)) { \
    *ppv = static_cast<I*>(this);           \
    static_cast<I*>(this)->AddRef();        \
    return S_OK;                            \
  }
#define END_COM_MAP()   \
  (void)_unknown;       \
  return E_NOINTERFACE; \
  }

// One entry of a sink map: the event's dispatch id and its handler.
template <class T>
struct _ATL_EVENT_ENTRY {
  UINT nControlID;
  DISPID dispid;
  void (T::*handler)(DISPPARAMS* params);
};

#define BEGIN_SINK_MAP(T)                                \
  static const ATL::_ATL_EVENT_ENTRY<T>* _GetSinkMap() { \
    using _SinkClass = T;                                \
    static const ATL::_ATL_EVENT_ENTRY<T> map[] = {
#define SINK_ENTRY_EX(id, iid, dispid, fn) {id, dispid, &_SinkClass::fn},
#define END_SINK_MAP() \
  { 0, 0, nullptr }    \
  }                    \
  ;                    \
  return map;          \
  }

// The sink answers IUnknown, IDispatch and its event interface; it is not
// counted on its own (its object's count keeps it). Events that the sink map
// does not name are accepted and ignored.
template <UINT nID, class T, const IID* pdiid>
class IDispEventImpl : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(iid, *pdiid) && !IsEqualGUID(iid, IID_IDispatch) && !IsEqualGUID(iid, IID_IUnknown))
      return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo != nullptr) *pctinfo = 0;
    return pctinfo == nullptr ? E_POINTER : S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    for (const _ATL_EVENT_ENTRY<T>* entry = T::_GetSinkMap(); entry->handler != nullptr; ++entry)
      if (entry->nControlID == nID && entry->dispid == id) (static_cast<T*>(this)->*(entry->handler))(params);
    return S_OK;
  }

  // Connects to the source's connection point of the event interface.
  HRESULT DispEventAdvise(IUnknown* source) {
    if (source == nullptr) return E_INVALIDARG;
    IConnectionPoint* point = FindPoint(source);
    if (point == nullptr) return CONNECT_E_NOCONNECTION;
    const HRESULT hr = point->Advise(static_cast<IDispatch*>(this), &m_dwEventCookie);
    point->Release();
    return hr;
  }
  // Disconnects; CONNECT_E_NOCONNECTION when not connected.
  HRESULT DispEventUnadvise(IUnknown* source) {
    if (source == nullptr || m_dwEventCookie == 0) return CONNECT_E_NOCONNECTION;
    IConnectionPoint* point = FindPoint(source);
    if (point == nullptr) return CONNECT_E_NOCONNECTION;
    const HRESULT hr = point->Unadvise(m_dwEventCookie);
    point->Release();
    m_dwEventCookie = 0;
    return hr;
  }

 protected:
  virtual ~IDispEventImpl() = default;
  DWORD m_dwEventCookie = 0;

 private:
  static IConnectionPoint* FindPoint(IUnknown* source) {
    void* container = nullptr;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, &container))) return nullptr;
    IConnectionPoint* point = nullptr;
    static_cast<IConnectionPointContainer*>(container)->FindConnectionPoint(*pdiid, &point);
    static_cast<IConnectionPointContainer*>(container)->Release();
    return point;
  }
};

}  // namespace ATL
