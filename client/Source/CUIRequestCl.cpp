/*
 * Builds the player's UI requests as messages with fixed field offsets, sends them and takes in
 * two kinds of answer. Numbered requests pass BeginNumbered and go out through SendLinked, which
 * ties them to m_RequestLink; plain ones are sent without waiting for an answer. Both are refused
 * while IsBusy holds, so an answer handler has to cancel the link before the next request can
 * leave. The sign board request has a link of its own. ProcessShortcutKeys and UseShortcut turn
 * key presses into these requests.
 */
#include "CUIRequestCl.h"

#include "CGameContextCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "CUICommandManagerCl.h"
#include "EmoteList.h"
#include "KeyMapperDefs.h"
#include "MsgText.h"
#include "NetRequestLink.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Net_LeBytes.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kChatType = 14;

// Writes 16 bytes, so the next field starts at uAt + 16.
void PutKey(CNetRequest& request, size_t uAt, const t_UIItemKey& key) {
  for (int i = 0; i < 4; ++i) request.U32(uAt + 4 * static_cast<size_t>(i), key.m_adwWords[i]);
}

// Writes 12 bytes: the 4-byte timer value, then the 8-byte file time.
void PutTimeStamp(CNetRequest& request, size_t uAt) {
  request.U32(uAt, timeGetTime()).FileTime(uAt + 4, NetSystemFileTime());
}

// Writes 20 bytes. Negative indices keep their bit pattern, so -1 is sent as 0xFFFFFFFF.
void PutDrop(CNetRequest& request, size_t uAt, const t_UIIconDrop& drop) {
  request.U32(uAt, drop.m_dwEntry)
      .U32(uAt + 4, drop.m_dwSrcKind)
      .U32(uAt + 8, static_cast<uint32_t>(drop.m_nSrcIndex))
      .U32(uAt + 12, drop.m_dwDstKind)
      .U32(uAt + 16, static_cast<uint32_t>(drop.m_nDstIndex));
}

// The own character's question ids: the trade and the growth transfer.
const CMyCharaDataCl* OwnData() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
}
uint32_t TradeId() {
  const CMyCharaDataCl* pOwn = OwnData();
  // 0 stands for no open question; SendTradeOffer refuses to send on it.
  return pOwn != nullptr ? pOwn->m_TradeAsk.m_dwAskId : 0;
}
uint32_t GrowthTransferId() {
  const CMyCharaDataCl* pOwn = OwnData();
  return pOwn != nullptr ? pOwn->m_GrowthAsk.m_dwAskId : 0;
}

// A target id of 0 means the own character's current target.
uint64_t TargetOr(const t_NetSender& sender, uint64_t qwTargetId) {
  return qwTargetId != 0 ? qwTargetId : sender.m_Own.m_qwTargetId;
}

// Own id at uAt and own floor 8 bytes behind it.
void PutOwnIdFirst(CNetRequest& request, const t_NetSender& sender, size_t uAt) {
  request.U64(uAt, sender.m_Own.m_qwId).U32(uAt + 8, sender.m_Own.m_dwFloorId);
}
// Own floor at uAt and own id 4 bytes behind it.
void PutOwnFloorFirst(CNetRequest& request, const t_NetSender& sender, size_t uAt) {
  request.U32(uAt, sender.m_Own.m_dwFloorId).U64(uAt + 4, sender.m_Own.m_qwId);
}

// An emote of a shortcut: a motion emote played by the own actor, a balloon
// emote's command run by the chat-command processor.
void UseEmote(uint32_t dwIndex) {
  const t_EmoteEntry* pEmote = GetEmoteListEntry(static_cast<int32_t>(dwIndex));
  t_NetSender sender;
  if (pEmote == nullptr || !sender.Ready()) return;
  if (pEmote->dwKind == EMOTE_KIND_MOTION) {
    sender.m_pHooks->PlayOwnEmote(pEmote->dwNumber);
  } else if (pEmote->dwKind == EMOTE_KIND_BALLOON) {
    // The processor needs a string to write to; its text is not used here.
    std::u16string output;
    sender.m_pHooks->RunChatCommand(pEmote->strCommand, output);
  }
}

// Play-key actions.
enum : uint16_t {
  kKeyTech1 = 23,
  kKeyTech2 = 24,
  kKeyEscape = 25,
  // The F1 to F8 actions must stay consecutive: ProcessShortcutKeys loops from 27 to 34 and
  // subtracts 27 to get the slot.
  kKeyShortcutF1 = 27,
  kKeyShortcutF8 = 34,
  kKeyPageUp = 35,
  kKeyPageDown = 36,
};

// An action without a key state counts as not pressed.
bool IsPressed(const qvk::CNKeyMapper& keys, uint16_t wAction) {
  const uint8_t* pState = keys.GetKeyMapState(wAction);
  return pState != nullptr && pState[qvk::NKMS_PRESSED] != 0;
}

}  // namespace

// SendWaiting was given the addresses of these links, so both are cancelled before the object that
// holds them goes away.
CUIRequestCl::~CUIRequestCl() {
  CancelNetRequest(&m_RequestLink);
  CancelNetRequest(&m_SignBoardLink);
}

// Ready has to run first: it prepares the sender that the caller goes on to use.
bool CUIRequestCl::BeginPlain(t_NetSender& sender) const { return sender.Ready() && !IsBusy(); }

// The number goes up only when the request may be sent. Callers therefore check their own
// arguments before calling this.
bool CUIRequestCl::BeginNumbered(t_NetSender& sender) {
  if (!BeginPlain(sender)) return false;
  ++m_dwRequestNo;
  return true;
}

bool CUIRequestCl::SendLinked(const t_NetSender& sender, const CNetRequest& request) {
  return sender.SendWaiting(request, &m_RequestLink);
}

// Sends the common form: number at 12, own id and floor at 16, then the values from 28. ushSize
// must be 28 plus 4 for each value, so four values need 44. The 56-byte buffer limits a call to
// seven values.
bool CUIRequestCl::SendWords(uint16_t ushType, uint16_t ushSize, bool bIdFirst,
                             std::initializer_list<uint32_t> values) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[56];
  CNetRequest request(buffer, ushType, ushSize);
  request.U32(12, m_dwRequestNo);
  // The message type decides which order is needed. Both orders take 12 bytes, so the values start
  // at 28 either way.
  if (bIdFirst)
    PutOwnIdFirst(request, sender, 16);
  else
    PutOwnFloorFirst(request, sender, 16);
  size_t uAt = 28;
  for (uint32_t dwValue : values) {
    request.U32(uAt, dwValue);
    uAt += 4;
  }
  return SendLinked(sender, request);
}

// The 20 bytes of the drop start at 28, which gives the 48-byte size.
bool CUIRequestCl::SendDrop(uint16_t ushType, const t_UIIconDrop& drop) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[48];
  CNetRequest request(buffer, ushType, sizeof buffer);
  request.U32(12, m_dwRequestNo);
  PutOwnFloorFirst(request, sender, 16);
  PutDrop(request, 28, drop);
  return SendLinked(sender, request);
}

bool CUIRequestCl::SendItemEquip(const t_UIItemKey& keyA, uint32_t dwContainerA, int32_t nIndexA, int32_t nCount,
                                 uint32_t dwContainerB, int32_t nIndexB, const t_UIItemKey& keyB) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[84];
  // The first 84 is the message type; the buffer only happens to have the same size.
  CNetRequest request(buffer, 84, sizeof buffer);
  request.U32(12, m_dwRequestNo);
  PutOwnFloorFirst(request, sender, 16);
  PutKey(request, 28, keyA);
  request.U32(44, dwContainerA).U32(48, static_cast<uint32_t>(nIndexA)).U32(52, static_cast<uint32_t>(nCount));
  request.U32(56, dwContainerB).U32(60, static_cast<uint32_t>(nIndexB));
  PutKey(request, 64, keyB);
  // The trade id goes along only when the second container is the trade; otherwise the field is 0.
  request.U32(80, dwContainerB == kTrade ? TradeId() : 0);
  return SendLinked(sender, request);
}

// Uses the stamped form, so its own fields start at 40. The target at 68 ends at 76, the full size
// of SendStamped's buffer.
bool CUIRequestCl::SendItemUse(const t_UIItemKey& key, uint32_t dwContainer, int32_t nIndex, uint32_t dwValue,
                               uint64_t qwTargetId) {
  return SendStamped(85, 76, [&](CNetRequest& request, const t_NetSender& sender) {
    PutKey(request, 40, key);
    request.U32(56, dwContainer).U32(60, static_cast<uint32_t>(nIndex)).U32(64, dwValue);
    request.U64(68, TargetOr(sender, qwTargetId));
  });
}

// Writes the part shared by time-stamped requests: number at 12, time stamp at 16, own floor and
// id at 28. The callback fills in the rest from 40 on and runs only once the request may be sent.
// ushSize must cover those fields and may not exceed the 76-byte buffer.
bool CUIRequestCl::SendStamped(uint16_t ushType, uint16_t ushSize, const StampedFields& fill) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[76];
  CNetRequest request(buffer, ushType, ushSize);
  request.U32(12, m_dwRequestNo);
  PutTimeStamp(request, 16);
  PutOwnFloorFirst(request, sender, 28);
  fill(request, sender);
  return SendLinked(sender, request);
}

bool CUIRequestCl::SendItemDiscard(const t_UIItemKey& key, uint32_t dwCount, uint32_t dwContainer,
                                   int32_t nIndex) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[56];
  CNetRequest request(buffer, 86, sizeof buffer);
  request.U32(12, m_dwRequestNo);
  PutOwnFloorFirst(request, sender, 16);
  PutKey(request, 28, key);
  request.U32(44, dwCount).U32(48, dwContainer).U32(52, static_cast<uint32_t>(nIndex));
  return SendLinked(sender, request);
}

bool CUIRequestCl::SendTechSet(const t_UIIconDrop& drop) { return SendDrop(87, drop); }

bool CUIRequestCl::SendTechClear(uint32_t dwValue) { return SendWords(88, 32, false, {dwValue}); }

bool CUIRequestCl::SendEmotePalette(const t_UIIconDrop& drop) { return SendDrop(89, drop); }

bool CUIRequestCl::SendMacroSave(uint32_t dwMacro, uint32_t dwIconGroup, uint16_t ushIcon, bool bNew,
                                 uint32_t dwValue, const std::u16string& title, const std::u16string (&lines)[5]) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[716];
  CNetRequest request(buffer, 90, sizeof buffer, true);
  request.U32(12, m_dwRequestNo);
  PutOwnFloorFirst(request, sender, 16);
  request.U32(28, dwMacro).U32(32, dwIconGroup).U16(36, ushIcon).U8(38, bNew ? 1 : 0).U32(40, dwValue);
  request.Text16(44, title, 15);
  // Each line takes 128 bytes, which is 64 characters of 2 bytes for a limit of 63. Five lines
  // from 76 end at 76 + 640 = 716, the buffer size.
  for (size_t i = 0; i < 5; ++i) request.Text16(76 + 128 * i, lines[i], 63);
  return SendLinked(sender, request);
}

// Uses the drop layout with the macro number in the entry field.
bool CUIRequestCl::SendMacroToShortcut(uint32_t dwMacro, uint32_t dwSrcKind, int32_t nSrcIndex, uint32_t dwDstKind,
                                       int32_t nDstIndex) {
  return SendDrop(91, {dwMacro, dwSrcKind, nSrcIndex, dwDstKind, nDstIndex});
}

// Only asks the server; the macro starts in OnMacroRunAnswer, if the answer allows it.
bool CUIRequestCl::SendMacroRun(uint32_t dwMacro) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[44];
  CNetRequest request(buffer, 92, sizeof buffer);
  request.U32(12, m_dwRequestNo);
  PutOwnFloorFirst(request, sender, 16);
  request.U32(28, dwMacro);
  PutTimeStamp(request, 32);
  return SendLinked(sender, request);
}

bool CUIRequestCl::SendScutSet(uint32_t dwBar, uint32_t dwSlot, uint32_t dwKind, uint32_t dwId) {
  return SendWords(94, 44, false, {dwBar, dwSlot, dwKind, dwId});
}

// Takes no target parameter: the own character's current target is sent.
bool CUIRequestCl::SendScutUse(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue) {
  return SendStamped(95, 60, [&](CNetRequest& request, const t_NetSender& sender) {
    request.U32(40, dwBar).U32(44, dwSlot).U32(48, dwValue).U64(52, sender.m_Own.m_qwTargetId);
  });
}

// Decides by the slot's kind what using it means; an empty slot does nothing. Macros have their
// own request, emotes are carried out through the hooks, and the rest goes out as a shortcut use.
void CUIRequestCl::UseShortcut(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue) {
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  const t_ScutEntry* pEntry =
      pSet != nullptr && pSet->m_pShortcuts != nullptr ? pSet->m_pShortcuts->Find(dwBar, dwSlot) : nullptr;
  if (pEntry == nullptr) return;
  switch (pEntry->m_dwKind) {
    case t_ScutEntry::kMacro: {
      const CGameContextCl* pContext = GetGameContext();
      // Only one macro runs at a time, so a second one gives a system line instead of a request.
      if (pContext != nullptr && pContext->m_pMacroState != nullptr && pContext->m_pMacroState->IsRunning())
        PutSysMsg(kChatType, 65, 1500);
      else
        SendMacroRun(pEntry->m_dwMacroNumber);
      return;
    }
    case t_ScutEntry::kEmote:
      UseEmote(pEntry->m_dwEmoteIndex);
      return;
    case t_ScutEntry::kItem: {
      t_NetSender sender;
      // Items cannot be used from the bar while the shop window is open. If the sender is not
      // ready, the code goes on to SendScutUse, which refuses for the same reason.
      if (sender.Ready() && sender.m_pHooks->IsShopWindowShown()) return;
      break;
    }
    default:
      break;
  }
  SendScutUse(dwBar, dwSlot, dwValue);
}

bool CUIRequestCl::SendScutClear(uint32_t dwBar, uint32_t dwSlot) { return SendWords(96, 36, false, {dwBar, dwSlot}); }

bool CUIRequestCl::SendMoneyMove(uint32_t dwAmount, uint32_t dwSrc, uint32_t dwDst, int32_t nDstIndex) {
  // As with items, the last word holds the trade id only when the money goes into the trade.
  return SendWords(97, 48, false,
                   {dwAmount, dwSrc, dwDst, static_cast<uint32_t>(nDstIndex), dwDst == kTrade ? TradeId() : 0});
}

bool CUIRequestCl::SendMoneyDiscard(uint32_t dwAmount, uint32_t dwContainer) {
  return SendWords(98, 36, false, {dwAmount, dwContainer});
}

// dwDstPos packs two numbers, which are sent as separate words: 0x00020005 goes out as 2 and 5.
bool CUIRequestCl::SendSkillDeckSet(uint32_t dwEntry, int32_t nSrcIndex, uint32_t dwDstKind, uint32_t dwDstPos) {
  return SendWords(99, 52, false,
                   {0x20000, dwEntry, static_cast<uint32_t>(nSrcIndex), dwDstKind, dwDstPos >> 16, dwDstPos & 0xFFFF});
}

bool CUIRequestCl::SendSkillDeckMove(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue) {
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  t_NetSender own;
  // Nothing is sent for an empty deck slot. The sender made here only supplies the target id;
  // SendWords prepares its own.
  if (pSet == nullptr || pSet->m_pSkillDeck == nullptr || pSet->m_pSkillDeck->Find(dwBar, dwSlot) == nullptr ||
      !own.Ready())
    return false;
  const uint64_t qwTarget = own.m_Own.m_qwTargetId;
  // SendWords takes 32-bit values only, so the target id is split with its low half first:
  // 0x0000000100000002 goes out as 2, then 1.
  return SendWords(100, 48, false,
                   {dwBar, dwSlot, dwValue, static_cast<uint32_t>(qwTarget), static_cast<uint32_t>(qwTarget >> 32)});
}

bool CUIRequestCl::SendSkillDeckClear(uint32_t dwA, uint32_t dwB) { return SendWords(101, 36, false, {dwA, dwB}); }

bool CUIRequestCl::SendUICommand(uint32_t dwCommand, uint64_t qwTargetId) {
  return SendStamped(102, 52, [&](CNetRequest& request, const t_NetSender& sender) {
    request.U32(40, dwCommand).U64(44, TargetOr(sender, qwTargetId));
  });
}

// rows is a flat list with uRowWords values per row, and uRowWords must not be 0. Three rows of
// two words give 40 + 24 = 64 bytes. The row count at 36 tells the receiver how many follow.
bool CUIRequestCl::SendShopRows(uint16_t ushType, uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows,
                                size_t uRowWords) {
  const size_t uCount = rows.size() / uRowWords;
  const size_t uSize = 40 + 4 * uRowWords * uCount;
  t_NetSender sender;
  // Refuses an empty list, an incomplete last row and a message too long for the 16-bit size.
  // BeginNumbered stands last, so a refused list uses up no request number.
  if (uCount == 0 || rows.size() % uRowWords != 0 || uSize > 0xFFFF || !BeginNumbered(sender)) return false;
  std::vector<uint8_t> buffer(uSize);
  CNetRequest request(buffer.data(), ushType, static_cast<uint16_t>(uSize));
  request.U32(12, m_dwRequestNo).U32(28, dwA).U32(32, dwB).U32(36, static_cast<uint32_t>(uCount));
  PutOwnIdFirst(request, sender, 16);
  for (size_t i = 0; i < rows.size(); ++i) request.U32(40 + 4 * i, rows[i]);
  return SendLinked(sender, request);
}

// Rows of two words here, against six in SendShopSell; a list with another grouping is refused or
// split wrongly.
bool CUIRequestCl::SendShopBuy(uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows) {
  return SendShopRows(222, dwA, dwB, rows, 2);
}

bool CUIRequestCl::SendShopSell(uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows) {
  return SendShopRows(223, dwA, dwB, rows, 6);
}

bool CUIRequestCl::SendShopLeave(uint32_t dwA, uint32_t dwB) { return SendWords(224, 36, true, {dwA, dwB}); }

bool CUIRequestCl::SendBankLeave(uint32_t dwA, uint32_t dwB) { return SendWords(225, 36, true, {dwA, dwB}); }

bool CUIRequestCl::SendUserStatus(const uint32_t (&adwValues)[7]) {
  // Seven zeros mean there is nothing to change, so no request is made.
  if (std::all_of(std::begin(adwValues), std::end(adwValues), [](uint32_t v) { return v == 0; })) return false;
  const uint32_t* v = adwValues;
  return SendWords(226, 56, true, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
}

bool CUIRequestCl::SendSignBoardSet(bool bFlag, uint16_t ushValue, const std::u16string& text) {
  t_NetSender sender;
  // Tests its own link instead of IsBusy, so it can be sent while another request waits, but not
  // while an earlier sign board request does. It carries no request number.
  if (!sender.Ready() || IsLinkActive(m_SignBoardLink)) return false;
  uint8_t buffer[68];
  CNetRequest request(buffer, 243, sizeof buffer, true);
  PutOwnIdFirst(request, sender, 12);
  request.U8(24, bFlag ? 1 : 0).U16(26, ushValue).Text16(28, text, 18);
  return sender.SendWaiting(request, &m_SignBoardLink);
}

// Without an open trade nothing is sent.
bool CUIRequestCl::SendTradeOffer(uint32_t dwValue) {
  const uint32_t dwTradeId = TradeId();
  return dwTradeId != 0 && SendWords(256, 36, true, {dwTradeId, dwValue});
}

bool CUIRequestCl::SendRecipeDelete(uint32_t dwValue) { return SendWords(274, 32, true, {dwValue}); }

bool CUIRequestCl::SendCharaInfo(uint64_t qwOtherId, uint32_t dwOtherFloor, uint32_t dwValue) {
  t_NetSender sender;
  // BeginPlain must come first because it prepares m_pHooks. The other character also has to be
  // among the actors known here.
  if (!BeginPlain(sender) || sender.m_pHooks->FindActor(qwOtherId) == nullptr) return false;
  uint8_t buffer[40];
  CNetRequest request(buffer, 315, sizeof buffer);
  request.U32(12, dwOtherFloor).U64(16, qwOtherId).U32(36, dwValue);
  PutOwnFloorFirst(request, sender, 24);
  sender.SendPlain(request);
  return true;
}

bool CUIRequestCl::SendSkillInfo(uint32_t dwA, uint32_t dwB, uint8_t byC) {
  t_NetSender sender;
  if (!BeginPlain(sender)) return false;
  uint8_t buffer[24];
  CNetRequest request(buffer, 323, sizeof buffer);
  request.U32(12, dwA).U32(16, dwB).U8(20, byC);
  sender.SendPlain(request);
  return true;
}

bool CUIRequestCl::SendElmRefine(uint32_t dwValue, const t_UIItemKey& key) {
  t_NetSender sender;
  if (!BeginPlain(sender)) return false;
  uint8_t buffer[44];
  CNetRequest request(buffer, 367, sizeof buffer, true);
  PutOwnIdFirst(request, sender, 12);
  request.U32(24, dwValue);
  PutKey(request, 28, key);
  sender.SendPlain(request);
  return true;
}

// The size chooses the form. Two keys from 24 end at 56; a size of 60 adds dwValue behind them.
// SendRefine uses the short form, so its 0 is never written.
bool CUIRequestCl::SendTwoKeys(uint16_t ushType, uint16_t ushSize, const t_UIItemKey& keyA,
                               const t_UIItemKey& keyB, uint32_t dwValue) {
  t_NetSender sender;
  if (!BeginPlain(sender)) return false;
  uint8_t buffer[60];
  CNetRequest request(buffer, ushType, ushSize, true);
  PutOwnIdFirst(request, sender, 12);
  PutKey(request, 24, keyA);
  PutKey(request, 40, keyB);
  if (ushSize > 56) request.U32(56, dwValue);
  sender.SendPlain(request);
  return true;
}

bool CUIRequestCl::SendRefine(const t_UIItemKey& keyA, const t_UIItemKey& keyB) {
  return SendTwoKeys(369, 56, keyA, keyB, 0);
}

bool CUIRequestCl::SendRefineCheck(const t_UIItemKey& keyA, const t_UIItemKey& keyB, uint32_t dwValue) {
  return SendTwoKeys(371, 60, keyA, keyB, dwValue);
}

bool CUIRequestCl::SendRepair(const t_UIItemKey& key) {
  t_NetSender sender;
  if (!BeginPlain(sender)) return false;
  uint8_t buffer[40];
  CNetRequest request(buffer, 373, sizeof buffer, true);
  PutOwnIdFirst(request, sender, 12);
  PutKey(request, 24, key);
  sender.SendPlain(request);
  return true;
}

bool CUIRequestCl::SendRefineSlotInfo(uint32_t dwA, uint32_t dwB) {
  t_NetSender sender;
  if (!BeginPlain(sender)) return false;
  uint8_t buffer[20];
  CNetRequest request(buffer, 375, sizeof buffer, true);
  request.U32(12, dwA).U32(16, dwB);
  sender.SendPlain(request);
  return true;
}

bool CUIRequestCl::SendGrowthCheck(const uint32_t (&adwValues)[4], const std::u16string& name,
                                   const uint32_t (&adwRecord)[5]) {
  t_NetSender sender;
  if (!BeginNumbered(sender)) return false;
  uint8_t buffer[104];
  CNetRequest request(buffer, 396, sizeof buffer);
  request.U32(12, m_dwRequestNo);
  PutOwnIdFirst(request, sender, 16);
  for (size_t i = 0; i < 4; ++i) request.U32(28 + 4 * i, adwValues[i]);
  // The name has 36 bytes up to the next field at 80, room for 18 characters with a limit of 17.
  request.Text16(44, name, 17).U32(80, 1);
  for (size_t i = 0; i < 4; ++i) request.U32(84 + 4 * i, adwRecord[i]);
  request.U32(100, adwRecord[4]);
  return SendLinked(sender, request);
}

bool CUIRequestCl::SendGrowthClose(uint32_t dwA, uint32_t dwB) { return SendWords(397, 36, true, {dwA, dwB}); }

bool CUIRequestCl::SendGrowthTransfer(uint32_t dwValue, bool bFlag, const uint32_t (&adwValues)[4]) {
  const uint32_t dwTransferId = GrowthTransferId();
  t_NetSender sender;
  // The transfer id comes from the question held in the own data; without one there is nothing to
  // answer. It is tested before a number is taken.
  if (dwTransferId == 0 || !BeginNumbered(sender)) return false;
  uint8_t buffer[56];
  CNetRequest request(buffer, 416, sizeof buffer);
  request.U32(12, m_dwRequestNo).U32(28, dwTransferId).U32(32, dwValue).U8(36, bFlag ? 1 : 0);
  PutOwnIdFirst(request, sender, 16);
  // Without the flag the four values are sent as 0, whatever the caller passed.
  for (size_t i = 0; i < 4; ++i) request.U32(40 + 4 * i, bFlag ? adwValues[i] : 0);
  return SendLinked(sender, request);
}

// An answer that comes when nothing waits is ignored. Otherwise the wait ends whatever Run made of
// the message, so a refused or outdated answer does not block later requests.
void CUIRequestCl::OnCommandAnswer(const uint8_t* pMsg, size_t uSize) {
  if (!IsBusy()) return;
  CUICommandManagerCl::Run(*this, pMsg, uSize);
  CancelNetRequest(&m_RequestLink);
}

void CUIRequestCl::OnMacroRunAnswer(const uint8_t* pMsg, size_t uSize) {
  // 36 bytes are needed for the macro number at 32. A shorter message returns before the cancel,
  // so the request goes on waiting.
  if (pMsg == nullptr || uSize < 36 || !IsBusy()) return;
  CancelNetRequest(&m_RequestLink);
  t_NetSender sender;
  const uint32_t dwNumber = qvk::NGetLE32(pMsg + 12);
  // Uses the same last number as the command answers, so the two kinds of answer share one rising
  // sequence.
  if (!sender.Ready() || dwNumber <= m_dwLastAnswerNo) return;
  m_dwLastAnswerNo = dwNumber;
  CGameContextCl* pContext = GetGameContext();
  // The macro starts only when the word at 16 is 0. Any other value ends the wait without starting
  // it.
  if (qvk::NGetLE32(pMsg + 16) == 0 && pContext != nullptr && pContext->m_pMacroState != nullptr)
    pContext->m_pMacroState->Start(qvk::NGetLE32(pMsg + 32));
}

// Frees the sign board link so that SendSignBoardSet can send again.
void CUIRequestCl::ReleaseSignBoardReq() { CancelNetRequest(&m_SignBoardLink); }

// A free function with no CUIRequestCl at hand, so a waiting request does not hold it back. The
// same goes for SendSkillRelearnList.
bool SendSkillRelearn(uint32_t dwValue) {
  t_NetSender sender;
  if (!sender.Ready()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, 326, sizeof buffer);
  PutOwnFloorFirst(request, sender, 12);
  request.U32(24, dwValue);
  sender.SendPlain(request);
  return true;
}

bool SendSkillRelearnList() {
  t_NetSender sender;
  if (!sender.Ready()) return false;
  uint8_t buffer[24];
  CNetRequest request(buffer, 328, sizeof buffer);
  PutOwnFloorFirst(request, sender, 12);
  sender.SendPlain(request);
  return true;
}

bool IsOwnMoveRestricted() {
  t_NetSender sender;
  // Without a ready sender the character's flags are unknown, so the answer is restricted.
  // IsOwnItemOpRestricted does the same.
  return !sender.Ready() || (sender.m_Own.m_dwStatusFlags & kRestrictMove) != 0;
}

void PutMoveRestrictedMsg() { PutSysMsg(kChatType, 64, 5101); }

bool IsOwnItemOpRestricted() {
  t_NetSender sender;
  return !sender.Ready() || (sender.m_Own.m_dwStatusFlags & kRestrictItemOp) != 0;
}

void CopyWText16(char16_t (&dst)[16], const char16_t* pszText) { CopyWTextField(dst, pszText); }
void CopyWText19(char16_t (&dst)[19], const char16_t* pszText) { CopyWTextField(dst, pszText); }
void CopyWText18(char16_t (&dst)[18], const char16_t* pszText) { CopyWTextField(dst, pszText); }

// Handles at most one key per call, in a fixed order: battle commands, then shortcut slots, then
// page turning. True means a key was found pressed, even if the request it led to was refused.
bool ProcessShortcutKeys(bool bInBattle) {
  CGameContextCl* pContext = GetGameContext();
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  t_NetSender sender;
  uint32_t dwPage = 0;
  // GetShortcutBarPage comes last because it needs the ready sender's hooks. It supplies the page
  // used as the bar number below.
  if (pContext == nullptr || pContext->m_pUIRequest == nullptr || pSet == nullptr || pSet->m_pShortcuts == nullptr ||
      !sender.Ready() || !sender.m_pHooks->GetShortcutBarPage(bInBattle, dwPage))
    return false;
  const qvk::CNKeyMapper* pKeys =
      pContext->m_pKeyMapperMan != nullptr ? pContext->m_pKeyMapperMan->GetKeyMapper(kKeyMapperPlay) : nullptr;
  if (pKeys == nullptr) return false;
  CUIRequestCl& ui = *pContext->m_pUIRequest;
  if (bInBattle) {
    constexpr std::pair<uint16_t, uint32_t> kBattleCommands[] = {
        {kKeyTech1, 10004}, {kKeyTech2, 10008}, {kKeyEscape, 10002}};
    for (const auto& [wAction, dwCommand] : kBattleCommands) {
      if (!IsPressed(*pKeys, wAction)) continue;
      // Target 0 makes SendUICommand use the own character's current target.
      ui.SendUICommand(dwCommand, 0);
      return true;
    }
  }
  for (uint16_t wAction = kKeyShortcutF1; wAction <= kKeyShortcutF8; ++wAction) {
    if (!IsPressed(*pKeys, wAction)) continue;
    // The slot is the distance from F1: F3 is action 29, and 29 - 27 gives slot 2.
    ui.UseShortcut(dwPage, wAction - kKeyShortcutF1, 0);
    return true;
  }
  for (const auto& [wAction, nStep] : {std::pair<uint16_t, int>{kKeyPageUp, -1}, {kKeyPageDown, 1}}) {
    if (!IsPressed(*pKeys, wAction)) continue;
    sender.m_pHooks->TurnShortcutBarPage(bInBattle, nStep);
    return true;
  }
  return false;
}
