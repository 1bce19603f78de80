// A growable array of vertices of one format, filled during a frame and
// drawn from user memory. It grows only at Reset, by half, after a frame
// asked for more than it holds, so pointers from Alloc stay valid until then.
#pragma once

#include <win32.h>

#include <cstdint>
#include <vector>

namespace qvk {

class CNDrawVertexArray {
 public:
  CNDrawVertexArray() = default;
  ~CNDrawVertexArray() { Release(); }
  CNDrawVertexArray(const CNDrawVertexArray&) = delete;
  CNDrawVertexArray& operator=(const CNDrawVertexArray&) = delete;

  bool Create(DWORD fvf, int32_t stride, int32_t capacity);
  // Grows after an overflow, then hands out from the start again.
  void Reset();
  // n vertices, or null (the overflow noted) when they do not fit.
  void* Alloc(int32_t n);
  // Vertex idx of those handed out; null (after the assertion) for another index.
  void* GetVertex(int32_t idx);
  void Release();

  DWORD GetFVF() const { return m_dwFVF; }
  int32_t GetStride() const { return m_nStride; }
  int32_t GetCapacity() const { return m_nCapacity; }
  int32_t GetVertexNum() const { return m_nVertexNum; }
  const BYTE* GetBase() const { return m_pBase; }

 private:
  void Resize(int32_t capacity);

  std::vector<BYTE> m_Storage;
  BYTE* m_pBase = nullptr;
  DWORD m_dwFVF = 0;
  int32_t m_nStride = 0;
  int32_t m_nCapacity = 0;
  int32_t m_nVertexNum = 0;
  bool m_bOverflow = false;
};

using CNDrawVertexPool = CNDrawVertexArray;

}  // namespace qvk
