// One whole file loaded by the shared-file map: counted, owning the bytes
// once the load completes.
#pragma once

#include "Gam_CNFileMapRecord.h"

namespace qvk {

class CNSharedFileMap;

class CNSharedFileHandle : public CNFileMapRecord {
 public:
  bool IsFailed() const override { return m_bFailed; }

 protected:
  void SetLoadFailed() override { m_bFailed = true; }

 private:
  friend class CNSharedFileMap;

  using CNFileMapRecord::CNFileMapRecord;
  ~CNSharedFileHandle() override = default;

  bool m_bFailed = false;
};

// A user's completion callback: the record and the user's value.
using NSharedFileCallback = void (*)(CNSharedFileHandle* pHandle, void* pValue);

}  // namespace qvk
