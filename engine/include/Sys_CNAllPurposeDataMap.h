// Hands objects from one game mode to the next: a mode registers a counted
// reference under an ID the next mode knows, and the next mode takes it out.
#pragma once

#include "Sys_TNref_ptr.h"

#include <cstdint>
#include <map>

namespace qvk {

class CNAllPurposeDataMap {
 public:
  using Ref = TNref_ptr<void>;

  // Stores a copy of the reference (one more count). An ID already present is
  // refused and keeps its reference.
  bool Register(int32_t nID, const Ref& ref);
  // The reference stored under the ID, removed from the map with its count;
  // empty when the ID is absent.
  Ref Take(int32_t nID);
  // Releases every entry.
  void Clear();

  bool IsRegisted(int32_t nID) const;

 private:
  std::map<int32_t, Ref> m_Map;
};

}  // namespace qvk
