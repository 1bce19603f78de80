/*
 * Serves repeated zero-time polls from epoll sets that stay registered between calls. TryPoll
 * reduces the entries to interests and looks for an identical kept set; on a miss it builds one
 * only if the same hash was missed recently, and otherwise leaves the polling to its caller. The
 * kept sets, both hash rings and the use counter are shared under one lock. Forget has to run
 * before a descriptor is closed, because the system may give its number to another socket that a
 * kept set would then seem to cover.
 */
#include "KeptPolls.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>

namespace bsd {

namespace {

// FNV-1a over the interests, for the record of recent misses.
template <typename T>
uint64_t HashOf(const T* items, int count) {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < count; ++i) {
    h = (h ^ static_cast<uint64_t>(static_cast<uint32_t>(items[i].fd))) * 1099511628211ull;
    h = (h ^ static_cast<uint64_t>(static_cast<uint16_t>(items[i].events))) * 1099511628211ull;
  }
  return h;
}

}  // namespace

// Order counts: the same descriptors listed differently are another set, since events come back as
// positions in the list.
KeptPolls::Kept* KeptPolls::Find(const Interest* interests, int count) {
  for (Kept& kept : m_sets)
    if (kept.epfd >= 0 && kept.count == count && std::equal(interests, interests + count, kept.interests))
      return &kept;
  return nullptr;
}

bool KeptPolls::SeenBefore(uint64_t (&ring)[kMissesKept], int* next, uint64_t hash) {
  if (std::find(std::begin(ring), std::end(ring), hash) != std::end(ring)) return true;
  ring[*next] = hash;
  *next = (*next + 1) % kMissesKept;
  return false;
}

void KeptPolls::Drop(Kept& kept) {
  if (kept.epfd >= 0) close(kept.epfd);
  kept.epfd = -1;
  kept.count = 0;
}

KeptPolls::Kept* KeptPolls::Keep(const Interest* interests, int count) {
  Kept& kept = *std::min_element(std::begin(m_sets), std::end(m_sets),
                                 [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
  // A slot that was never used has lastUse 0, so it is taken before a set in use is given up.
  Drop(kept);
  kept.epfd = epoll_create1(EPOLL_CLOEXEC);
  if (kept.epfd < 0) return nullptr;
  for (int i = 0; i < count; ++i) {
    epoll_event ev{};
    ev.events = static_cast<uint16_t>(interests[i].events);
    ev.data.u32 = static_cast<uint32_t>(i);
    // A descriptor twice or one epoll refuses: such a set is left to poll.
    if (epoll_ctl(kept.epfd, EPOLL_CTL_ADD, interests[i].fd, &ev) < 0) {
      // Descriptors added before the failure go away with the epoll descriptor.
      Drop(kept);
      return nullptr;
    }
  }
  std::copy(interests, interests + count, kept.interests);
  kept.count = count;
  return &kept;
}

bool KeptPolls::TryPoll(PollEntry* entries, int count, int* ready) {
  if (count <= 0 || count > kMaxEntries) return false;
  std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
  // Waiting here could cost more than the poll that is to be saved.
  if (!lock.owns_lock()) return false;
  Interest interests[kMaxEntries];
  for (int i = 0; i < count; ++i) interests[i] = Interest{entries[i].fd, PollEvents(entries[i])};
  Kept* kept = Find(interests, count);
  if (kept == nullptr) {
    const uint64_t hash = HashOf(interests, count);
    if (std::find(std::begin(m_refused), std::end(m_refused), hash) != std::end(m_refused) ||
        !SeenBefore(m_misses, &m_nextMiss, hash))
      return false;
    kept = Keep(interests, count);
    if (kept == nullptr) {
      SeenBefore(m_refused, &m_nextRefused, hash);
      return false;
    }
  }
  kept->lastUse = ++m_uses;
  epoll_event events[kMaxEntries];
  const int n = epoll_wait(kept->epfd, events, count, 0);
  if (n < 0) return false;
  // epoll_wait reports just the descriptors with events, so the results of the others must be
  // cleared first.
  for (int i = 0; i < count; ++i) SetPollResults(entries[i], 0);
  for (int i = 0; i < n; ++i) SetPollResults(entries[events[i].data.u32], events[i].events);
  *ready = n;
  return true;
}

void KeptPolls::Forget(int fd) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (Kept& kept : m_sets)
    if (std::any_of(kept.interests, kept.interests + kept.count,
                    [fd](const Interest& i) { return i.fd == fd; }))
      Drop(kept);
}

KeptPolls& Kept() {
  static KeptPolls* kept = new KeptPolls;
  return *kept;
}

}  // namespace bsd
