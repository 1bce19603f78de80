// The sound of one graph in the mixer: decoded pieces wait in a queue and
// are mixed when the graph's clock reaches them; pieces the clock has passed
// are dropped, so the sound follows the clock whether or not anyone pulls it.
#pragma once

#include "MediaFile.h"

#include <layer/sound.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace layer::dshow {

class AudioSink : public MixerSource {
 public:
  // clock: the graph's stream time in 100-ns units.
  explicit AudioSink(std::function<int64_t()> clock);
  ~AudioSink() override;

  void Mix(float* out, int frames) override;
  void Push(AudioPiece piece);
  // Drops everything queued.
  void Clear();
  // Drops what ends before the time.
  void DropBefore(int64_t time);
  // The end of the last piece queued, -1 when none.
  int64_t QueuedEnd();
  void SetGain(float gain) { m_gain = gain; }

 private:
  std::function<int64_t()> m_clock;
  std::mutex m_lock;
  std::deque<AudioPiece> m_pieces;
  size_t m_consumed = 0;  // frames of the front piece already mixed
  std::atomic<float> m_gain{1.0f};
  bool m_joined = false;
};

// 100-ns units of a count of frames at the mixer's rate.
int64_t FramesToUnits(int64_t frames);

}  // namespace layer::dshow
