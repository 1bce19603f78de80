/*
 * Hands out, withdraws and updates socket handles. Writers take the lock, while readers follow the
 * atomic chunk and handle pointers without it, so Add publishes each of them with a release store
 * after what it covers is ready.
 */
#include "SocketTable.h"

namespace winsock {

SOCKET SocketTable::Add(int fd, const SocketState& state) {
  if (fd < 0 || fd > kMaxFd) return INVALID_SOCKET;
  std::lock_guard<std::mutex> lock(m_lock);
  std::atomic<Slot*>& chunkRef = m_chunks[fd >> kChunkBits];
  Slot* chunk = chunkRef.load(std::memory_order_relaxed);
  if (chunk == nullptr) {
    chunk = new Slot[kChunkSize];
    chunkRef.store(chunk, std::memory_order_release);
  }
  Slot& slot = chunk[fd & (kChunkSize - 1)];
  // Runs from 1 to 2047 and back to 1, never 0, so even descriptor 0 gets a nonzero handle.
  // Descriptor 5 in generation 1 becomes 0x100005.
  slot.generation = slot.generation % kGenerations + 1;
  slot.state = state;
  slot.connecting.store(false, std::memory_order_relaxed);
  const SOCKET s = (slot.generation << kFdBits) | static_cast<SOCKET>(fd);
  slot.handle.store(s, std::memory_order_release);
  return s;
}

bool SocketTable::Remove(SOCKET s) {
  std::lock_guard<std::mutex> lock(m_lock);
  Slot* slot = SlotOf(s);
  if (slot == nullptr) return false;
  // The generation stays, so the next Add on this descriptor gives a different handle.
  slot->handle.store(0, std::memory_order_release);
  return true;
}

bool SocketTable::Copy(SOCKET s, SocketState* out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Slot* slot = SlotOf(s);
  if (slot == nullptr) return false;
  *out = slot->state;
  return true;
}

void SocketTable::SetConnecting(SOCKET s, bool on) {
  if (Slot* slot = SlotOf(s)) slot->connecting.store(on, std::memory_order_relaxed);
}

constinit SocketTable g_socketTable;

}  // namespace winsock
