// Collects what the tasks want drawn during a step as render packets in one
// block of packet memory, and plays them to the device once a frame inside
// one scene: priority 0 first, then 1, then 2, each in the order added.
#pragma once

#include "DX9_CNRdAddPacketIface.h"
#include "DX9_CNRdPacketListBase.h"
#include "DX9_CNRenderIfaceBase.h"
#include "Sys_TNref_ptr.h"

#include <cstdint>
#include <vector>

namespace qvk {

class CNDxGraphics;

class CNRenderManager : public CNRdAddPacketIface {
 public:
  CNRenderManager() = default;
  ~CNRenderManager() override;

  // Takes the graphics object, both references and `size` bytes of zeroed packet memory.
  bool Create(CNDxGraphics* pGraphics, const TNref_ptr<CNRenderIfaceBase>& pIface,
              const TNref_ptr<CNRdPacketListBase>& pRootList, uint32_t size);
  // The next `size` bytes of packet memory, unaligned; null when fewer remain.
  void* AllocPacket(uint32_t size) override;
  // Queues the packet in the root list.
  bool AddPacket(int32_t priority, CNRdPacketBase* pPacket) override;
  // Forgets every packet and frees the whole packet memory.
  bool ResetPackets();
  // Draws one frame: the packet given, or the root list.
  bool Render(CNRdPacketBase* pPacket);
  // Forgets the graphics object, releases both references and the memory.
  void Term();

  uint32_t GetUsed() const { return m_dwUsed; }
  uint32_t GetSize() const { return uint32_t(m_PacketMemory.size()); }
  bool IsInScene() const { return m_bBeginScene; }
  CNRenderIfaceBase* GetIface() const { return m_pIface.Get(); }

 private:
  CNDxGraphics* m_pGraphics = nullptr;
  TNref_ptr<CNRenderIfaceBase> m_pIface;
  TNref_ptr<CNRdPacketListBase> m_pRootList;
  std::vector<uint8_t> m_PacketMemory;
  uint32_t m_dwUsed = 0;
  bool m_bBeginScene = false;
};

}  // namespace qvk
