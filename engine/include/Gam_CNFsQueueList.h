// A list of load requests linked through the requests themselves, so that
// moving a request between lists allocates nothing. A request is in one list
// at a time.
#pragma once

#include <cstddef>

namespace qvk {

class CNFsQueue;

class CNFsQueueList {
 public:
  CNFsQueueList() = default;
  CNFsQueueList(const CNFsQueueList&) = delete;
  CNFsQueueList& operator=(const CNFsQueueList&) = delete;

  CNFsQueue* Front() const { return m_pHead; }
  // The request after this one in its list, or null.
  static CNFsQueue* Next(const CNFsQueue* pQueue);
  bool Empty() const { return m_pHead == nullptr; }
  size_t Size() const { return m_nSize; }
  bool Contains(const CNFsQueue* pQueue) const;

  void PushFront(CNFsQueue* pQueue);
  void PushBack(CNFsQueue* pQueue);
  // Takes the request out of this list (it must be in it).
  void Remove(CNFsQueue* pQueue);
  // Appends every request of the other list, which is left empty.
  void Splice(CNFsQueueList& other);

 private:
  CNFsQueue* m_pHead = nullptr;
  CNFsQueue* m_pTail = nullptr;
  size_t m_nSize = 0;
};

}  // namespace qvk
