// The game-server messages that go whole to an owner outside the network
// side, one value per owner operation. The play hooks' implementation
// switches over every value without a default, so a value nobody wires does
// not compile. Each value's name is the owner's operation, as log lines and
// tests show it.
#pragma once

#include <cstdint>

// The single source for the enum below and for the switch in NetOwnerMsgName. A user passes a
// macro of two arguments as X, and the list calls it once per row: PartyCreateRes becomes an enum
// value in one place and a case returning its text in the other. Adding a row therefore extends
// both at once, and the value and its name cannot drift apart. The first argument must be unique,
// because it becomes an enumerator and a case label. Each row but the last needs its closing
// backslash, and a line comment between rows would swallow the rest of the list.
#define ZORV_NET_OWNER_MSGS(X)                                                  \
  X(PartyCreateRes, "CPartyManagerCl::RecvCreateRes")                           \
  X(PartyDisbandRes, "CPartyManagerCl::RecvDisbandRes")                         \
  X(PartyInviteRes, "CPartyManagerCl::RecvInviteRes")                           \
  X(PartyInvited, "CPartyManagerCl::RecvInvited")                               \
  X(PartyInviteAsk, "CPartyManagerCl::RecvInviteAsk")                           \
  X(PartySetRes, "CPartyManagerCl::RecvSetRes")                                 \
  X(PartyNameRes, "CPartyManagerCl::RecvNameRes")                               \
  X(PartyLeaveRes, "CPartyManagerCl::RecvLeaveRes")                             \
  X(PartyRankRes, "CPartyManagerCl::RecvRankRes")                               \
  X(PartyData, "CPartyManagerCl::RecvPartyData")                                \
  X(PartyItemBoxAdd, "CPenItemBox::Add")                                        \
  X(PartyLotStart, "CPartyManagerCl::RecvLotStart")                             \
  X(PartyLotEntry, "CPartyManagerCl::RecvLotEntry")                             \
  X(PartyLotResult, "CPartyManagerCl::RecvLotResult")                           \
  X(PartyLotEnd, "CPartyManagerCl::RecvLotEnd")                                 \
  X(GuildCreateRes, "CGuildManagerCl::RecvCreateRes")                           \
  X(GuildDisbandRes, "CGuildManagerCl::RecvDisbandRes")                         \
  X(GuildDisbanded, "CGuildManagerCl::RecvDisbanded")                           \
  X(GuildMessage, "CGuildManagerCl::RecvMessage")                               \
  X(GuildCardRes, "CGuildManagerCl::RecvCardRes")                               \
  X(GuildKickRes, "CGuildManagerCl::RecvKickRes")                               \
  X(GuildLeaderRes, "CGuildManagerCl::RecvLeaderRes")                           \
  X(GuildRightsRes, "CGuildManagerCl::RecvRightsRes")                           \
  X(LookRes, "CCharaLookCache::OnLookRes")                                      \
  X(SearchRes, "CSearchManagerCl::RecvSearchRes")                               \
  X(OpenActorMenu, "CGWUIManager::OpenActorMenu")                               \
  X(SelectOpen, "CGWSelectFrame::Open")                                         \
  X(SelectHide, "CGWUIManager::ShowSelectFrm hide")                             \
  X(ReturnHomeShow, "CGWUIManager::ShowReturnHome")                             \
  X(ReturnHomeHide, "CGWUIManager::ShowReturnHome hide")                        \
  X(ReturnHomeEnable, "CGWUIManager::EnableReturnHome")                         \
  X(ReturnHomeDisable, "CGWUIManager::EnableReturnHome off")                    \
  X(QuestInfo, "CGWPenInfo::RecvQuestInfo")                                     \
  X(QuestResetPage, "CGWPenInfo::ResetPage")                                    \
  X(CharaInfoRefresh, "CGWCharaInfo::Refresh")                                  \
  X(StatusName, "CGWUIManager::UpdateStatusName")                               \
  X(StatusFlag, "CGWUIManager::UpdateStatusFlag")                               \
  X(StatusSignboard, "CGWUIManager::UpdateOwnCharaWindows status")              \
  X(EnemyListShow, "CGWUIManager::ShowBtlEnemyList")                            \
  X(EnemyListHide, "CGWUIManager::ShowBtlEnemyList hide")                       \
  X(TechPageValue, "CBtlActorCl::SetTechPageValue")                             \
  X(ItemPageValue, "CBtlActorCl::SetItemPageValue")                             \
  X(ItemSlotInfo, "CGWItemInfoFrame::RecvSlotInfo")                             \
  X(OwnItemWindows, "CGWUIManager::UpdateOwnCharaWindows 70")                   \
  X(RepairStart, "CGWRepair::Start")                                            \
  X(ElmRefineStart, "CGWElementalRefine::Start")                                \
  X(ElmRefineResult, "CGWElementalRefine::RecvResult")                          \
  X(RefineStart, "CGWRefine::Start")                                            \
  X(RefineResult, "CGWRefine::RecvResult")                                      \
  X(RefineCheckRes, "CGWRefine::RecvCheckRes")                                  \
  X(ShopSetup, "CGWShopFrame::Setup")                                           \
  X(ShopClose, "CGWShopFrame::Close")                                           \
  X(BankSetup, "CGWBankFrame::Setup")                                           \
  X(BankClose, "CGWBankFrame::Close")                                           \
  X(TradeOpen, "CGWUIManager::OpenTrade")                                       \
  X(TradeClose, "CGWUIManager::CloseTrade")                                     \
  X(TradeContents, "CGWTradeFrame::RecvClose")                                  \
  X(CreatorSetup, "CGWGrowthCreatorMainFrame::Setup")                           \
  X(CreatorClose, "CGWGrowthCreatorMainFrame::Close")                           \
  X(CreatorResult, "CGWGrowthCreatorMainFrame::RecvResult")                     \
  X(CreatorRefused, "CGWGrowthCreatorMainFrame::RecvRefused")                   \
  X(CreatorState, "CGWGrowthCreatorMainFrame::RecvState")                       \
  X(GrowthItemInfo, "CGWGrowthItemInfoFrame::RecvInfo")                         \
  X(GrowthTransferOpen, "CGWUIManager::OpenGrowthTransfer")                     \
  X(GrowthTransferClose, "CGWUIManager::CloseGrowthTransfer")                   \
  X(GrowthTransferOffer, "CGWGrowthTransferFrame::RecvClose")                   \
  X(TechFrameShow, "CGWUIManager::GetTechFrm show")                             \
  X(SkillDeckSlots, "CGWSkillDeck::SetSlotCount")                               \
  X(SkillDescription, "CGWSkillInfo::SetDescription")                           \
  X(RelearnRefresh, "CGWRegetSkill::Refresh")                                   \
  X(RelearnAddTech, "CGWRegetSkill::AddTech")

// The helper macro keeps the first argument of each row and drops the text. The values count up
// from 0 in list order, so PartyCreateRes is 0 and PartyDisbandRes is 1; a row put in the middle
// shifts the number of every row after it, while one added at the end leaves the others alone. The
// 8-bit type has room for 256 rows, and a longer list does not compile. Showing and hiding the
// same window are separate values, as with SelectOpen and SelectHide, so the value alone tells the
// receiver which of the two is meant.
enum class ENetOwnerMsg : uint8_t {
#define ZORV_NET_OWNER_VALUE(value, name) value,
  ZORV_NET_OWNER_MSGS(ZORV_NET_OWNER_VALUE)
#undef ZORV_NET_OWNER_VALUE
};

// The owner operation's name.
const char* NetOwnerMsgName(ENetOwnerMsg eMsg);
