// The play screen's windows: their ids, and the table the UI manager builds
// them from (creation order, caption, place, size, style and
// what their saved position keeps).
#pragma once

#include <cstddef>
#include <cstdint>

class CGWBase;
class CGWUISystem;
struct t_PlayWindowRow;

// Window ids: one namespace for the accessors, saved positions, drop rules,
// the window menu, the key commands and the message boxes.
enum EPlayWindowId : uint32_t {
  kWndInventory = 2,
  kWndStatusBox = 4,
  kWndStatusBar = 5,
  kWndScut = 6,
  kWndBtlScut = 7,
  kWndTarget = 8,
  kWndTech = 9,
  kWndEmotePalette = 10,
  kWndReturnHome = 11,
  kWndParty = 12,
  kWndMiniMap = 13,
  kWndSysMenu = 14,
  kWndShop = 15,
  kWndBank = 16,
  kWndItemInfo = 17,
  kWndCarry = 18,
  kWndFollow = 19,
  kWndStatus = 20,
  kWndTrade = 21,
  kWndSelect = 22,
  kWndLotItem = 24,
  kWndMacro = 25,
  kWndMacroEdit = 26,
  kWndOption = 27,
  kWndCooking = 28,
  kWndVimmick = 29,
  kWndFriend = 31,
  kWndPenInfo = 32,
  kWndSkillDeck = 33,
  kWndCarryBox = 35,
  kWndSkillName = 45,
  kWndChat1 = 46,
  kWndCharaInfo = 49,
  kWndLogout = 50,
  kWndSkillInfo = 51,
  kWndRegetSkill = 52,
  kWndQuitBox = 53,
  kWndServerBox = 54,
  kWndGuildCard = 55,
  kWndGuild = 56,
  kWndGuildMenu = 58,
  kWndGrowthInfo = 60,
  kWndGrowthCreator = 61,
  kWndGrowthTransfer = 62,
  kWndPartyRanks = 63,
  kWndElmRefine = 65,
  kWndRefine = 67,
  kWndChatRoom = 69,
  kWndTitleNameEdit = 72,
  kWndTitleGiftBox = 73,
  kWndRepair = 74,
  kWndBtlEnemyList = 75,
  kWndChatFilter = 76,
  kWndInvitationBox = 77,
};

// How a window of the table comes to be: allocated and constructed by
// pfnNew, then created by pfnCreate (its own create operation) or, without
// one, by CGWBase::Create with the row's values.
using PlayWindowNew = CGWBase* (*)();
using PlayWindowCreate = bool (*)(CGWBase* pWnd, CGWUISystem* pUI, const t_PlayWindowRow& row);

struct t_PlayWindowRow {
  uint32_t m_dwId;
  const char* m_pszMember;
  // The creation caption (null: none) and the message-table caption that
  // replaces it (0: none).
  const char16_t* m_pszCaption;
  uint32_t m_dwCaptionMsg;
  int32_t m_nX, m_nY, m_nWidth, m_nHeight;
  uint32_t m_dwStyle;
  uint32_t m_dwRegister;  // saved-position flags, 0: not saved
  // The client log's line when the window cannot be made (null: none).
  const char16_t* m_pszFailLine;
  PlayWindowNew m_pfnNew;
  PlayWindowCreate m_pfnCreate;
};

// The windows in creation order (the window menu, the chat, face-chat and
// battle-status managers and the notification-icon list are built between
// rows, see CGWUIManager::InitPlayMain).
const t_PlayWindowRow* PlayWindowRows(size_t* pCount);
// The row of a window id, or null.
const t_PlayWindowRow* FindPlayWindowRow(uint32_t dwId);
// The rows' index of a window id, or -1.
int PlayWindowIndex(uint32_t dwId);
constexpr size_t kPlayWindowCount = 46;
