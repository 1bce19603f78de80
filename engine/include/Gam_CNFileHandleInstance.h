// The one kind of file handle: registered in its file system's handle list
// from creation until its last reference goes.
#pragma once

#include "Gam_CNFileHandle.h"

namespace qvk {

class CNFileHandleInstance : public CNFileHandle {
 public:
  // The file system registers the handle in the list.
  CNFileHandleInstance(CNFileSys* pFileSys, CNFileHandleList* pHandleList);
  ~CNFileHandleInstance() override;

  // Above 1 the count goes down by one; otherwise the buffer is freed, the
  // handle leaves the list and is deleted, and 0 is returned.
  int Release() override;
};

}  // namespace qvk
