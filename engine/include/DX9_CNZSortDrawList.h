// The draw list sorted back to front: largest z first, equal keys in the
// order added. The vector keeps its room between frames.
#pragma once

#include "DX9_CNDrawList.h"

#include <vector>

namespace qvk {

class CNZSortDrawList : public CNDrawList {
 public:
  // Room for n elements; the list is emptied.
  bool Create(int32_t n);
  void Clear() override { m_Elements.clear(); }
  void Add(float z, NDrawListFunc func, void* pvoData) override;
  void Sort() override;
  int32_t Draw(uintptr_t argument) override;
  int32_t GetCount() const override { return static_cast<int32_t>(m_Elements.size()); }
  // The owner's way to ask for the memory an entry's function reads (say,
  // through pointers in its data), called an entry ahead of the entry's turn;
  // the walk itself asks for the data two entries ahead. Null: none.
  using Prefetch = void (*)(const void* pData);
  void SetPrefetch(Prefetch fnPrefetch) { m_fnPrefetch = fnPrefetch; }

 private:
  struct Element {
    float z;
    void* pData;
    NDrawListFunc m_func;
  };
  std::vector<Element> m_Elements;
  Prefetch m_fnPrefetch = nullptr;
};

}  // namespace qvk
