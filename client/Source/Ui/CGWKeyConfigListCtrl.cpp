#include "CGWKeyConfigListCtrl.h"

#include "CGWUISystem.h"

#include "CGameContextCl.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kUpperHeight = 16, kSlotWidth = 200, kButtonsLeft = 400;

// Combinations the system keeps: Alt+Esc, Alt+Tab, Alt+Enter, Ctrl+Alt+Delete, Ctrl+H, Ctrl+G, Ctrl+U,
// Ctrl+I, Ctrl+M.
constexpr std::pair<uint16_t, uint16_t> kReserved[] = {{1, 4},  {15, 4}, {28, 4}, {211, 6}, {35, 2},
                                                       {34, 2}, {22, 2}, {23, 2}, {50, 2}};

// The game context owns the key mappers.
qvk::CNKeyMapperManager* Mappers() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pKeyMapperMan : nullptr;
}

}  // namespace

struct CGWKeyConfigListCtrl::SlotRef {
  qvk::CNKeyMapper* mapper;
  uint32_t mapperID;
  uint16_t entry;
  int slot;
};

void CGWKeyConfigListCtrl::SetEntries(const CGWKeyConfigRow* table) {
  m_Rows.clear();
  for (; table != nullptr && table->mapperID != 0; ++table) m_Rows.push_back(*table);
}

int CGWKeyConfigListCtrl::HitPart(POINT client, int* row) const {
  if (client.x < 0 || client.y < 0 || client.x >= kRowWidth) return kNone;
  const int index = client.y / kRowHeight + m_nTopRow;
  if (index >= static_cast<int>(m_Rows.size())) return kNone;
  *row = index;
  const int y = client.y % kRowHeight;
  if (y < kUpperHeight) return client.x < kButtonsLeft ? kName : kDefault;
  if (client.x < kSlotWidth) return kFirstKey;
  return client.x < kButtonsLeft ? kSecondKey : kClear;
}

bool CGWKeyConfigListCtrl::FindSlot(int row, int part, SlotRef* out) const {
  qvk::CNKeyMapperManager* mappers = Mappers();
  if (row < 0 || row >= static_cast<int>(m_Rows.size()) || (part != kFirstKey && part != kSecondKey) ||
      mappers == nullptr)
    return false;
  const CGWKeyConfigRow& r = m_Rows[size_t(row)];
  qvk::CNKeyMapper* mapper = mappers->GetKeyMapper(r.mapperID);
  if (mapper == nullptr || r.entryID >= mapper->GetKeyMapIDMax()) return false;
  *out = SlotRef{mapper, r.mapperID, static_cast<uint16_t>(r.entryID), part - kFirstKey};
  return true;
}

int CGWKeyConfigListCtrl::CheckKeyUse(uint32_t mapperID, uint32_t entryID, int slot, uint16_t key,
                                      uint16_t mods) {
  for (const auto& [k, m] : kReserved)
    if (k == key && m == mods) return kKeyReserved;
  qvk::CNKeyMapperManager* mappers = Mappers();
  if (mappers == nullptr || key == 0) return kKeyFree;
  for (const auto& [id, mapper] : mappers->GetKeyMappers()) {
    std::vector<qvk::NKeyMapRef> refs;
    mapper.Get()->FindKeyMaps(key, mods, &refs);
    for (const qvk::NKeyMapRef& ref : refs)
      if (id != mapperID || ref.m_wKeyMapID != entryID || ref.m_nSlot != slot) return kKeyUsed;
  }
  return kKeyFree;
}

bool CGWKeyConfigListCtrl::ResetToDefault(int row, int part) {
  SlotRef ref;
  if (!FindSlot(row, part, &ref)) return false;
  const qvk::NKeyMapSlot& slot = ref.mapper->GetKeyMapEntry(ref.entry)->m_Slot[ref.slot];
  if (slot.m_wDefKey != 0 &&
      CheckKeyUse(ref.mapperID, ref.entry, ref.slot, slot.m_wDefKey, slot.m_wDefFlags) != kKeyFree)
    return false;
  ref.mapper->ResetKeyToDefault(ref.entry, ref.slot);
  return true;
}

bool CGWKeyConfigListCtrl::ClearSlot(int row, int part) {
  SlotRef ref;
  if (!FindSlot(row, part, &ref)) return false;
  ref.mapper->SetKey(ref.entry, ref.slot, 0, 0);
  return true;
}

int CGWKeyConfigListCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  int row = -1;
  const int part = HitPart({x, y}, &row);
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bPressed || part == kNone)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  m_bPressed = true;
  m_nPressRow = row;
  m_nPressPart = part;
  m_ptPress = {x, y};
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWKeyConfigListCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (!(buttons & kLeftButton) || ui == nullptr || ui->GetCapture() != this || !m_bPressed)
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  m_bPressed = false;
  ui->ReleaseCapture();
  int row = -1;
  const int part = HitPart({x, y}, &row);
  if (row != m_nPressRow || part != m_nPressPart) {
    StopWaiting();
    return GW_RESULT_HANDLED;
  }
  const bool waitingHere = m_bWaiting && m_nWaitRow == row;
  switch (part) {
    case kFirstKey:
    case kSecondKey:
      if (m_bWaiting && m_nWaitPart == part) {
        StopWaiting();
        break;
      }
      ui->PlayUISound4();
      m_bWaiting = true;
      m_nWaitRow = row;
      m_nWaitPart = part;
      ui->SetFocus(this);
      break;
    case kDefault:
    case kClear:
      if (waitingHere) {
        ui->PlayUISound4();
        if (part == kDefault)
          ResetToDefault(row, m_nWaitPart);
        else
          ClearSlot(row, m_nWaitPart);
      }
      StopWaiting();
      break;
    default:
      StopWaiting();
      break;
  }
  return GW_RESULT_HANDLED;
}

void CGWKeyConfigListCtrl::OnCaptureLost(CGWBase* window) {
  m_bPressed = false;
  CGWBase::OnCaptureLost(window);
}

int CGWKeyConfigListCtrl::OnKillFocus(CGWBase* next) {
  StopWaiting();
  return CGWBase::OnKillFocus(next);
}
