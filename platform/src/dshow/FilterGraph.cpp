/*
 * Plays one media file behind the DirectShow graph interfaces. RenderFile opens the file and
 * creates a sink for its sound and a window record for its pictures; Run starts a thread that
 * decodes a little ahead of the clock, queues both streams and shows pictures as they fall due.
 * The clock is a base position plus the time since Run, and the mixer reads it too through the
 * sink. Interface calls talk to the thread through flags under m_lock, and a wait on m_wake paces
 * it. When the file is read out and the clock passes the last end, EC_COMPLETE is queued and
 * posted.
 */
#include "FilterGraph.h"

#include "AudioSink.h"
#include "MediaFile.h"
#include "VideoWindowRecord.h"
#include "com/ComObject.h"
#include "kernel/Path.h"

#include <dshow.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace layer::dshow {
namespace {

constexpr int64_t kUnitsPerMs = 10000;
// How far ahead of the clock the decoding thread works.
constexpr int64_t kVideoLead = 300 * kUnitsPerMs;
constexpr int64_t kAudioLead = 500 * kUnitsPerMs;
// Limits the decoded pictures held in memory; Ahead weighs it together with the lead.
constexpr size_t kMaxQueuedPictures = 8;
// Sound this far behind the clock is dropped.
constexpr int64_t kAudioLate = 100 * kUnitsPerMs;
// Kept short because the passing of time signals nobody: due pictures and completion are found by
// looking again.
constexpr auto kIdleWait = std::chrono::milliseconds(2);

// Two locks are used. m_clockLock covers m_state, m_base and m_runTick; m_lock covers the queues,
// the seek and end flags and the notification target. StreamTime is called with m_lock held, so
// m_lock must never be taken while m_clockLock is held, or two threads could block each other.
class FilterGraph : public ComObject<IGraphBuilder, IMediaControl, IMediaEventEx, IMediaSeeking, IBasicAudio,
                                     IBasicVideo, IVideoWindow> {
 public:
  FilterGraph() = default;
  ~FilterGraph() override {
    // The thread uses the file, sink and window, so it has to end before they go.
    Halt(State_Stopped);
    // The sink's clock calls StreamTime, and m_clockLock is declared after m_sink and so would be
    // destroyed before it. Resetting here takes the sink out of the mixer while the clock still
    // works.
    m_sink.reset();
    if (m_window) DropVideoWindow(m_window);
    for (IBaseFilter* filter : m_filters) filter->Release();
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // Each interface base has its own IUnknown, so IUnknown is answered through IGraphBuilder
    // every time; COM clients compare that pointer to tell whether two interfaces belong to one
    // object.
    if (riid == IID_IUnknown || riid == IID_IGraphBuilder || riid == IID_IFilterGraph)
      return Give(static_cast<IGraphBuilder*>(this), ppv);
    if (riid == IID_IMediaControl) return Give(static_cast<IMediaControl*>(this), ppv);
    if (riid == IID_IMediaEvent || riid == IID_IMediaEventEx)
      return Give(static_cast<IMediaEventEx*>(this), ppv);
    if (riid == IID_IMediaSeeking) return Give(static_cast<IMediaSeeking*>(this), ppv);
    if (riid == IID_IBasicAudio) return Give(static_cast<IBasicAudio*>(this), ppv);
    if (riid == IID_IBasicVideo) return Give(static_cast<IBasicVideo*>(this), ppv);
    if (riid == IID_IVideoWindow) return Give(static_cast<IVideoWindow*>(this), ppv);
    return E_NOINTERFACE;
  }

  // IFilterGraph: the graph keeps the filters it is given (audio renderers).
  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR) override {
    if (filter == nullptr) return E_POINTER;
    filter->AddRef();
    m_filters.push_back(filter);
    return S_OK;
  }
  HRESULT RemoveFilter(IBaseFilter* filter) override {
    const auto it = std::find(m_filters.begin(), m_filters.end(), filter);
    if (it == m_filters.end()) return VFW_E_NOT_FOUND;
    (*it)->Release();
    m_filters.erase(it);
    return S_OK;
  }

  HRESULT RenderFile(LPCWSTR file, LPCWSTR) override {
    if (file == nullptr) return E_POINTER;
    if (m_rendered) return VFW_E_WRONG_STATE;
    std::string hostPath;
    if (!HostPath(file, &hostPath)) return VFW_E_NOT_FOUND;
    const HRESULT hr = m_file.Open(hostPath);
    if (FAILED(hr)) return hr;
    // Set only after a successful open, so a failed file can be followed by another try, while a
    // graph that has rendered takes no second file.
    m_rendered = true;
    if (m_file.HasAudio()) m_sink = std::make_unique<AudioSink>([this] { return StreamTime(); });
    if (m_file.HasVideo()) m_window = AddVideoWindow();
    return S_OK;
  }

  // IMediaControl.
  HRESULT Run() override {
    if (!m_rendered) return VFW_E_WRONG_STATE;
    {
      std::lock_guard clock(m_clockLock);
      // A second Run must stop here: assigning a new thread over one that is still joinable would
      // terminate the program.
      if (m_state == State_Running) return S_OK;
      m_runTick = timeGetTime();
      m_state = State_Running;
    }
    // The |= only ever shows the window; one already visible stays so even with autoShow off.
    if (m_window) EditVideoWindow(*m_window, [](VideoWindowRecord& r) { r.state.visible |= r.autoShow; });
    m_quit = false;
    m_thread = std::thread([this] { Loop(); });
    return S_OK;
  }
  // Paused and stopped alike hold the position; Run goes on from there.
  HRESULT Pause() override {
    if (!m_rendered) return VFW_E_WRONG_STATE;
    Halt(State_Paused);
    return S_OK;
  }
  HRESULT Stop() override {
    Halt(State_Stopped);
    return S_OK;
  }
  HRESULT GetState(LONG, OAFilterState* state) override {
    if (state == nullptr) return E_POINTER;
    std::lock_guard clock(m_clockLock);
    *state = m_state;
    return S_OK;
  }

  // IMediaEvent(Ex).
  HRESULT GetEvent(LONG* code, LONG_PTR* p1, LONG_PTR* p2, LONG timeout) override {
    if (code == nullptr || p1 == nullptr || p2 == nullptr) return E_POINTER;
    std::unique_lock lock(m_lock);
    if (!WaitFor(lock, timeout, [&] { return !m_events.empty(); })) return E_ABORT;
    *code = m_events.front();
    *p1 = *p2 = 0;
    m_events.pop_front();
    return S_OK;
  }
  // Waits until playback has ended, using the same test as the thread. Whichever of the two sees
  // the end first calls Complete, and m_completeSent keeps the event from being queued twice. The
  // event is not taken from the queue here, so GetEvent can still return it.
  HRESULT WaitForCompletion(LONG timeout, LONG* code) override {
    if (code == nullptr) return E_POINTER;
    *code = 0;
    if (!IsRunning()) return VFW_E_WRONG_STATE;
    std::unique_lock lock(m_lock);
    if (!WaitFor(lock, timeout, [&] { return CompletedLocked(); })) return E_ABORT;
    if (!m_completeSent) Complete();
    *code = EC_COMPLETE;
    return S_OK;
  }
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
  HRESULT SetNotifyWindow(OAHWND hwnd, LONG msg, LONG_PTR instance) override {
    std::lock_guard lock(m_lock);
    m_notifyWindow = reinterpret_cast<HWND>(hwnd);
    m_notifyMessage = static_cast<UINT>(msg);
    m_notifyInstance = instance;
    return S_OK;
  }

  // IMediaSeeking.
  HRESULT GetDuration(LONGLONG* duration) override {
    if (duration == nullptr) return E_POINTER;
    if (!m_rendered) return VFW_E_WRONG_STATE;
    *duration = m_file.Duration();
    return S_OK;
  }
  HRESULT GetCurrentPosition(LONGLONG* current) override {
    if (current == nullptr) return E_POINTER;
    *current = StreamTime();
    return S_OK;
  }
  // Only an absolute current position is acted on; other modes and the stop position are ignored
  // with S_OK. The clock moves at once, but the file is repositioned by the decoding thread, so a
  // seek made while paused stays pending until Run.
  HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG*, DWORD) override {
    if (!m_rendered) return VFW_E_WRONG_STATE;
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning) return S_OK;
    if (current == nullptr || *current < 0) return E_INVALIDARG;
    {
      std::lock_guard clock(m_clockLock);
      m_base = *current;
      m_runTick = timeGetTime();
    }
    std::lock_guard lock(m_lock);
    m_seekTo = *current;
    // Also tells the thread to throw away a step it is decoding right now. Clearing m_eof and
    // m_completeSent below lets a graph that had finished play on and report its end again.
    m_seekPending = true;
    m_eof = false;
    m_completeSent = false;
    m_pictures.clear();
    if (m_sink) m_sink->Clear();
    m_wake.notify_all();
    return S_OK;
  }

  // IBasicAudio.
  HRESULT put_Volume(LONG volume) override {
    if (!m_sink) return E_NOTIMPL;
    if (volume < -10000 || volume > 0) return E_INVALIDARG;
    m_volume = volume;
    // Volume is in hundredths of a decibel, and the gain is 10 to the power volume / 2000: 0 gives
    // 1.0 and -2000 gives 0.1. The lowest value is made true silence instead of 0.00001.
    m_sink->SetGain(volume <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0)));
    return S_OK;
  }
  HRESULT get_Volume(LONG* volume) override {
    if (volume == nullptr) return E_POINTER;
    if (!m_sink) return E_NOTIMPL;
    *volume = m_volume;
    return S_OK;
  }

  // IBasicVideo.
  HRESULT get_VideoWidth(LONG* width) override { return VideoValue(width, m_file.Width()); }
  HRESULT get_VideoHeight(LONG* height) override { return VideoValue(height, m_file.Height()); }
  HRESULT GetVideoSize(LONG* width, LONG* height) override {
    const HRESULT hr = VideoValue(width, m_file.Width());
    return FAILED(hr) ? hr : VideoValue(height, m_file.Height());
  }

  // IVideoWindow.
  HRESULT put_Owner(OAHWND owner) override {
    const HWND window = reinterpret_cast<HWND>(owner);
    // A null owner is accepted and leaves the window without one; any other handle must name an
    // existing window.
    if (window != nullptr && !IsWindow(window)) return E_INVALIDARG;
    return EditWindow([&](VideoWindowRecord& r) { r.state.owner = window; });
  }
  HRESULT get_Owner(OAHWND* owner) override {
    if (owner == nullptr) return E_POINTER;
    return EditWindow([&](VideoWindowRecord& r) { *owner = reinterpret_cast<OAHWND>(r.state.owner); });
  }
  HRESULT put_WindowStyle(LONG style) override {
    return EditWindow([&](VideoWindowRecord& r) { r.style = style; });
  }
  HRESULT put_AutoShow(LONG autoShow) override {
    return EditWindow([&](VideoWindowRecord& r) { r.autoShow = autoShow != OAFALSE; });
  }
  HRESULT put_Visible(LONG visible) override {
    return EditWindow([&](VideoWindowRecord& r) { r.state.visible = visible != OAFALSE; });
  }
  HRESULT get_Visible(LONG* visible) override {
    if (visible == nullptr) return E_POINTER;
    return EditWindow([&](VideoWindowRecord& r) { *visible = r.state.visible ? OATRUE : OAFALSE; });
  }
  HRESULT put_FullScreenMode(LONG mode) override {
    return EditWindow([&](VideoWindowRecord& r) { r.state.fullScreen = mode != OAFALSE; });
  }
  HRESULT get_FullScreenMode(LONG* mode) override {
    if (mode == nullptr) return E_POINTER;
    return EditWindow([&](VideoWindowRecord& r) { *mode = r.state.fullScreen ? OATRUE : OAFALSE; });
  }
  HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override {
    if (width < 0 || height < 0) return E_INVALIDARG;
    return EditWindow([&](VideoWindowRecord& r) {
      // The record holds edges, not sizes: left 10 and width 320 store right 330, and
      // GetWindowPosition subtracts to get 320 back.
      r.state.rect = RECT{left, top, left + width, top + height};
    });
  }
  HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    return EditWindow([&](VideoWindowRecord& r) {
      *left = r.state.rect.left;
      *top = r.state.rect.top;
      *width = r.state.rect.right - r.state.rect.left;
      *height = r.state.rect.bottom - r.state.rect.top;
    });
  }
  HRESULT HideCursor(LONG hide) override {
    return EditWindow([&](VideoWindowRecord& r) { r.state.hideCursor = hide != OAFALSE; });
  }
  HRESULT NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) override {
    return m_window ? S_OK : VFW_E_NOT_CONNECTED;
  }

 private:
  static bool HostPath(LPCWSTR file, std::string* hostPath) {
    char path[MAX_PATH * 2];
    // The length -1 includes the terminator. A name too long for the buffer makes the conversion
    // return 0, which RenderFile reports as not found.
    if (WideCharToMultiByte(932, 0, file, -1, path, sizeof(path), nullptr, nullptr) <= 0) return false;
    return kernel::TranslatePath(path, *hostPath);
  }

  template <class Edit>
  HRESULT EditWindow(Edit edit) {
    // A file without video has no record, so the window calls end here and leaves their output
    // values untouched.
    if (!m_window) return VFW_E_NOT_CONNECTED;
    EditVideoWindow(*m_window, edit);
    return S_OK;
  }
  HRESULT VideoValue(LONG* out, int value) {
    if (out == nullptr) return E_POINTER;
    if (!m_window) return VFW_E_NOT_CONNECTED;
    *out = value;
    return S_OK;
  }

  bool IsRunning() {
    std::lock_guard clock(m_clockLock);
    return m_state == State_Running;
  }
  int64_t StreamTime() {
    std::lock_guard clock(m_clockLock);
    if (m_state != State_Running) return m_base;
    // The unsigned 32-bit difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10
    // is 32 ms, or 320000 units.
    return m_base + static_cast<int64_t>(static_cast<uint32_t>(timeGetTime() - m_runTick)) * kUnitsPerMs;
  }
  // Ends the decoding thread and leaves the graph stopped or paused, the
  // clock held where it is.
  void Halt(OAFilterState state) {
    {
      std::lock_guard clock(m_clockLock);
      // Only a running clock has time to add, so halting twice does not move the position.
      if (m_state == State_Running)
        m_base += static_cast<int64_t>(static_cast<uint32_t>(timeGetTime() - m_runTick)) * kUnitsPerMs;
      m_state = state;
    }
    {
      std::lock_guard lock(m_lock);
      m_quit = true;
      m_wake.notify_all();
    }
    // Joined with no lock held, since the thread needs both to reach its check of m_quit. A step
    // being decoded is finished and queued first, so Run later continues without a gap.
    if (m_thread.joinable()) m_thread.join();
  }

  // Waits in real time (the graph's clock may be a test's): 0 looks once,
  // INFINITE waits until the condition holds.
  template <class Condition>
  bool WaitFor(std::unique_lock<std::mutex>& lock, LONG timeout, Condition condition) {
    // The caller holds m_lock, and wait_for lets go of it between looks. Polling is needed because
    // CompletedLocked can become true by the clock alone, with no notification.
    if (condition() || timeout == 0) return condition();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (!condition()) {
      if (static_cast<DWORD>(timeout) != INFINITE && std::chrono::steady_clock::now() >= until) return false;
      m_wake.wait_for(lock, kIdleWait);
    }
    return true;
  }

  // Needs m_lock held. Reading to the end of the file is not enough: the queued pictures must have
  // been shown and the clock must have reached m_end, so that the last sound plays out.
  bool CompletedLocked() { return m_eof && m_pictures.empty() && StreamTime() >= m_end; }

  // Each round handles a pending seek, shows what is due, checks for the end and then decodes one
  // step or waits. Once the file is open, this thread alone seeks and reads it, and does so with
  // m_lock released, so that slow decoding does not hold up the interface calls.
  void Loop() {
    AudioPiece audio;
    Picture picture;
    while (true) {
      std::unique_lock lock(m_lock);
      if (m_quit) return;
      if (m_seekPending) {
        m_seekPending = false;
        const int64_t target = m_seekTo;
        lock.unlock();
        m_file.Seek(target);
        lock.lock();
        // The end known so far belongs to the old position; after a seek backwards it would delay
        // completion.
        m_end = target;
      }
      const int64_t now = StreamTime();
      ShowDuePictures(now);
      // Keeps the queue from growing when the mixer is not taking sound from it.
      if (m_sink) m_sink->DropBefore(now - kAudioLate);
      if (CompletedLocked() && !m_completeSent) Complete();
      if (m_eof || Ahead(now)) {
        m_wake.wait_for(lock, kIdleWait);
        continue;
      }
      lock.unlock();
      const MediaFile::Step step = m_file.Next(&audio, &picture);
      lock.lock();
      if (m_seekPending) continue;  // what was decoded belongs before the seek
      if (step == MediaFile::Step::kAudio) {
        // Samples are interleaved two to a frame, so 9600 samples make 4800 frames. The maximum is
        // kept because sound and pictures arrive mixed and either may end last.
        m_end = std::max(m_end, audio.time + FramesToUnits(static_cast<int64_t>(audio.samples.size() / 2)));
        m_sink->Push(std::move(audio));
      } else if (step == MediaFile::Step::kPicture) {
        m_end = std::max(m_end, picture.time + picture.duration);
        m_lastPicture = picture.time;
        m_pictures.push_back(std::move(picture));
      } else if (step == MediaFile::Step::kEnd) {
        m_eof = true;
        m_wake.notify_all();
      }
    }
  }

  // Decoding rests only when both streams have enough, and a missing stream counts as having
  // enough. While sound is short, decoding goes on and the picture queue may exceed
  // kMaxQueuedPictures.
  bool Ahead(int64_t now) {
    const bool video =
        !m_window || m_pictures.size() >= kMaxQueuedPictures || m_lastPicture > now + kVideoLead;
    const bool audio = !m_sink || m_sink->QueuedEnd() > now + kAudioLead;
    return video && audio;
  }

  // The latest picture due at the clock goes to the window.
  void ShowDuePictures(int64_t now) {
    Picture* due = nullptr;
    size_t count = 0;
    for (Picture& p : m_pictures) {
      if (p.time > now) break;
      due = &p;
      ++count;
    }
    if (due == nullptr) return;
    EditVideoWindow(*m_window, [&](VideoWindowRecord& r) {
      r.state.frame = VideoFrame{due->width, due->height, std::move(due->argb), due->time};
    });
    // Erased only after the edit, as due points into the queue and its pixels are moved out there.
    m_pictures.erase(m_pictures.begin(), m_pictures.begin() + static_cast<std::ptrdiff_t>(count));
  }

  // Called with m_lock held. The event is queued before the message is posted, so a window that
  // answers with GetEvent finds it there.
  void Complete() {
    m_completeSent = true;
    m_events.push_back(EC_COMPLETE);
    if (m_notifyWindow != nullptr) PostMessageA(m_notifyWindow, m_notifyMessage, 0, m_notifyInstance);
    m_wake.notify_all();
  }

  MediaFile m_file;
  bool m_rendered = false;
  std::vector<IBaseFilter*> m_filters;
  std::unique_ptr<AudioSink> m_sink;
  std::shared_ptr<VideoWindowRecord> m_window;
  LONG m_volume = 0;

  std::mutex m_clockLock;
  OAFilterState m_state = State_Stopped;
  // Position in 100-ns units: where the clock stood at m_runTick while running, otherwise where it
  // is held.
  int64_t m_base = 0;
  DWORD m_runTick = 0;

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::thread m_thread;
  bool m_quit = false;
  bool m_seekPending = false;
  int64_t m_seekTo = 0;
  bool m_eof = false;
  bool m_completeSent = false;
  // Latest end time among the sound and pictures decoded since the last seek.
  int64_t m_end = 0;
  int64_t m_lastPicture = -1;
  std::deque<Picture> m_pictures;
  std::deque<LONG> m_events;
  HWND m_notifyWindow = nullptr;
  UINT m_notifyMessage = 0;
  LONG_PTR m_notifyInstance = 0;
};

}  // namespace

// The new graph is held by its creating reference until QueryInterface has answered; after Release
// it lives on through the caller's reference, or ends if riid was refused.
HRESULT CreateFilterGraph(REFIID riid, void** ppv) {
  auto* graph = new FilterGraph;
  const HRESULT hr = graph->QueryInterface(riid, ppv);
  graph->Release();
  return hr;
}

}  // namespace layer::dshow
