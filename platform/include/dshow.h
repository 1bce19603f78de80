// DirectShow as the engine uses it: a filter graph that renders one media
// file, recognised by its content, into sound (through the layer's mixer)
// and pictures (into a video window the layer composites over the owner's
// presented frame). Decoding runs on a thread of the graph's own; the graph
// clock is the multimedia timer.
//
// Where the layer differs from the platform:
// - A graph renders one audio and one video stream at most (the first of
//   each); a file with neither, or that the decoders cannot read, fails
//   RenderFile with VFW_E_UNSUPPORTED_STREAM (VFW_E_NOT_FOUND when missing).
// - The video window is a record of the layer, not a window of the window
//   manager: its owner, position, visibility, cursor and latest frame are
//   read through layer/video.h. NotifyOwnerMessage has nothing to pass on.
// - Audio renderers are "Default DirectSound Device" and "DirectSound: "
//   with the description of each device DirectSoundEnumerate lists; all of
//   them sound through the one mixer.
#pragma once

#include <oleauto.h>
#include <unknwn.h>
#include <win32.h>

typedef LONGLONG REFERENCE_TIME;
typedef LONG_PTR OAHWND;
typedef LONG_PTR OAEVENT;
typedef LONG OAFilterState;

#define OATRUE (-1)
#define OAFALSE 0

// Results.
#define VFW_E_NOT_CONNECTED ((HRESULT)0x80040209)
#define VFW_E_NOT_FOUND ((HRESULT)0x80040216)
#define VFW_E_CANNOT_RENDER ((HRESULT)0x80040218)
#define VFW_E_WRONG_STATE ((HRESULT)0x80040227)
#define VFW_E_UNSUPPORTED_STREAM ((HRESULT)0x80040265)
#define VFW_E_NO_AUDIO_HARDWARE ((HRESULT)0x80040256)

// Event codes.
#define EC_COMPLETE 0x01
#define EC_USERABORT 0x02
#define EC_ERRORABORT 0x03

// Filter states.
#define State_Stopped 0
#define State_Paused 1
#define State_Running 2

// Seeking flags.
#define AM_SEEKING_NoPositioning 0x0
#define AM_SEEKING_AbsolutePositioning 0x1
#define AM_SEEKING_RelativePositioning 0x2
#define AM_SEEKING_PositioningBitsMask 0x3

struct IBaseFilter : IUnknown {};

struct IFilterGraph : IUnknown {
  virtual HRESULT AddFilter(IBaseFilter* pFilter, LPCWSTR pName) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter* pFilter) = 0;
};

struct IGraphBuilder : IFilterGraph {
  // Opens the file and builds the graph for it; one file per graph.
  virtual HRESULT RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) = 0;
};

struct IMediaControl : IUnknown {
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetState(LONG msTimeout, OAFilterState* pfs) = 0;
};

struct IMediaEvent : IUnknown {
  // The next event: E_ABORT when none came within the time-out.
  virtual HRESULT GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) = 0;
  // S_OK with EC_COMPLETE once the end is reached; E_ABORT when the time-out
  // passed first; VFW_E_WRONG_STATE when the graph is not running.
  virtual HRESULT WaitForCompletion(LONG msTimeout, LONG* pEvCode) = 0;
  virtual HRESULT FreeEventParams(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) = 0;
};

struct IMediaEventEx : IMediaEvent {
  // Posts the message to the window whenever an event is queued (0: none).
  virtual HRESULT SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) = 0;
};

struct IMediaSeeking : IUnknown {
  // Times in 100-ns units.
  virtual HRESULT GetDuration(LONGLONG* pDuration) = 0;
  virtual HRESULT GetCurrentPosition(LONGLONG* pCurrent) = 0;
  virtual HRESULT SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                               DWORD dwStopFlags) = 0;
};

struct IBasicAudio : IUnknown {
  // Hundredths of a decibel, -10000..0; E_NOTIMPL for a graph without sound.
  virtual HRESULT put_Volume(LONG lVolume) = 0;
  virtual HRESULT get_Volume(LONG* plVolume) = 0;
};

struct IBasicVideo : IUnknown {
  // The native size; VFW_E_NOT_CONNECTED for a graph without video.
  virtual HRESULT get_VideoWidth(LONG* pVideoWidth) = 0;
  virtual HRESULT get_VideoHeight(LONG* pVideoHeight) = 0;
  virtual HRESULT GetVideoSize(LONG* pWidth, LONG* pHeight) = 0;
};

// Every operation answers VFW_E_NOT_CONNECTED for a graph without video.
struct IVideoWindow : IUnknown {
  virtual HRESULT put_Owner(OAHWND Owner) = 0;
  virtual HRESULT get_Owner(OAHWND* Owner) = 0;
  virtual HRESULT put_WindowStyle(LONG WindowStyle) = 0;
  virtual HRESULT put_AutoShow(LONG AutoShow) = 0;
  virtual HRESULT put_Visible(LONG Visible) = 0;
  virtual HRESULT get_Visible(LONG* pVisible) = 0;
  virtual HRESULT put_FullScreenMode(LONG FullScreenMode) = 0;
  virtual HRESULT get_FullScreenMode(LONG* FullScreenMode) = 0;
  // Left, top, width and height in the owner's client area.
  virtual HRESULT SetWindowPosition(LONG Left, LONG Top, LONG Width, LONG Height) = 0;
  virtual HRESULT GetWindowPosition(LONG* pLeft, LONG* pTop, LONG* pWidth, LONG* pHeight) = 0;
  virtual HRESULT HideCursor(LONG HideCursor) = 0;
  virtual HRESULT NotifyOwnerMessage(OAHWND hwnd, LONG uMsg, LONG_PTR wParam, LONG_PTR lParam) = 0;
};

struct IPropertyBag : IUnknown {
  virtual HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IUnknown* pErrorLog) = 0;
};

struct IMoniker : IUnknown {
  virtual HRESULT BindToObject(IUnknown* pbc, IMoniker* pmkToLeft, REFIID riidResult, void** ppvResult) = 0;
  virtual HRESULT BindToStorage(IUnknown* pbc, IMoniker* pmkToLeft, REFIID riid, void** ppvObj) = 0;
};

struct IEnumMoniker : IUnknown {
  virtual HRESULT Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) = 0;
  virtual HRESULT Reset() = 0;
};

struct ICreateDevEnum : IUnknown {
  // S_FALSE and no enumerator for an empty or unknown category.
  virtual HRESULT CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker,
                                        DWORD dwFlags) = 0;
};

extern const CLSID CLSID_FilterGraph;
extern const CLSID CLSID_SystemDeviceEnum;
extern const CLSID CLSID_AudioRendererCategory;
extern const IID IID_IBaseFilter;
extern const IID IID_IFilterGraph;
extern const IID IID_IGraphBuilder;
extern const IID IID_IMediaControl;
extern const IID IID_IMediaEvent;
extern const IID IID_IMediaEventEx;
extern const IID IID_IMediaSeeking;
extern const IID IID_IBasicAudio;
extern const IID IID_IBasicVideo;
extern const IID IID_IVideoWindow;
extern const IID IID_IPropertyBag;
extern const IID IID_ICreateDevEnum;
