// The web-browser control of the ActiveX host window: navigation to local
// files and "about:blank", its DWebBrowserEvents2 events raised from the
// message loop in the control's order, the current document and the windows
// of its frames, each frame loaded with events of its own. Nothing is
// fetched from the network: an http: or https: address, like a missing
// file, raises NavigateError and shows a plain error page. Pages run no
// scripts.
#pragma once

#include "Dom.h"

#include <exdisp.h>
#include <layer/connection_point.h>
#include <oleidl.h>

#include <deque>
#include <string>
#include <vector>

namespace layer::browser {

class WebBrowser final
    : public ComObject<IWebBrowser2, IConnectionPointContainer, IOleControl, IOleInPlaceActiveObject> {
 public:
  // The control of the host window, which gets its queued navigations.
  static WebBrowser* Create(HWND host);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  LAYER_NO_TYPE_INFO
  // Queues the navigation; its events come from the message loop.
  HRESULT Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                    VARIANT* Headers) override;
  HRESULT get_LocationURL(BSTR* LocationURL) override;
  HRESULT get_Document(IDispatch** ppDisp) override;
  HRESULT Quit() override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;
  // The document asks its host handler for the host settings again.
  HRESULT OnAmbientPropertyChange(DISPID dispID) override;
  // No key is handled by the page yet: S_FALSE.
  HRESULT TranslateAccelerator(LPMSG lpmsg) override;

  // Runs the queued navigations (the host window's posted message).
  void RunNavigations();
  // Mouse and keys of the document window (PageView): a click on a link
  // queues its navigation like Navigate2's.
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void Type(char16_t c);
  bool Key(unsigned key, bool shift, bool control);
  void Wheel(int delta);
  // The host window and its page painted at the window's size.
  HWND Host() const { return m_host; }
  void Paint(uint32_t* pixels, int width, int height) const;
  // Every control alive, oldest first.
  static const std::vector<WebBrowser*>& All();

  // The host settings the document last read (DOCHOSTUIFLAG_*).
  DWORD HostFlags() const { return m_hostFlags; }

 private:
  struct Request {
    std::u16string url;
    LONG flags = 0;
    std::u16string target;
    Window* window = nullptr;  // the frame it loads into (counted while queued), null for the top
  };

  explicit WebBrowser(HWND host);
  ~WebBrowser() override;
  // Loads the address into the window, then its frames (depth: of the window).
  void Run(Window* window, const Request& request, int depth);
  void Open(Window* window, const Request& request, int depth);
  void LoadFrames(Window* window, int depth);
  // The page at the address, or a failure (the error page's reason).
  bool Load(const std::u16string& url, std::string& html);
  void Queue(Request request);
  bool BeforeNavigate(Window* window, const Request& request);
  bool NavigateError(Window* window, const Request& request, LONG status);
  void FireFrame(Window* window, DISPID id, const std::u16string& url);
  // The host window's client area.
  Rect View() const;
  // The window that takes the keys: the frame clicked last (counted), or the top.
  void SetKeyTarget(Window* window);
  Window* KeyTarget() const { return m_keyTarget != nullptr ? m_keyTarget : m_window; }
  // The frame a link's target attribute names, seen from the frame it is in.
  Window* TargetOf(Window* from, const std::u16string& target) const;

  HWND m_host;
  Window* m_window;
  ConnectionPoint* m_point;
  Window* m_keyTarget = nullptr;
  std::deque<Request> m_pending;
  DWORD m_hostFlags = 0;
  bool m_quit = false;
};

// The message the host window runs the control's navigations on.
UINT RunNavigationsMessage();

}  // namespace layer::browser
