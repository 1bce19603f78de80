// The network context's work buffers: two of 1 MB and the 256 KB buffer in
// which requests of variable size are built. Sized by the context's Create,
// freed by its Destroy and the destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CNetContextBase {
 public:
  static constexpr size_t kWorkSize = 1048576;
  static constexpr size_t kRequestSize = 262144;

  CNetContextBase() = default;
  CNetContextBase(const CNetContextBase&) = delete;
  CNetContextBase& operator=(const CNetContextBase&) = delete;
  virtual ~CNetContextBase() = default;

  // The request buffer's start; null while it is not sized.
  uint8_t* GetRequestBuffer() { return m_RequestBuf.empty() ? nullptr : m_RequestBuf.data(); }

 protected:
  // Sizes and zero-fills the three buffers; throws the integer -1 when
  // memory runs out.
  void SizeBuffers();
  void FreeBuffers();

  std::vector<uint8_t> m_WorkA;
  std::vector<uint8_t> m_WorkB;
  std::vector<uint8_t> m_RequestBuf;
};
