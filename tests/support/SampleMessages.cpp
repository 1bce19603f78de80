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
// information windows, the friend window's tabs and buttons, the notice of
// a new friend, and the party window's buttons, options and invitation.
std::vector<Sms2Message> PlayWindowMessages() {
  return {
      {7201, u"アイテム"}, {7206, u"エモーション"}, {7221, u"テクニック"}, {7224, u"フレンド"},
      {7208, u"パーティ"}, {7233, u"キャラクター情報"},
      {9205, u"アイテム情報"}, {2519, u"ささやく"}, {2520, u"追加する"}, {2521, u"削除する"},
      {2522, u"フレンド"}, {2523, u"拒否リスト"}, {2508, u"%sをフレンドに登録しました。"},
      {2221, u"誘う"}, {2222, u"抜ける"}, {2234, u"順位"}, {2223, u"設定"},
      {2215, u"各自"}, {2216, u"追従"}, {2217, u"各自"}, {2218, u"均等"}, {2219, u"各自"}, {2220, u"順番"},
      {2227, u"移動"}, {2228, u"経験値"}, {2229, u"アイテム"}, {2230, u"名前変更"},
      {2225, u"招待"}, {2210, u"%sさんからパーティに誘われました"}, {2211, u"参加"}, {2212, u"断る"},
  };
}

}  // namespace

std::vector<Sms2Message> SampleMessages() {
  std::vector<Sms2Message> messages = DefaultMessages();
  for (const std::vector<Sms2Message>& part :
       {PlayOverlayMessages(), TitleMessages(), LoginMessages(), SystemWindowMessages(), StatusWindowMessages(),
        SkillWindowMessages(), GrowthWindowMessages(), ChatLineMessages(), ChatCommandMessages(), PlayWindowMessages(),
        TradeWindowMessages()})
    messages.insert(messages.end(), part.begin(), part.end());
  AddSampleTexts(messages);
  return messages;
}

}  // namespace zorvtest
