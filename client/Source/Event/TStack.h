// The script machine's value stack: one buffer of fixed size that grows
// upward. A push on a full stack and a pop on an empty one print their
// message and touch nothing (the pop gives 0).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

template <class T>
class TStack {
 public:
  void Allocate(size_t uSlots) {
    m_Slots.assign(uSlots, T{});
    m_uTop = 0;
  }
  void Free() {
    m_Slots.clear();
    m_Slots.shrink_to_fit();
    m_uTop = 0;
  }
  static void ReportFull() { std::printf("error:スタックエリアを上回ってpushしようとしています\n"); }
  static void ReportEmpty() { std::printf("error:スタックエリアを下回ってpopしようとしています\n"); }

  bool Push(T value) {
    if (m_uTop == m_Slots.size()) {
      ReportFull();
      return false;
    }
    m_Slots[m_uTop++] = value;
    return true;
  }
  T Pop() {
    if (m_uTop == 0) {
      ReportEmpty();
      return T{};
    }
    return m_Slots[--m_uTop];
  }
  // Pops up to n values; the underflow message once when fewer were there.
  void PopMany(size_t n) {
    if (n > m_uTop) {
      m_uTop = 0;
      Pop();
      return;
    }
    m_uTop -= n;
  }
  // Pushes up to n copies; the overflow message once when they did not fit.
  void PushMany(size_t n, T value) {
    for (; n != 0 && m_uTop < m_Slots.size(); --n) m_Slots[m_uTop++] = value;
    if (n != 0) Push(value);
  }

  size_t GetTop() const { return m_uTop; }
  void SetTop(size_t uTop) { m_uTop = uTop <= m_Slots.size() ? uTop : m_Slots.size(); }
  size_t GetCapacity() const { return m_Slots.size(); }
  // The slot at a position; T{} outside the buffer.
  T At(size_t uSlot) const { return uSlot < m_Slots.size() ? m_Slots[uSlot] : T{}; }
  T* Slots() { return m_Slots.data(); }
  // The bytes of the buffer, for byte-addressed variables.
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(m_Slots.data()); }
  size_t ByteSize() const { return m_Slots.size() * sizeof(T); }

 private:
  std::vector<T> m_Slots;
  size_t m_uTop = 0;
};
