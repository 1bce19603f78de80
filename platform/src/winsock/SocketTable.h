// The open sockets of the Winsock component, found by handle without a lock.
// A handle is the system descriptor with a generation of its slot above it,
// so that a closed handle stays unknown after the system reuses its
// descriptor, and a foreign number never reaches the system.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace winsock {

// What Windows keeps for a socket that the system does not give back alike.
struct SocketState {
  int sendBuf = 8192;  // as set, not as the system doubles it
  int recvBuf = 8192;
  bool nonBlocking = false;
  bool icmp = false;        // an ICMP datagram socket standing in for a raw one
  BYTE icmpId[2] = {0, 0};  // identifier of the last echo request sent
};

class SocketTable {
 public:
  // Descriptors from 0 to kMaxFd have a slot; the bits above kFdBits hold the generation.
  static constexpr int kFdBits = 20;
  static constexpr int kMaxFd = (1 << kFdBits) - 1;

  constexpr SocketTable() = default;
  SocketTable(const SocketTable&) = delete;
  SocketTable& operator=(const SocketTable&) = delete;

  // The new handle of an open descriptor; INVALID_SOCKET when it is beyond the table.
  SOCKET Add(int fd, const SocketState& state);
  // Takes the handle out; false when it is not open.
  bool Remove(SOCKET s);
  // True for an open handle.
  bool Known(SOCKET s) const { return SlotOf(s) != nullptr; }
  // The handle's state; false when it is not open.
  bool Copy(SOCKET s, SocketState* out) const;
  // Runs fn on the state of an open handle.
  template <typename Fn>
  void Change(SOCKET s, Fn fn) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (Slot* slot = SlotOf(s)) fn(slot->state);
  }
  // True for an open handle, with whether a non-blocking connect is under
  // way on it, not yet seen through select.
  bool Known(SOCKET s, bool* connecting) const {
    const Slot* slot = SlotOf(s);
    if (slot != nullptr) *connecting = slot->connecting.load(std::memory_order_relaxed);
    return slot != nullptr;
  }
  void SetConnecting(SOCKET s, bool on);

  static int Fd(SOCKET s) { return static_cast<int>(s & kMaxFd); }

 private:
  static constexpr int kChunkBits = 10;
  static constexpr int kChunkSize = 1 << kChunkBits;
  static constexpr int kChunks = (kMaxFd >> kChunkBits) + 1;
  static constexpr SOCKET kGenerations = (SOCKET{1} << (31 - kFdBits)) - 1;

  struct Slot {
    std::atomic<SOCKET> handle{0};  // 0 while no socket is open on the descriptor
    std::atomic<bool> connecting{false};
    SOCKET generation = 0;  // of the last handle given out; under m_lock
    SocketState state;      // under m_lock
  };

  // The slot of an open handle, else null; chunks never go away once made.
  Slot* SlotOf(SOCKET s) const {
    // Handles never use the top bit of 32, which also turns INVALID_SOCKET away.
    if (s == 0 || (s >> 31) != 0) return nullptr;
    const int fd = Fd(s);
    Slot* chunk = m_chunks[fd >> kChunkBits].load(std::memory_order_acquire);
    if (chunk == nullptr) return nullptr;
    Slot* slot = &chunk[fd & (kChunkSize - 1)];
    return slot->handle.load(std::memory_order_acquire) == s ? slot : nullptr;
  }

  std::atomic<Slot*> m_chunks[kChunks] = {};
  mutable std::mutex m_lock;  // for handing out, taking out and the states
};

extern constinit SocketTable g_socketTable;

// The component's one table.
inline SocketTable& Sockets() {
  return g_socketTable;
}

}  // namespace winsock
