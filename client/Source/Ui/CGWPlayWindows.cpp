/*
 * Holds the fixed table from which the play screen's windows are built, and the lookups into it.
 * Each row pairs a window id with its captions, place, size, style, saved-position flags and
 * failure line, and with the function that allocates the window. A builder walks PlayWindowRows
 * from first to last, calls m_pfnNew, then m_pfnCreate or, where that is null, CGWBase::Create.
 * Code that has only an id goes through PlayWindowIndex or FindPlayWindowRow. The table is
 * constant and lives as long as the program, so row pointers may be kept.
 */
#include "CGWPlayWindows.h"

#include "CGWBankFrame.h"
#include "CGWBtlEnemyListFrame.h"
#include "CGWBtlScutFrame.h"
#include "CGWCarryFrame.h"
#include "CGWCharaInfo.h"
#include "CGWChatFilterFrame.h"
#include "CGWChatRoomFrame.h"
#include "CGWCookingFrame.h"
#include "CGWElementalRefine.h"
#include "CGWEmotePaletteFrame.h"
#include "CGWFollowFrame.h"
#include "CGWFriendFrame.h"
#include "CGWGuildCardInfoFrame.h"
#include "CGWGuildFrame.h"
#include "CGWGuildMenuFrame.h"
#include "CGWInventoryFrame.h"
#include "CGWItemInfoFrame.h"
#include "CGWLogout.h"
#include "CGWLotItemFrame.h"
#include "CGWMacroEditFrame.h"
#include "CGWMacroFrame.h"
#include "CGWMiniMap.h"
#include "CGWOptionFrame.h"
#include "CGWPartyFrame.h"
#include "CGWPartyRanks.h"
#include "CGWPenInfo.h"
#include "CGWRegetSkill.h"
#include "CGWReturnHomeFrame.h"
#include "CGWRefine.h"
#include "CGWRepair.h"
#include "CGWScutFrame.h"
#include "CGWSelectFrame.h"
#include "CGWShopFrame.h"
#include "CGWSkillInfo.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWStatusWnd.h"
#include "CGWSystemMenu.h"
#include "CGWTargetFrame.h"
#include "CGWTechFrame.h"
#include "CGWGrowthCreatorMainFrame.h"
#include "CGWCharaTitleUserNameEditFrame.h"
#include "CGWGrowthItemInfoFrame.h"
#include "CGWGrowthTransferFrame.h"
#include "CGWTradeFrame.h"
#include "CGWVimmickFrame.h"

#include <new>

namespace {

// One instance per window class gives a plain function pointer that fits PlayWindowNew, so the
// table can stay constexpr. The object is only constructed here, not yet created as a window. When
// memory runs out the result is null instead of an exception, so the caller has to test it before
// creating.
template <typename T>
CGWBase* NewWindow() {
  return new (std::nothrow) T;
}

// The growth item information window makes itself, without parent.
bool CreateGrowthItemInfo(CGWBase* pWnd, CGWUISystem* pUI, const t_PlayWindowRow& row) {
  // The cast is unchecked and holds only because the one row naming this function also allocates a
  // CGWGrowthItemInfoFrame. Of the row only the position and the id are passed on; its caption,
  // size and style have no effect through this path, so changing them in the table does not change
  // what is passed to Create.
  return static_cast<CGWGrowthItemInfoFrame*>(pWnd)->Create(pUI, row.m_nX, row.m_nY, nullptr, row.m_dwId);
}

// A row whose class this client has, made by CGWBase::Create.
#define ROWC(id, member, caption, msg, x, y, w, h, style, reg, fail, cls) \
  { id, member, caption, msg, x, y, w, h, style, reg, fail, NewWindow<cls>, nullptr }

// The order of rows is the order of creation, not of ids: kWndItemInfo (17) stands at index 0 and
// kWndInventory (2) at index 3, so an id must never be used as an index. A caption message
// replaces the literal caption, so the inventory takes message 7201 over "inventoryframe", while
// kWndPenInfo with message 0 keeps its own text and with flags 0 is not saved. Several windows end
// at x = 800, such as the minimap with 640 + 160 and the inventory with 392 + 408; widening one
// means moving its x too.
constexpr t_PlayWindowRow kRows[] = {
    ROWC(kWndItemInfo, "m_pItemInfoFrm", nullptr, 9205, 0, 389, 320, 190, 0x20106582, 3,
         u"___ CGWItemInfoFrame() failure...", CGWItemInfoFrame),
    ROWC(kWndSkillInfo, "m_pSkillInfoFrm", nullptr, 7225, 48, 340, 308, 190, 0x20104582, 1,
         u"___ CGWSkillInfo() failure...", CGWSkillInfo),
    ROWC(kWndRegetSkill, "m_pRegetSkillFrm", nullptr, 7226, 48, 140, 200, 340, 0x20104582, 0,
         u"___ CGWRegetSkill() failure...", CGWRegetSkill),
    ROWC(kWndInventory, "m_pInventoryFrm", u"inventoryframe", 7201, 392, 126, 408, 400, 0x20105582, 5,
         u"___ m_pInventoryFrm() failure...", CGWInventoryFrame),
    ROWC(kWndStatusBox, "m_pStatusInfoTypeBox", u"Box", 0, 42, 0, 150, 128, 0x104182, 5,
         u"___ m_pStatusInfoTypeBox() failure...", CGWStatusInfo_TypeBox),
    ROWC(kWndStatusBar, "m_pStatusInfoTypeBar", u"Bar", 0, 42, 0, 396, 34, 0x2, 5,
         u"___ m_pStatusInfoTypeBar() failure...", CGWStatusInfo_TypeBar),
    ROWC(kWndScut, "m_pScutFrm", u"scut", 7204, 0, 554, 312, 46, 0x22, 5, u"___ m_pScutFrm() failure...",
         CGWScutFrame),
    ROWC(kWndBtlScut, "m_pBtlScutFrm", u"btlscut", 7227, 0, 430, 460, 170, 0x800002, 0,
         u"___ m_pBtlScutFrm() failure...", CGWBtlScutFrame),
    ROWC(kWndTarget, "m_pTargetFrm", u"target", 7205, 470, 3, 164, 56, 0x1041A2, 5,
         u"___ m_pTargetFrm() failure...", CGWTargetFrame),
    ROWC(kWndTech, "m_pTechFrm", u"tech", 7221, 143, 294, 370, 344, 0x20105582, 5,
         u"___ m_pTechFrm() failure...", CGWTechFrame),
    ROWC(kWndEmotePalette, "m_pEmotePalFrm", u"emote", 7206, 636, 193, 164, 256, 0x20105582, 5,
         u"___ m_pEmotePalFrm() failure...", CGWEmotePaletteFrame),
    ROWC(kWndMiniMap, "m_pMiniMap", u"minimap", 7209, 640, 0, 160, 176, 0x40104DA2, 5,
         u"___ m_pMiniMap() failure...", CGWMiniMap),
    ROWC(kWndParty, "m_pPartyWnd", nullptr, 7208, 42, 124, 234, 108, 0x20105582, 5,
         u"___ m_pPartyWnd() failure...", CGWPartyFrame),
    ROWC(kWndReturnHome, "m_pReturnHomeFrm", nullptr, 0, 250, 96, 300, 142, 0x104102, 0,
         u"___ m_pReturnHomeFrm() failure...", CGWReturnHomeFrame),
    ROWC(kWndSysMenu, "m_pSysMenu", nullptr, 7210, 0, 0, 44, 364, 0x8000022, 5, u"___ m_pSysMenu() failure...",
         CGWSystemMenu),
    ROWC(kWndShop, "m_pShopFrm", nullptr, 6830, 64, 64, 432, 342, 0x104582, 1, u"___ CGWShopFrame() failure...",
         CGWShopFrame),
    ROWC(kWndBank, "m_pBankFrm", nullptr, 7212, 16, 16, 236, 380, 0x104582, 1,
         u"___ CGWBankFrame() failure...", CGWBankFrame),
    ROWC(kWndCarry, "m_pCarryFrm", nullptr, 7214, 440, 3, 200, 96, 0x104182, 0,
         u"___ m_pCarryFrm() failure...", CGWCarryFrame),
    ROWC(kWndFollow, "m_pFollowFrm", nullptr, 7215, 440, 3, 100, 62, 0x104182, 0,
         u"___ m_pFollowFrm() failure...", CGWFollowFrame),
    ROWC(kWndStatus, "m_pStatusWnd", nullptr, 7216, 143, 126, 292, 440, 0x20105582, 5,
         u"___ m_pStatusWnd() failurel...", CGWStatusWnd),
    ROWC(kWndTrade, "m_pTradeFrm", nullptr, 7217, 108, 123, 256, 300, 0x20104582, 0,
         u"___ m_pTradeFrm() failurel...", CGWTradeFrame),
    ROWC(kWndSelect, "m_pSelectFrm", nullptr, 0, 440, 3, 100, 52, 0x104102, 0, u"___ m_pSelectFrm() failure...",
         CGWSelectFrame),
    ROWC(kWndLotItem, "m_pLotItemFrm", nullptr, 7229, 0, 0, 236, 368, 0x20105582, 0,
         u"___ m_pLotItemFrm() failure...", CGWLotItemFrame),
    ROWC(kWndMacro, "m_pMacroFrm", nullptr, 7218, 636, 193, 164, 306, 0x20107582, 7,
         u"___ m_pMacroFrm() failure...", CGWMacroFrame),
    ROWC(kWndMacroEdit, "m_pMacroEditFrm", nullptr, 7230, 249, 188, 352, 212, 0x20104582, 0,
         u"___ m_pMacroEditFrm() failure...", CGWMacroEditFrame),
    ROWC(kWndOption, "m_pOptFrm", nullptr, 7219, 143, 152, 514, 296, 0x20107582, 7,
           u"___ m_pOptFrm() failure...", CGWOptionFrame),
    ROWC(kWndCooking, "m_pCookingFrm", u"料理", 0, 0, 364, 420, 236, 0x20105582, 5,
         u"___ m_pCookingFrm() failure...", CGWCookingFrame),
    {kWndVimmick, "m_pVimmickFrm", u"ゔぃみっく", 0, 672, 256, 112, 128, 0x2, 1, u"___ m_pVimmickFrm() failure...",
     NewVimmickFrame, nullptr},
    ROWC(kWndFriend, "m_pFriendFrm", nullptr, 7224, 283, 87, 234, 339, 0x20105582, 5,
         u"___ m_pFriendFrm() failure...", CGWFriendFrame),
    ROWC(kWndPenInfo, "m_pPenInfoFrm", u"Penクエスト", 0, 200, 20, 300, 320, 0x104102, 0,
         u"___ m_pPenInfoFrm() failure...", CGWPenInfo),
    ROWC(kWndPartyRanks, "m_pPartyRanks", nullptr, 7231, 50, 20, 518, 188, 0x20105582, 0,
         u"___ m_pPartyRanks() failure...", CGWPartyRanks),
    ROWC(kWndChatRoom, "m_pChatRoomFrm", nullptr, 7232, 0, 0, 300, 200, 0x20104582, 0,
         u"m_pChatRoomFrm() failure...", CGWChatRoomFrame),
    ROWC(kWndCharaInfo, "m_pCharaInfoFrm", nullptr, 7233, 70, 200, 408, 288, 0x28104582, 0, nullptr,
         CGWCharaInfo),
    ROWC(kWndLogout, "m_pLogoutFrm", nullptr, 7234, 300, 238, 200, 124, 0x20104582, 0, nullptr, CGWLogout),
    ROWC(kWndRefine, "m_pRefineFrm", u"効果合成", 0, 100, 100, 426, 310, 0x104582, 0, nullptr, CGWRefine),
    ROWC(kWndElmRefine, "m_pElmRefineFrm", u"輝素合成", 0, 0, 0, 268, 360, 0x104582, 0, nullptr, CGWElementalRefine),
    ROWC(kWndGuildCard, "m_pGuildCardInfoFrm", u"サークル会員証", 0, 0, 0, 300, 148, 0x20107582, 0,
         u"___ m_pGuildCardInfoFrm() failure...", CGWGuildCardInfoFrame),
    ROWC(kWndGuildMenu, "m_pGuildMenuFrm", u"サークルウィンドウ", 0, 43, 265, 160, 160, 0x20105582, 0,
         u"___ m_pGuildMenuFrm() failure...", CGWGuildMenuFrame),
    ROWC(kWndGuild, "m_pGuildFrm", u"サークル", 0, 204, 185, 392, 200, 0x20107582, 0,
         u"___ m_pGuildFrm() failure...", CGWGuildFrame),
    {kWndGrowthInfo, "m_pGrowthItemInfoFrm", u"グロウアイテム", 0, 0, 389, 248, 180, 0x20106582, 0,
     u"___ m_pGrowthItemInfoFrm() failure...", NewWindow<CGWGrowthItemInfoFrame>, CreateGrowthItemInfo},
    ROWC(kWndGrowthCreator, "m_pGrowthCreatorFrm", u"グロウクリエイタ", 0, 64, 64, 224, 480, 0x104582, 0,
         nullptr, CGWGrowthCreatorMainFrame),
    ROWC(kWndGrowthTransfer, "m_pGrowthTransferFrame", u"グロウ譲渡ウィンドウ", 0, 108, 123, 296, 336,
         0x20106582, 0, u"___ m_pGrowthTransferFrame() failurel...", CGWGrowthTransferFrame),
    ROWC(kWndTitleNameEdit, "m_pCharaTitleUserNameEditFrm", u"ユーザー称号入力", 0, 0, 0, 200, 130, 0x104182,
         0, u"___ m_pCharaTitleUserNameEditFrm() failure...", CGWCharaTitleUserNameEditFrame),
    ROWC(kWndRepair, "m_pRepairFrm", u"修理", 0, 0, 0, 216, 290, 0x104582, 0, nullptr, CGWRepair),
    ROWC(kWndBtlEnemyList, "m_pBtlEnemyListFrame", u"敵リスト", 0, 680, 64, 120, 168, 0x106182, 1,
         u"___ m_pBtlEnemyListFrame() failure...", CGWBtlEnemyListFrame),
    ROWC(kWndChatFilter, "m_pChatFilterFrm", u"チャットフィルタ", 0, 0, 0, 400, 400, 0x105582, 0,
         u"___ m_pChatFilterFrm() failure...", CGWChatFilterFrame),
};
#undef ROWC

// The count is written by hand in the header, where the rows cannot be seen. A row added or taken
// out without changing kPlayWindowCount stops the build here, which keeps the search loop and the
// count given to callers within the table.
static_assert(sizeof kRows / sizeof kRows[0] == kPlayWindowCount);

}  // namespace

// pCount may be null for a caller that wants only the first row. The rows lie one after another,
// so the valid indices run from 0 to the count less one.
const t_PlayWindowRow* PlayWindowRows(size_t* pCount) {
  if (pCount != nullptr) *pCount = kPlayWindowCount;
  return kRows;
}

// A plain search from the front, which is enough for 46 rows. The first match wins, so a second
// row with the same id would never be found; the ids in the table are all different. For example,
// kWndStatusBox (4) gives index 4 by chance, but kWndStatusBar (5) follows at 5 and kWndTarget (8)
// also at 8, whereas kWndShop (15) and kWndBank (16) are followed by kWndCarry (18) at 17.
int PlayWindowIndex(uint32_t dwId) {
  for (size_t i = 0; i < kPlayWindowCount; ++i)
    if (kRows[i].m_dwId == dwId) return static_cast<int>(i);
  // Not every id of EPlayWindowId has a row: kWndSkillDeck, kWndChat1 and the message boxes such
  // as kWndQuitBox end here, so -1 is an ordinary answer and callers must test for it.
  return -1;
}

// Null for the same ids for which PlayWindowIndex gives -1. Otherwise the pointer leads into the
// table itself, not to a copy.
const t_PlayWindowRow* FindPlayWindowRow(uint32_t dwId) {
  const int index = PlayWindowIndex(dwId);
  return index >= 0 ? &kRows[index] : nullptr;
}
