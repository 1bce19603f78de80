// Zero-time waits for a set of descriptors asked for again and again, as a
// game asks once a frame, served by kept epoll sets: one system call however
// many descriptors the set holds, where poll looks at each of them.
#pragma once

#include <cstdint>
#include <mutex>

#include "Bsd.h"

namespace bsd {

class KeptPolls {
 public:
  // The largest set kept.
  static constexpr int kMaxEntries = 64 * 3;

  KeptPolls() = default;
  KeptPolls(const KeptPolls&) = delete;
  KeptPolls& operator=(const KeptPolls&) = delete;

  // Looks at the entries at once through a kept set, filling their results
  // as Poll does; false when no set is kept for them (a set seen twice
  // recently is kept from then on) or another thread uses the sets, and the
  // caller polls itself.
  bool TryPoll(PollEntry* entries, int count, int* ready);
  // Drops a descriptor about to be closed from every kept set.
  void Forget(int fd);

 private:
  static constexpr int kSets = 4;
  static constexpr int kMissesKept = 8;

  struct Interest {
    int fd;
    short events;
    bool operator==(const Interest&) const = default;
  };
  struct Kept {
    int epfd = -1;
    int count = 0;
    uint64_t lastUse = 0;
    Interest interests[kMaxEntries];
  };

  Kept* Find(const Interest* interests, int count);
  // Makes a kept set of the interests in the set least recently used; null on failure.
  Kept* Keep(const Interest* interests, int count);
  // True when the hash is in the ring; otherwise puts it there.
  static bool SeenBefore(uint64_t (&ring)[kMissesKept], int* next, uint64_t hash);
  void Drop(Kept& kept);

  std::mutex m_lock;
  Kept m_sets[kSets];
  uint64_t m_uses = 0;
  uint64_t m_misses[kMissesKept] = {};  // sets missed recently
  int m_nextMiss = 0;
  uint64_t m_refused[kMissesKept] = {};  // sets epoll refused, left to poll
  int m_nextRefused = 0;
};

// The process's kept sets, never taken down: a socket may close at exit.
KeptPolls& Kept();

}  // namespace bsd
