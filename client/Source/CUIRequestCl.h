// The play-screen windows' requests about the own character's items,
// techniques, shortcuts, macros, skill deck, shop, bank, trade, refining and
// growth items. One answered request may be outstanding at a time: while it
// waits every further request of the kind is refused, which keeps the player
// from stacking item operations. A second link serves the signboard text.
// A play member of the game context.
#pragma once

#include <Net_CNetMessanger.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CNetRequest;
struct t_NetSender;

// An item's 16-byte key; all zero means no item.
struct t_UIItemKey {
  uint32_t m_adwWords[4] = {};
};

// An icon dropped by drag and drop: the entry, the area it came from and the
// area it was dropped on (kinds are the drag system's area bits).
struct t_UIIconDrop {
  uint32_t m_dwEntry = 0;
  uint32_t m_dwSrcKind = 0;
  int32_t m_nSrcIndex = -1;
  uint32_t m_dwDstKind = 0;
  int32_t m_nDstIndex = -1;
};

class CUIRequestCl {
 public:
  // Containers named by the item and money requests.
  enum EContainer : uint32_t { kInventory = 2, kEquipment = 4, kBank = 8, kTrade = 16 };

  CUIRequestCl() = default;
  ~CUIRequestCl();
  CUIRequestCl(const CUIRequestCl&) = delete;
  CUIRequestCl& operator=(const CUIRequestCl&) = delete;

  bool IsBusy() const { return m_RequestLink.GetPtr() != nullptr; }

  bool SendItemEquip(const t_UIItemKey& keyA, uint32_t dwContainerA, int32_t nIndexA, int32_t nCount,
                     uint32_t dwContainerB, int32_t nIndexB, const t_UIItemKey& keyB);              // 84
  bool SendItemUse(const t_UIItemKey& key, uint32_t dwContainer, int32_t nIndex, uint32_t dwValue,
                   uint64_t qwTargetId);                                                            // 85
  bool SendItemDiscard(const t_UIItemKey& key, uint32_t dwCount, uint32_t dwContainer, int32_t nIndex);  // 86
  bool SendTechSet(const t_UIIconDrop& drop);                                                       // 87
  bool SendTechClear(uint32_t dwValue);                                                             // 88
  bool SendEmotePalette(const t_UIIconDrop& drop);                                                  // 89
  // Title of at most 15 characters, five lines of at most 63.
  bool SendMacroSave(uint32_t dwMacro, uint32_t dwIconGroup, uint16_t ushIcon, bool bNew, uint32_t dwValue,
                     const std::u16string& title, const std::u16string (&lines)[5]);  // 90
  // The macro onto a shortcut bar: source kind and index, action and slot.
  bool SendMacroToShortcut(uint32_t dwMacro, uint32_t dwSrcKind, int32_t nSrcIndex, uint32_t dwDstKind,
                           int32_t nDstIndex);  // 91
  bool SendMacroRun(uint32_t dwMacro);                                                // 92
  bool SendScutSet(uint32_t dwBar, uint32_t dwSlot, uint32_t dwKind, uint32_t dwId);  // 94
  bool SendScutClear(uint32_t dwBar, uint32_t dwSlot);                                // 96
  // Uses the shortcut at (bar, slot): a macro is run (refused with message
  // 1500 while one runs), an emote played or its command run, an item or
  // technique used (95; items not while the shop window is shown).
  void UseShortcut(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue);
  bool SendMoneyMove(uint32_t dwAmount, uint32_t dwSrc, uint32_t dwDst, int32_t nDstIndex);  // 97
  bool SendMoneyDiscard(uint32_t dwAmount, uint32_t dwContainer);                            // 98
  // The destination position: bar in the high 16 bits, slot in the low.
  bool SendSkillDeckSet(uint32_t dwEntry, int32_t nSrcIndex, uint32_t dwDstKind, uint32_t dwDstPos);  // 99
  // Only for a skill-deck slot that holds an entry.
  bool SendSkillDeckMove(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue);                         // 100
  bool SendSkillDeckClear(uint32_t dwA, uint32_t dwB);                                                // 101
  bool SendUICommand(uint32_t dwCommand, uint64_t qwTargetId);                                        // 102
  // Rows of two words; at least one.
  bool SendShopBuy(uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows);   // 222
  // Rows of six words; at least one.
  bool SendShopSell(uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows);  // 223
  bool SendShopLeave(uint32_t dwA, uint32_t dwB);                                    // 224
  bool SendBankLeave(uint32_t dwA, uint32_t dwB);                                    // 225
  // Refused when all seven values are 0.
  bool SendUserStatus(const uint32_t (&adwValues)[7]);  // 226
  // Text of at most 18 characters.
  bool SendSignBoardSet(bool bFlag, uint16_t ushValue, const std::u16string& text);  // 243
  bool SendTradeOffer(uint32_t dwValue);                                             // 256
  bool SendRecipeDelete(uint32_t dwValue);                                           // 274
  // Not sent for an actor the client does not know.
  bool SendCharaInfo(uint64_t qwOtherId, uint32_t dwOtherFloor, uint32_t dwValue);  // 315
  bool SendSkillInfo(uint32_t dwA, uint32_t dwB, uint8_t byC);                      // 323
  bool SendElmRefine(uint32_t dwValue, const t_UIItemKey& key);                     // 367
  bool SendRefine(const t_UIItemKey& keyA, const t_UIItemKey& keyB);                // 369
  bool SendRefineCheck(const t_UIItemKey& keyA, const t_UIItemKey& keyB, uint32_t dwValue);  // 371
  bool SendRepair(const t_UIItemKey& key);                                                   // 373
  bool SendRefineSlotInfo(uint32_t dwA, uint32_t dwB);                                       // 375
  // Name of at most 17 characters; the caller's record of five words.
  bool SendGrowthCheck(const uint32_t (&adwValues)[4], const std::u16string& name,
                       const uint32_t (&adwRecord)[5]);  // 396
  bool SendGrowthClose(uint32_t dwA, uint32_t dwB);      // 397
  // The four values travel as 0 without the flag.
  bool SendGrowthTransfer(uint32_t dwValue, bool bFlag, const uint32_t (&adwValues)[4]);  // 416

  // The UI command answer (103) frees the link; null or short messages and
  // answers without a waiting request change nothing.
  void OnCommandAnswer(const uint8_t* pMsg, size_t uSize);
  // The macro-run answer (93).
  void OnMacroRunAnswer(const uint8_t* pMsg, size_t uSize);
  void ReleaseSignBoardReq();

  uint32_t m_dwRequestNo = 0;
  uint32_t m_dwLastAnswerNo = 0;
  qvk::t_NNetMessangerHandle m_RequestLink;
  qvk::t_NNetMessangerHandle m_SignBoardLink;

 private:
  // The own actor present and the request link free: the number is raised.
  bool BeginNumbered(t_NetSender& sender);
  // The own actor present and the link free (no number).
  bool BeginPlain(t_NetSender& sender) const;
  bool SendLinked(const t_NetSender& sender, const CNetRequest& request);
  // A numbered request of words: own floor at 16 and own id at 20 (or own
  // id at 16 and own floor at 24), the values from 28 on.
  bool SendWords(uint16_t ushType, uint16_t ushSize, bool bIdFirst, std::initializer_list<uint32_t> values);
  bool SendDrop(uint16_t ushType, const t_UIIconDrop& drop);
  bool SendShopRows(uint16_t ushType, uint32_t dwA, uint32_t dwB, const std::vector<uint32_t>& rows,
                    size_t uRowWords);
  // The shortcut use (95).
  bool SendScutUse(uint32_t dwBar, uint32_t dwSlot, uint32_t dwValue);
  // A numbered request with the time stamp at 16 and the own floor and id
  // at 28; the caller's fields from 40 on.
  typedef std::function<void(CNetRequest&, const t_NetSender&)> StampedFields;
  bool SendStamped(uint16_t ushType, uint16_t ushSize, const StampedFields& fill);
  bool SendTwoKeys(uint16_t ushType, uint16_t ushSize, const t_UIItemKey& keyA, const t_UIItemKey& keyB,
                   uint32_t dwValue);
};

// The own character's restrictions; true without an own actor. A refused
// move shows message 5101.
bool IsOwnMoveRestricted();
void PutMoveRestrictedMsg();
bool IsOwnItemOpRestricted();
// Copy a text into a field of 16, 19 or 18 units: one unit fewer characters
// at most, always terminated; null gives an empty field.
void CopyWText16(char16_t (&dst)[16], const char16_t* pszText);
void CopyWText19(char16_t (&dst)[19], const char16_t* pszText);
void CopyWText18(char16_t (&dst)[18], const char16_t* pszText);
// The skill re-learn requests (326, 328) go out whatever else waits.
bool SendSkillRelearn(uint32_t dwValue);
bool SendSkillRelearnList();
// Once a step in the field or a battle: the first of the play keys pressed
// (in a battle first the two techniques and the escape, then the eight
// shortcut keys and the two page keys of the bar) acts; false when none was
// pressed, or without the own shortcut map or the bar.
bool ProcessShortcutKeys(bool bInBattle);
