// What the speech and the message balloons share: one holder per 64-bit
// character id, in id order for the per-frame update, and a draw order in
// which the holder that got a message last comes last (drawn on top).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

template <class TChara>
class TBalloonManager {
 public:
  // The holder of the id; a new empty one (not yet in the draw order) when
  // there is none.
  TChara* GetChara(uint64_t qwId) {
    std::unique_ptr<TChara>& holder = m_Holders[qwId];
    if (!holder) holder = std::make_unique<TChara>(qwId);
    return holder.get();
  }
  // Null when the id has no holder.
  TChara* FindChara(uint64_t qwId) const {
    const auto found = m_Holders.find(qwId);
    return found == m_Holders.end() ? nullptr : found->second.get();
  }
  // Frees the holder of the id; nothing when absent.
  void RemoveChara(uint64_t qwId) {
    const auto found = m_Holders.find(qwId);
    if (found == m_Holders.end()) return;
    TakeOutOfDrawOrder(found->second.get());
    m_Holders.erase(found);
  }
  // Frees every holder.
  void Clear() {
    m_DrawOrder.clear();
    m_Holders.clear();
  }
  // One step of every holder, in id order.
  void Update() {
    for (auto& [id, holder] : m_Holders) holder->Update();
  }

  const std::vector<TChara*>& GetDrawOrder() const { return m_DrawOrder; }
  size_t GetCharaNum() const { return m_Holders.size(); }

 protected:
  void TakeOutOfDrawOrder(TChara* pHolder) {
    m_DrawOrder.erase(std::remove(m_DrawOrder.begin(), m_DrawOrder.end(), pHolder), m_DrawOrder.end());
  }
  void PutOnTop(TChara* pHolder) {
    TakeOutOfDrawOrder(pHolder);
    m_DrawOrder.push_back(pHolder);
  }

  std::map<uint64_t, std::unique_ptr<TChara>> m_Holders;
  std::vector<TChara*> m_DrawOrder;
};
