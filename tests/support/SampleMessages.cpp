#include "SampleMessages.h"

#include "GameDataFiles.h"
#include "LoginDataFiles.h"
#include "PlayOverlayFiles.h"
#include "SampleArt.h"
#include "SampleChatTexts.h"
#include "SampleGrowthFiles.h"
#include "SampleSkillTexts.h"
#include "SampleTradeTexts.h"
#include "StatusWindowTexts.h"
#include "SystemWindowTexts.h"
#include "TitleDataFiles.h"

namespace zorvtest {

namespace {

// The captions of the item, technique, emote, friend, party and character
// information windows, the friend window's tabs and buttons, and the notice
// of a new friend.
std::vector<Sms2Message> PlayWindowMessages() {
  return {
      {7201, u"アイテム"}, {7206, u"エモーション"}, {7221, u"テクニック"}, {7224, u"フレンド"},
      {7208, u"パーティ"}, {7233, u"キャラクター情報"},
      {9205, u"アイテム情報"}, {2519, u"ささやく"}, {2520, u"追加する"}, {2521, u"削除する"},
      {2522, u"フレンド"}, {2523, u"拒否リスト"}, {2508, u"%sをフレンドに登録しました。"},
  };
}

}  // namespace

std::vector<Sms2Message> SampleMessages() {
  std::vector<Sms2Message> messages = DefaultMessages();
  for (const std::vector<Sms2Message>& part :
       {PlayOverlayMessages(), TitleMessages(), LoginMessages(), SystemWindowMessages(), StatusWindowMessages(),
        SkillWindowMessages(), GrowthWindowMessages(), ChatLineMessages(), PlayWindowMessages(),
        TradeWindowMessages()})
    messages.insert(messages.end(), part.begin(), part.end());
  AddSampleTexts(messages);
  return messages;
}

}  // namespace zorvtest
