// The connection point of a layer object that raises events through
// IDispatch: it keeps the connected sinks by cookie and invokes them in the
// order they connected. The source object hands it out from its
// IConnectionPointContainer.
#pragma once

#include <ocidl.h>

#include <map>

namespace layer {

class ConnectionPoint final : public IConnectionPoint {
 public:
  // A point for the event interface iid, with one reference.
  static ConnectionPoint* Create(REFIID iid);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetConnectionInterface(IID* pIID) override;
  HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
  HRESULT Unadvise(DWORD dwCookie) override;

  // Invokes the event on every sink connected when the call begins; a sink
  // that a handler disconnects on the way is not invoked any more.
  void Fire(DISPID id, DISPPARAMS* params);
  // Disconnects every sink (the source is going away).
  void DisconnectAll();
  bool HasSinks() const { return !m_sinks.empty(); }

 private:
  explicit ConnectionPoint(REFIID iid) : m_iid(iid) {}
  ~ConnectionPoint() override;

  IID m_iid;
  ULONG m_refs = 1;
  DWORD m_nextCookie = 1;
  std::map<DWORD, IDispatch*> m_sinks;
};

}  // namespace layer
