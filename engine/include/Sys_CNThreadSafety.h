// The engine's lock interface.
#pragma once

namespace qvk {

class CNThreadSafety {
 public:
  virtual ~CNThreadSafety() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

}  // namespace qvk
