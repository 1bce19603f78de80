// Task 153 of the play modes: the network overlay. While the engine's network
// display flag is on it draws the game-server link's traffic of the last
// frame (messages and bytes, sent and received).
#pragma once

#include <Gam_CNTask.h>

#include <cstddef>

namespace qvk {
class CNRenderIfaceBase;
}

class CTaskDrawNet : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 153;
  // Draw steps queue the packet once the network context has started.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  static int32_t Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);
};
