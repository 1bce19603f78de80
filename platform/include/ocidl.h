// Connection points: an object that raises events (a source) hands out one
// connection point per event interface; a sink connects with Advise and
// gets a cookie that Unadvise takes back.
#pragma once

#include <oaidl.h>

#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202)

extern const IID IID_IConnectionPoint;
extern const IID IID_IOleControl;
extern const IID IID_IConnectionPointContainer;

struct IConnectionPointContainer;

struct IConnectionPoint : IUnknown {
  // The event interface of this point.
  STDMETHOD(GetConnectionInterface)(IID* pIID) = 0;
  // Connects the sink, which must answer the event interface or IDispatch
  // (else CONNECT_E_CANNOTCONNECT); the cookie is never 0.
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie that is not connected.
  STDMETHOD(Unadvise)(DWORD dwCookie) = 0;
};

struct IConnectionPointContainer : IUnknown {
  // The point of the event interface; CONNECT_E_NOCONNECTION when the object
  // raises no such events.
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) = 0;
};

// A control's ambient-property notice: the control reads its host's
// properties again (for a browser: the document host's settings).
struct IOleControl : IUnknown {
  STDMETHOD(OnAmbientPropertyChange)(DISPID dispID) = 0;
};
