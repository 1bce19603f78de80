#include "SampleTradeTexts.h"

namespace zorvtest {

std::vector<Sms2Message> TradeWindowMessages() {
  return {
      // The bank window: labels, buttons and its refusals.
      {6801, u"預金"},
      {6802, u"所持金"},
      {6803, u"G"},
      {6804, u"預かり品"},
      {6805, u"預かり品 %d/%d"},
      {6806, u"預ける"},
      {6807, u"引き出す"},
      {6808, u"閉じる"},
      {6809, u"これ以上預けられません。"},
      {6810, u"これ以上引き出せません。"},
      {6811, u"%s はもう持てません。"},
      {6812, u"%s は預けられません。"},
      // The shop window: its tabs, pages and basket.
      {6830, u"ショップ"},
      {6831, u"購入"},
      {6832, u"売却"},
      {6833, u"品物"},
      {6834, u"持ち物"},
      {6835, u"買う"},
      {6836, u"売る"},
      {6837, u"買い物かご"},
      {6838, u"売り物かご"},
      {6839, u"G"},
      {6840, u"合計"},
      {6841, u"所持金"},
      {6842, u"実行"},
      {6843, u"閉じる"},
      {6844, u"確認"},
      {6845, u"所持金が上限を超えます。売りますか？"},
      // The bank's and the trade's window captions.
      {7212, u"銀行"},
      {7217, u"トレード"},
      // The player menu's commands offered on the passer-by and the pedlar.
      {7304, u"ささやく"},
      {7305, u"パーティに誘う"},
      {7306, u"トレード"},
      {7310, u"フレンド申請"},
      {7311, u"拒否リストに登録"},
      {7312, u"キャラクター情報"},
      {7313, u"キャンセル"},
      {7314, u"称号を贈る"},
      // The user title's name entry and its refusals.
      {7500, u"この名前は使えません。"},
      {7502, u"名前が短すぎます。"},
      {7503, u"使えない文字が含まれています。"},
      {7504, u"空白は使えません。"},
      {7506, u"名前が長すぎます。"},
      {7523, u"%sに贈る称号の名前"},
      {7524, u"半角3〜12文字、全角2〜12文字"},
      {7525, u"決定"},
      {7526, u"中止"},
  };
}

}  // namespace zorvtest
