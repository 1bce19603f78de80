/*
 * Feeds a graph's decoded sound to the mixer, placing each piece by the time stamped on it. Push
 * and DropBefore fill and trim the queue while Mix takes from its front. m_lock covers the queue
 * and m_consumed, which counts frames of the front piece alone, so whatever removes that piece
 * must set the count back to zero.
 */
#include "AudioSink.h"

namespace layer::dshow {
namespace {

constexpr int64_t kUnitsPerSecond = 10000000;

int64_t PieceFrames(const AudioPiece& piece) {
  return static_cast<int64_t>(piece.samples.size() / kMixChannels);
}

}  // namespace

int64_t FramesToUnits(int64_t frames) {
  return frames * kUnitsPerSecond / kMixRate;
}

AudioSink::AudioSink(std::function<int64_t()> clock) : m_clock(std::move(clock)) {
  m_joined = AcquireAudioOutput();
  AddMixerSource(this);
}

AudioSink::~AudioSink() {
  RemoveMixerSource(this);
  if (m_joined) ReleaseAudioOutput();
}

void AudioSink::Push(AudioPiece piece) {
  std::lock_guard guard(m_lock);
  m_pieces.push_back(std::move(piece));
}

void AudioSink::Clear() {
  std::lock_guard guard(m_lock);
  m_pieces.clear();
  m_consumed = 0;
}

void AudioSink::DropBefore(int64_t time) {
  std::lock_guard guard(m_lock);
  while (!m_pieces.empty() && m_pieces.front().time + FramesToUnits(PieceFrames(m_pieces.front())) <= time) {
    m_pieces.pop_front();
    m_consumed = 0;
  }
}

int64_t AudioSink::QueuedEnd() {
  std::lock_guard guard(m_lock);
  if (m_pieces.empty()) return -1;
  return m_pieces.back().time + FramesToUnits(PieceFrames(m_pieces.back()));
}

// The first frame mixed is the one due at the clock: a piece that is late
// is entered where the clock stands, one that is early waits in silence.
void AudioSink::Mix(float* out, int frames) {
  // The clock is read before m_lock is taken, because it may take a lock of its own; here the two
  // are not held together.
  const int64_t now = m_clock();
  const float gain = m_gain;
  std::lock_guard guard(m_lock);
  int n = 0;
  while (n < frames && !m_pieces.empty()) {
    const AudioPiece& piece = m_pieces.front();
    const int64_t due = now + FramesToUnits(n);
    const int64_t at = piece.time + FramesToUnits(static_cast<int64_t>(m_consumed));
    if (at > due + FramesToUnits(frames)) break;
    // An untouched piece that is late is entered by skipping frames: 500000 units late at a rate
    // of 48000, say, would skip 2400. A piece already begun runs on without a jump.
    if (m_consumed == 0 && at < due)
      m_consumed = static_cast<size_t>((due - piece.time) * kMixRate / kUnitsPerSecond);
    const size_t available = static_cast<size_t>(PieceFrames(piece));
    if (m_consumed >= available) {
      m_pieces.pop_front();
      m_consumed = 0;
      continue;
    }
    const size_t take = std::min(available - m_consumed, static_cast<size_t>(frames - n));
    const float* s = piece.samples.data() + m_consumed * kMixChannels;
    for (size_t i = 0; i < take * kMixChannels; ++i) out[n * kMixChannels + i] += s[i] * gain;
    n += static_cast<int>(take);
    m_consumed += take;
  }
}

}  // namespace layer::dshow
