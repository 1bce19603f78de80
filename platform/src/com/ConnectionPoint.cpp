/*
 * Keeps the sinks of one event interface and calls them through IDispatch. Advise stores a sink
 * under a new cookie, Fire invokes the stored sinks and Unadvise drops one. m_sinks owns one
 * reference per entry, and the object deletes itself at the last Release, disconnecting what is
 * left.
 */
#include <layer/connection_point.h>

#include <vector>

namespace layer {

ConnectionPoint* ConnectionPoint::Create(REFIID iid) {
  return new ConnectionPoint(iid);
}

ConnectionPoint::~ConnectionPoint() {
  DisconnectAll();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

ULONG ConnectionPoint::AddRef() {
  return ++m_refs;
}

ULONG ConnectionPoint::Release() {
  const ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* pIID) {
  if (pIID == nullptr) return E_POINTER;
  *pIID = m_iid;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
  if (pUnkSink == nullptr || pdwCookie == nullptr) return E_POINTER;
  *pdwCookie = 0;
  void* sink = nullptr;
  // A sink that does not know the event interface may still offer plain IDispatch; the query that
  // succeeds leaves the reference that Unadvise gives back.
  if (FAILED(pUnkSink->QueryInterface(m_iid, &sink)) &&
      FAILED(pUnkSink->QueryInterface(IID_IDispatch, &sink)))
    return CONNECT_E_CANNOTCONNECT;
  *pdwCookie = m_nextCookie++;
  m_sinks[*pdwCookie] = static_cast<IDispatch*>(sink);
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD dwCookie) {
  const auto found = m_sinks.find(dwCookie);
  if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = found->second;
  // The entry goes before the Release, which may run sink code that calls back into this object.
  m_sinks.erase(found);
  sink->Release();
  return S_OK;
}

void ConnectionPoint::Fire(DISPID id, DISPPARAMS* params) {
  // Handlers may advise or unadvise during the loop, so it walks a snapshot of cookies and looks
  // each up again: a sink removed meanwhile is skipped, one added waits for the next Fire.
  std::vector<DWORD> cookies;
  for (const auto& [cookie, sink] : m_sinks) cookies.push_back(cookie);
  AddRef();  // a handler may release the source and with it this point
  for (DWORD cookie : cookies) {
    const auto found = m_sinks.find(cookie);
    if (found == m_sinks.end()) continue;
    IDispatch* sink = found->second;
    // Keeps the sink alive if its handler unadvises itself.
    sink->AddRef();
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    sink->Release();
  }
  Release();
}

void ConnectionPoint::DisconnectAll() {
  while (!m_sinks.empty()) Unadvise(m_sinks.begin()->first);
}

}  // namespace layer
