/*
 * Lets the player rebind the two key slots of each listed action. A press and release on the same
 * slot starts a wait, held in m_bWaiting, m_nWaitRow and m_nWaitPart; OnUpdate then looks for a
 * key and hands it to AssignKey, which ends the wait, tests the combination with CheckKeyUse and
 * writes it to the mapper. The rows hold only ids: the keys live in the mappers, so drawing and
 * editing look a slot up afresh through FindSlot. SetEntries must follow creation, since OnCreate
 * empties the rows.
 */
#include "CGWKeyConfigListCtrl.h"

#include "CGWModelessMsgBox.h"
#include "CGWRenderSet.h"
#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "MsgText.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "FormatWString.h"
#include "SysMsgOutput.h"
#include "UserDataFiles.h"

#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <new>

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t kLeftButton = 1;
// Drawing and hit testing share these columns. kButtonsLeft has to stay kRowWidth - kButtonColumn
// (448 - 48 = 400), or the drawn divider and the clickable edge part.
constexpr int kUpperHeight = 16, kSlotWidth = 200, kButtonsLeft = 400;
constexpr int kBoxGap = 4, kButtonColumn = 48, kTextInset = 2, kButtonTextRight = 46;
constexpr uint32_t kBoxFill = 0x80000000, kWhite = 0xFFFFFFFF, kIdleGrey = 0xFFB4B4B4;
constexpr uint32_t kWaitText = 4305, kDefaultText = 4306, kClearText = 4307;
constexpr uint32_t kReservedLine = 4304, kConflictCaption = 4308, kConflictText = 4309;
constexpr int kSystemChat = 14;
constexpr uint32_t kReservedColour = 4, kConflictType = 0x211;
// The engine's further inputs the key capture takes first (ENTER, then the
// middle and side mouse buttons and the joysticks), and the keyboard codes
// of the six modifier keys it never takes.
constexpr uint16_t kEnterCode = 256, kFurtherFirst = 262, kFurtherLast = 292;
constexpr uint16_t kModifierKeys[] = {29, 157, 42, 54, 56, 184};
constexpr uint16_t kShiftKeys[] = {42, 54}, kCtrlKeys[] = {29, 157}, kAltKeys[] = {56, 184};
// The bits are combined into one mask: Ctrl with Alt is 2 | 4 = 6, as in the Delete entry of
// kReserved. Masks are compared whole, so Ctrl+Shift+H, with mask 3, does not match the reserved
// Ctrl+H.
constexpr uint16_t kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

// Combinations the system keeps: Alt+Esc, Alt+Tab, Alt+Enter, Ctrl+Alt+Delete, Ctrl+H, Ctrl+G, Ctrl+U,
// Ctrl+I, Ctrl+M.
constexpr std::pair<uint16_t, uint16_t> kReserved[] = {{1, 4},  {15, 4}, {28, 4}, {211, 6}, {35, 2},
                                                       {34, 2}, {22, 2}, {23, 2}, {50, 2}};

// The game context owns the key mappers.
qvk::CNKeyMapperManager* Mappers() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pKeyMapperMan : nullptr;
}

// Only the top bit of the byte says that a key is down. The array must reach index kFurtherLast,
// as CapturedKey reads that far.
bool Down(const uint8_t* keys, uint16_t code) {
  return (keys[code] & 0x80) != 0;
}

template <size_t N>
bool AnyDown(const uint8_t* keys, const uint16_t (&codes)[N]) {
  for (uint16_t code : codes)
    if (Down(keys, code)) return true;
  return false;
}

// The first key down this frame that the capture takes, 0 for none.
uint16_t CapturedKey(const uint8_t* keys) {
  if (Down(keys, kEnterCode)) return kEnterCode;
  for (uint16_t code = kFurtherFirst; code <= kFurtherLast; ++code)
    if (Down(keys, code)) return code;
  // Starts at 1 because 0 means no key. With several keys down the lowest code wins, and modifiers
  // are passed over so that holding Ctrl alone keeps the wait going.
  for (uint16_t code = 1; code <= 255; ++code) {
    bool modifier = false;
    for (uint16_t m : kModifierKeys) modifier = modifier || m == code;
    if (!modifier && Down(keys, code)) return code;
  }
  return 0;
}

// Each char is widened to one char16_t without any code page conversion, which suits plain ASCII
// key names.
std::u16string KeyText(uint16_t key, uint16_t mods) {
  char text[64] = {};
  qvk::NKeyComboToText(text, int32_t(sizeof text), key, mods);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

void SaveKeys() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pMyCharaData != nullptr) SaveKeyConfig(*pContext->m_pMyCharaData);
}

}  // namespace

// One key slot, resolved. The mapper is borrowed from the manager and not owned; slot is 0 or 1,
// the index into m_Slot.
struct CGWKeyConfigListCtrl::SlotRef {
  qvk::CNKeyMapper* mapper;
  uint32_t mapperID;
  uint16_t entry;
  int slot;
};

// Copies the rows, so the table need not outlive the call. A null table leaves the list empty.
void CGWKeyConfigListCtrl::SetEntries(const CGWKeyConfigRow* table) {
  m_Rows.clear();
  for (; table != nullptr && table->mapperID != 0; ++table) m_Rows.push_back(*table);
  UpdateScrollBar();
}

int CGWKeyConfigListCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_Rows.clear();
  m_nTopRow = 0;
  m_bWaiting = false;
  m_bPressed = false;
  // The key capture runs in OnUpdate, so the list needs updates switched on.
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

void CGWKeyConfigListCtrl::UpdateScrollBar() {
  if (!IsCreated()) return;
  RECT client;
  GetClientRect(&client);
  // Rounds down, so that the last row can be scrolled wholly into view: a height of 300 fits 300 /
  // 36 = 8 rows, and 20 rows then give a range of 0 to 12.
  const int fit = (client.bottom - client.top) / kRowHeight;
  const int rows = static_cast<int>(m_Rows.size());
  if (rows > fit) {
    ShowScrollBar(GW_SB_VERT, true);
    SetScrollRange(GW_SB_VERT, 0, rows - fit);
    SetScrollPage(GW_SB_VERT, fit);
    // A shorter table or a taller window can leave the old top row past the new end.
    m_nTopRow = std::min(m_nTopRow, rows - fit);
    SetScrollPos(GW_SB_VERT, m_nTopRow);
  } else {
    if (HasScrollBar(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, false);
    m_nTopRow = 0;
  }
}

int CGWKeyConfigListCtrl::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  UpdateScrollBar();
  return r;
}

int CGWKeyConfigListCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWSBN_POSCHANGED && sender != nullptr && sender == GetScrollBarCtrl(GW_SB_VERT)) {
    m_nTopRow = static_cast<int>(a);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWKeyConfigListCtrl::OnParentShow(bool shown) {
  if (!shown)
    if (CGWBase* box = FindChildByCtrlID(kConflictBoxId)) box->PostNotify(box, 1, 0, 0, 0, nullptr);
  return CGWBase::OnParentShow(shown);
}

void CGWKeyConfigListCtrl::ShowConflictBox(uint16_t key, uint16_t mods) {
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return;
  const std::u16string keyText = KeyText(key, mods);
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box == nullptr) return;
  const std::u16string text = FormatWString(GetMsgText(kConflictText).c_str(), keyText.c_str());
  if (!box->Create(ui, kConflictBoxId, GetMsgText(kConflictCaption).c_str(), text.c_str(), kConflictType, this,
                   nullptr, 0))
    delete box;
  ui->PlayUISound5();
}

// Returns kKeyFree also when the slot can't be found, in which case nothing is assigned.
int CGWKeyConfigListCtrl::AssignKey(uint16_t key, uint16_t mods) {
  SlotRef ref;
  const int row = m_nWaitRow, part = m_nWaitPart;
  // The wait ends before the key is judged, whatever the result. Otherwise a key still held would
  // be handled again at the next update, repeating the message or the box; after a refusal the
  // player has to click the slot again.
  StopWaiting();
  if (!FindSlot(row, part, &ref)) return kKeyFree;
  const int use = CheckKeyUse(ref.mapperID, ref.entry, ref.slot, key, mods);
  if (use == kKeyReserved) {
    PutSysMsgF(kSystemChat, kReservedColour, GetMsgText(kReservedLine).c_str(), KeyText(key, mods).c_str());
  } else if (use == kKeyUsed) {
    ShowConflictBox(key, mods);
  } else {
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound4();
    ref.mapper->SetKey(ref.entry, ref.slot, key, mods);
    SaveKeys();
  }
  return use;
}

int CGWKeyConfigListCtrl::OnUpdate() {
  const qvk::CNKeyMapManager* keyMaps = g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr;
  if (m_bWaiting && keyMaps != nullptr && keyMaps->GetKeyMapStateID() >= 0) {
    const uint8_t* keys = keyMaps->GetCurrentState().m_byKeyState;
    if (const uint16_t key = CapturedKey(keys); key != 0) {
      // Modifiers are read at the moment another key is found, and either key of a pair sets its
      // bit: Shift and Ctrl together give 1 | 2 = 3.
      const uint16_t mods = uint16_t((AnyDown(keys, kShiftKeys) ? kShiftBit : 0) |
                                     (AnyDown(keys, kCtrlKeys) ? kCtrlBit : 0) | (AnyDown(keys, kAltKeys) ? kAltBit : 0));
      AssignKey(key, mods);
    }
  }
  return CGWBase::OnUpdate();
}

int CGWKeyConfigListCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT client, visible;
  GetClientRect(&client);
  GetVisibleClientRect(&visible);
  if (qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope viewport(ctx, visible);
  ClientToScreenRect(&client);
  // Rounds up, unlike the count in UpdateScrollBar, so a partly visible last row is drawn too: a
  // height of 300 gives 335 / 36 = 9.
  const int shown = (client.bottom - client.top + kRowHeight - 1) / kRowHeight;
  for (int i = 0; i < shown && m_nTopRow + i < static_cast<int>(m_Rows.size()); ++i) {
    // The box is 36 - 4 = 32 pixels high, which leaves a gap before the next row. It is in screen
    // coordinates, as client was converted above.
    const RECT box{client.left, client.top + kRowHeight * i, client.left + kRowWidth,
                   client.top + kRowHeight * (i + 1) - kBoxGap};
    if (box.bottom > visible.top && box.top < visible.bottom) DrawRow(ctx, m_nTopRow + i, box);
  }
  return GW_RESULT_HANDLED;
}

void CGWKeyConfigListCtrl::DrawRow(CGWDrawContext* ctx, int row, const RECT& box) {
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  const int w = box.right - box.left, h = box.bottom - box.top;
  set->FillRect(ctx, &box, kBoxFill);
  set->FillRectXYWH(ctx, box.left, box.top, w, 1, kWhite);
  set->FillRectXYWH(ctx, box.left, box.bottom - 1, w, 1, kWhite);
  set->FillRectXYWH(ctx, box.left, box.top, 1, h, kWhite);
  set->FillRectXYWH(ctx, box.right - 1, box.top, 1, h, kWhite);
  set->FillRectXYWH(ctx, box.right - kButtonColumn, box.top, 1, h, kWhite);
  set->FillRectXYWH(ctx, box.left, box.top + kUpperHeight, w, 1, kWhite);
  set->FillRectXYWH(ctx, box.left + kSlotWidth, box.top + kUpperHeight, 1, h - kUpperHeight, kWhite);
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr) return;
  auto text = [&](int x, int y, const std::u16string& s, uint32_t colour) {
    if (!s.empty()) font->DrawTextW(ctx->m_pd3dDevice, x, y, nullptr, s.c_str(), int(s.size()), colour);
  };
  text(box.left + kTextInset, box.top + kTextInset, GetMsgText(m_Rows[size_t(row)].textID), kWhite);
  SlotRef ref;
  // When the mapper or its entry is missing, the row shows its name but neither keys nor button
  // labels.
  if (!FindSlot(row, kFirstKey, &ref)) return;
  const bool waitingHere = m_bWaiting && m_nWaitRow == row;
  for (int i = 0; i < 2; ++i) {
    const int x = box.left + kSlotWidth * i + kTextInset, y = box.top + kUpperHeight + kTextInset;
    // Slot index 0 or 1 corresponds to part 4 or 5, so the prompt replaces just the slot being
    // waited on.
    if (waitingHere && m_nWaitPart == kFirstKey + i) {
      const std::u16string wait = GetMsgText(kWaitText);
      int tw = 0;
      font->GetTextExtentW(wait.c_str(), int(wait.size()), 0, &tw, nullptr);
      // Centres the prompt in its column: a text 80 wide starts (200 - 80) / 2 = 60 pixels in.
      text(box.left + kSlotWidth * i + (kSlotWidth - tw) / 2, y, wait, kWhite);
    } else {
      const qvk::NKeyMapSlot& slot = ref.mapper->GetKeyMapEntry(ref.entry)->m_Slot[i];
      if (slot.m_wKey != 0) text(x, y, KeyText(slot.m_wKey, slot.m_wFlags), kWhite);
    }
  }
  // The labels light up only while a slot of this row waits, because OnButtonUp ignores both
  // buttons otherwise.
  const uint32_t buttons = waitingHere ? kWhite : kIdleGrey;
  text(box.right - kButtonTextRight, box.top + kTextInset, GetMsgText(kDefaultText), buttons);
  text(box.right - kButtonTextRight, box.top + kUpperHeight + kTextInset, GetMsgText(kClearText), buttons);
}

// Writes *row only when a row is hit, so callers set it to -1 beforehand.
int CGWKeyConfigListCtrl::HitPart(POINT client, int* row) const {
  if (client.x < 0 || client.y < 0 || client.x >= kRowWidth) return kNone;
  // With m_nTopRow at 3, the point (250, 100) gives 100 / 36 + 3 = row 5; the remainder 28 is in
  // the lower half and 250 lies in the second column, so the part is kSecondKey. The gap under a
  // box counts as its lower half.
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
  // The name and button parts have no key slot of their own, so they are refused together with bad
  // rows.
  if (row < 0 || row >= static_cast<int>(m_Rows.size()) || (part != kFirstKey && part != kSecondKey) ||
      mappers == nullptr)
    return false;
  const CGWKeyConfigRow& r = m_Rows[size_t(row)];
  qvk::CNKeyMapper* mapper = mappers->GetKeyMapper(r.mapperID);
  // The range check comes before the id is narrowed to 16 bits and before callers use it to fetch
  // the entry.
  if (mapper == nullptr || r.entryID >= mapper->GetKeyMapIDMax()) return false;
  *out = SlotRef{mapper, r.mapperID, static_cast<uint16_t>(r.entryID), part - kFirstKey};
  return true;
}

int CGWKeyConfigListCtrl::CheckKeyUse(uint32_t mapperID, uint32_t entryID, int slot, uint16_t key,
                                      uint16_t mods) {
  // Reserved combinations are refused first, even if no mapper exists to search.
  for (const auto& [k, m] : kReserved)
    if (k == key && m == mods) return kKeyReserved;
  qvk::CNKeyMapperManager* mappers = Mappers();
  if (mappers == nullptr || key == 0) return kKeyFree;
  // All mappers are searched, not just the one being edited. Only the very slot under edit is
  // excepted: giving it the key it already has is free, while the same key in the action's other
  // slot counts as used.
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
  // A default key of 0 means there is none, so nothing can clash. Otherwise the default may have
  // been given to another binding in the meantime, and restoring it would bind the key twice.
  if (slot.m_wDefKey != 0 &&
      CheckKeyUse(ref.mapperID, ref.entry, ref.slot, slot.m_wDefKey, slot.m_wDefFlags) == kKeyUsed) {
    ShowConflictBox(slot.m_wDefKey, slot.m_wDefFlags);
    return false;
  }
  ref.mapper->ResetKeyToDefault(ref.entry, ref.slot);
  return true;
}

bool CGWKeyConfigListCtrl::ClearSlot(int row, int part) {
  SlotRef ref;
  if (!FindSlot(row, part, &ref)) return false;
  // Key 0 marks an empty slot, which DrawRow leaves blank, and it needs no check for use.
  ref.mapper->SetKey(ref.entry, ref.slot, 0, 0);
  return true;
}

int CGWKeyConfigListCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  int row = -1;
  const int part = HitPart({x, y}, &row);
  // A press counts only with the left button alone, on a row, and while no window holds the
  // capture; all else goes to the base class.
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bPressed || part == kNone)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  m_bPressed = true;
  m_nPressRow = row;
  m_nPressPart = part;
  m_ptPress = {x, y};
  // The capture brings the release here even if the pointer has left the list, so the press can be
  // completed or dropped.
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
  // Releasing over another part is not a click; it also cancels a wait already under way.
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
      // With the focus on the list, moving it to another window ends the wait through OnKillFocus.
      ui->SetFocus(this);
      break;
    case kDefault:
    case kClear:
      // The buttons name no slot themselves: they act on the waited-on one, and only from its own
      // row. On another row the click merely ends the wait.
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
  // Forgets the press, so a later release can't complete it. A wait for a key goes on.
  m_bPressed = false;
  CGWBase::OnCaptureLost(window);
}

int CGWKeyConfigListCtrl::OnKillFocus(CGWBase* next) {
  // Without this, a key typed into another window would be taken as the new binding.
  StopWaiting();
  return CGWBase::OnKillFocus(next);
}
