// One texture page of an icon set: equal slots one pixel apart, and the list
// of those that hold no icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace qvk {

class CNDxStdTexture;

struct t_IconTexInfo {
  int m_nIcon;  // -1 while free
  float m_fLeft;
  float m_fTop;
  float m_fRight;
  float m_fBottom;
  uint32_t m_dwStamp;
};

class CNIconTexture {
 public:
  CNIconTexture() = default;
  // Releases the texture; reports one still held elsewhere.
  ~CNIconTexture();
  CNIconTexture(const CNIconTexture&) = delete;
  CNIconTexture& operator=(const CNIconTexture&) = delete;

  // Takes the texture (one reference) and lays out its slots for the icon size.
  void SetTexture(CNDxStdTexture* pTexture, int nIconWidth, int nIconHeight);
  // The front free slot, or null.
  t_IconTexInfo* TakeSlot();
  // Gives a slot back to the end of the free list.
  void FreeSlot(t_IconTexInfo* pIconTexInfo);

  bool HasFreeSlot() const { return !m_FreeSlots.empty(); }
  CNDxStdTexture* GetTexture() const { return m_pTexture; }
  size_t GetSlotCount() const { return m_Slots.size(); }

 private:
  CNDxStdTexture* m_pTexture = nullptr;
  std::vector<t_IconTexInfo> m_Slots;
  std::list<t_IconTexInfo*> m_FreeSlots;
};

}  // namespace qvk
