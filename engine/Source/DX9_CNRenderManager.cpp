/*
 * Runs a frame's drawing: packets are carved out of one memory block, queued in a root list and
 * drawn inside a BeginScene/EndScene pair. Create comes first, then AllocPacket and AddPacket,
 * then Render; ResetPackets makes the block reusable, which ends the life of pointers handed out
 * before.
 */
#include "DX9_CNRenderManager.h"

#include "DX9_CNDxGraphics.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNRenderManager::~CNRenderManager() {
  Term();
}

bool CNRenderManager::Create(CNDxGraphics* pGraphics, const TNref_ptr<CNRenderIfaceBase>& pIface,
                             const TNref_ptr<CNRdPacketListBase>& pRootList, uint32_t size) {
  m_pGraphics = pGraphics;
  m_pIface = pIface;
  m_pRootList = pRootList;
  m_dwUsed = 0;
  // The block gets its full size here and does not grow afterwards, so packet pointers stay valid
  // while others are allocated.
  m_PacketMemory.assign(size, 0);
  return m_PacketMemory.size() == size;
}

void* CNRenderManager::AllocPacket(uint32_t size) {
  // Subtracting cannot overflow, since m_dwUsed stays within the block. With 100 bytes and 60
  // used, a request for 40 fits and 41 gives nullptr.
  if (m_PacketMemory.empty() || m_PacketMemory.size() - m_dwUsed < size) return nullptr;
  void* p = m_PacketMemory.data() + m_dwUsed;
  m_dwUsed += size;
  return p;
}

bool CNRenderManager::AddPacket(int32_t priority, CNRdPacketBase* pPacket) {
  if (m_pRootList.IsEmpty()) {
    NASSERT(0);
    return false;
  }
  return m_pRootList->AddPacket(priority, pPacket);
}

bool CNRenderManager::ResetPackets() {
  if (!m_pRootList.IsEmpty()) m_pRootList->Reset();
  m_dwUsed = 0;
  return true;
}

bool CNRenderManager::Render(CNRdPacketBase* pPacket) {
  // Refuses a nested call, such as from a packet's own Draw.
  if (m_bBeginScene) {
    NASSERT(!m_bBeginScene);
    return false;
  }
  if (m_pGraphics == nullptr || m_pGraphics->GetD3DDevice() == nullptr || m_pIface.IsEmpty()) return false;
  CNRenderIfaceBase* pIface = m_pIface.Get();
  pIface->Begin(m_pGraphics, m_pGraphics->GetD3DDevice());
  if (m_pGraphics->m_bDeviceLost) return false;
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (FAILED(pDevice->TestCooperativeLevel())) {
    if (SUCCEEDED(pDevice->BeginScene())) pDevice->EndScene();
    return false;
  }
  if (FAILED(pDevice->BeginScene())) return false;
  m_bBeginScene = true;
  pIface->ResetTransforms();
  CNRdPacketBase* pDraw = pPacket != nullptr ? pPacket : m_pRootList.Get();
  if (pDraw != nullptr) pDraw->Draw(0, pIface);
  pIface->ClearTextures();
  pDevice->EndScene();
  m_bBeginScene = false;
  return true;
}

void CNRenderManager::Term() {
  m_pGraphics = nullptr;
  m_pIface.Release();
  m_pRootList.Release();
  m_dwUsed = 0;
  m_PacketMemory.clear();
  m_PacketMemory.shrink_to_fit();
}

}  // namespace qvk
