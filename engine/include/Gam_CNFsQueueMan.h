// The pool of load requests: blocks of 32 requests, a free list, and a count
// of the requests in use. Blocks are freed only with the pool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qvk {

class CNFsQueue;

class CNFsQueueMan {
 public:
  static constexpr uint32_t BLOCK_SIZE = 32;

  CNFsQueueMan() = default;
  ~CNFsQueueMan();
  CNFsQueueMan(const CNFsQueueMan&) = delete;
  CNFsQueueMan& operator=(const CNFsQueueMan&) = delete;

  // Sets up the first block.
  bool Create();
  // A cleared request, adding a block when none is free; null when no block
  // could be added.
  CNFsQueue* Alloc();
  // Clears the request and puts it back on the free list.
  void Free(CNFsQueue* pQueue);

  uint32_t GetAllocNum() const { return m_nAllocNum; }
  uint32_t GetAllocMax() const { return m_nAllocMax; }

 private:
  bool AddBlock();

  std::vector<std::unique_ptr<CNFsQueue[]>> m_Blocks;
  CNFsQueue* m_pFree = nullptr;
  uint32_t m_nAllocNum = 0;
  uint32_t m_nAllocMax = 0;
};

}  // namespace qvk
