// The circle code's own system lines (chat type 14, colour id 4).
#pragma once

#include <string>

namespace guildtext {

inline constexpr const char16_t* kWait = u"少し時間をおいて実行してください";
inline constexpr const char16_t* kWearCard = u"サークル会員証を装備してください。";
inline constexpr const char16_t* kOddCard = u"おかしなギルド会員証を装備しています。";
inline constexpr const char16_t* kNoName = u"サークル名が設定されていません";
inline constexpr const char16_t* kNotMember = u"このサークルの会員ではありません。";
inline constexpr const char16_t* kDisbandLeaderOnly = u"リーダー以外は解散できません。";
inline constexpr const char16_t* kDisbandOthers = u"自分以外の会員がいるため解散できません。";
inline constexpr const char16_t* kCardNoRight = u"権限がないので会員証を発行できません。";
inline constexpr const char16_t* kBagFull = u"持ち物がいっぱいです";
inline constexpr const char16_t* kKickNoRight = u"リーダーとサブリーダー以外は除名できません。";
inline constexpr const char16_t* kLeaderOnly = u"リーダー以外は交代できません。";
inline constexpr const char16_t* kLeaderNotSub = u"対象がサブリーダーではないので交代できません。";
inline constexpr const char16_t* kRightsLeaderOnly = u"リーダー以外は権限を切替できません。";
inline constexpr const char16_t* kCreated = u"サークル: %s を設立しました！";
inline constexpr const char16_t* kNameRefused = u"その名前は使用できません。";
inline constexpr const char16_t* kCreateFailed = u"サークルを設立できませんでした。";
inline constexpr const char16_t* kDisbanded = u"サークル: %s を解散しました。";
inline constexpr const char16_t* kDisbandFailed = u"サークル: %s を解散できませんでした。";
inline constexpr const char16_t* kCardsIssued = u"サークル: %s の会員証を発行しました。";
inline constexpr const char16_t* kCardInShop = u"買い物中は会員証を発行できません。";
inline constexpr const char16_t* kGuildDissolved = u"このサークルは解散しています。";
inline constexpr const char16_t* kCardFailed = u"会員証を発行できませんでした。";
inline constexpr const char16_t* kKickDissolved = u"このサークルは解散されました。";
inline constexpr const char16_t* kKickNoRightRes = u"権限がないので除名できません。";
inline constexpr const char16_t* kKickFailed = u"除名できませんでした。";

}  // namespace guildtext

// A system line of the circle code; the text is not a format.
void PutGuildMsg(const char16_t* pszText);
// A line with the name put into the text's "%s".
void PutGuildMsgName(const char16_t* pszFormat, const std::u16string& name);
// Puts the line and answers false (a refused action).
inline bool Refuse(const char16_t* pszText) {
  PutGuildMsg(pszText);
  return false;
}
