// A packet that is also a list of packets, so that lists nest.
#pragma once

#include "DX9_CNRdAddPacketIface.h"
#include "DX9_CNRdPacketBase.h"

namespace qvk {

class CNRdPacketListBase : public CNRdPacketBase, public CNRdAddPacketIface {
 public:
  // Empties the list without touching its packets.
  virtual void Reset() = 0;
};

}  // namespace qvk
