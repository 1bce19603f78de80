// One music track's DirectShow filter graph: opened from a path, run,
// stopped, polled for its end, positioned for a loop, and set in volume on
// the 0..10 scale. Audio only: a file with a video stream is refused.
#pragma once

#include <dshow.h>

#include <cstdint>

namespace qvk {

// Results of GetPlayState.
constexpr int NBGM_PLAY_NONE = 0;  // not opened, or the graph is not running
constexpr int NBGM_PLAY_RUNNING = 1;
constexpr int NBGM_PLAY_END = 2;

class CNDsBgmPlayer {
 public:
  CNDsBgmPlayer() = default;
  virtual ~CNDsBgmPlayer();
  CNDsBgmPlayer(const CNDsBgmPlayer&) = delete;
  CNDsBgmPlayer& operator=(const CNDsBgmPlayer&) = delete;

  // Builds the graph for the file (ANSI path) with the named audio renderer
  // (null: the default one); the graph is left stopped.
  bool Open(const char* pszPath, const char* pszRenderer);
  void Run();
  // Silences, then stops the graph.
  void Stop();
  int GetPlayState();
  bool IsPlaying() { return GetPlayState() == NBGM_PLAY_RUNNING; }
  // Positions the running graph at the milliseconds.
  void Seek(uint64_t qwMilliseconds);
  void SetVolume(float fVolume);
  bool IsAudioOnly();
  // The audio renderer of that friendly name, added to the graph: S_OK or a failure.
  HRESULT SetRenderer(const char* pszRenderer);
  void Release();

  IBasicAudio* GetBasicAudio() const { return m_pAudio; }
  IGraphBuilder* GetGraph() const { return m_pGraph; }

 private:
  IGraphBuilder* m_pGraph = nullptr;
  IMediaControl* m_pControl = nullptr;
  IMediaEvent* m_pEvent = nullptr;
  IBasicAudio* m_pAudio = nullptr;
  IMediaSeeking* m_pSeeking = nullptr;
  IBaseFilter* m_pRenderFilter = nullptr;
};

// Chooses the audio renderer of that friendly name (exact, case-sensitive;
// at most 127 characters) and adds it to the graph under the name; a null
// or empty name is E_FAIL. The filter comes back with one reference.
HRESULT NDsAddRenderer(IGraphBuilder* pGraph, const char* pszRenderer, IBaseFilter** ppFilter);
// Releases a COM reference and nulls it.
template <class T>
void NDsRelease(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

}  // namespace qvk
