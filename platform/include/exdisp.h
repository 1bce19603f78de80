// The web-browser control as its host sees it: IWebBrowser2 and the
// DWebBrowserEvents2 events it raises through its connection point (events
// arrive as IDispatch::Invoke with these ids; arguments last first).
#pragma once

#include <ocidl.h>

extern const IID IID_IWebBrowser2;
extern const IID DIID_DWebBrowserEvents2;

#define DISPID_PROGRESSCHANGE 106
#define DISPID_BEFORENAVIGATE2 250
#define DISPID_NEWWINDOW2 251
#define DISPID_NAVIGATECOMPLETE2 252
#define DISPID_ONQUIT 253
#define DISPID_DOCUMENTCOMPLETE 259
#define DISPID_NAVIGATEERROR 271

// Navigate2 flags.
enum BrowserNavConstants { navOpenInNewWindow = 0x1, navNoHistory = 0x2, navNoReadFromCache = 0x4 };

struct IWebBrowser2 : IDispatch {
  // Starts a navigation; its events arrive later through the message loop.
  STDMETHOD(Navigate2)
  (VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers) = 0;
  // The address of the current page.
  STDMETHOD(get_LocationURL)(BSTR* LocationURL) = 0;
  // The current document (IHTMLDocument2 through QueryInterface).
  STDMETHOD(get_Document)(IDispatch** ppDisp) = 0;
  // Closes the control: it raises OnQuit and shows nothing more.
  STDMETHOD(Quit)() = 0;
};
