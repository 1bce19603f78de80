#include "SampleSkillTexts.h"

namespace zorvtest {

std::vector<Sms2Message> SkillWindowMessages() {
  return {
      {5000, u"スキルデッキを編集できます。"},
      {5001, u"スキルデッキの編集を終えました。"},
      {5300, u"いまはスキルデッキを編集できません。"},
      {5305, u"%s (TP %d)"},
      {8100, u"マクロ%d"},
      {9105, u"%s (TP %d)"},
      // The skill information and re-learn windows' captions; the technique
      // window's menu and tabs.
      {7225, u"スキル情報"},
      {7226, u"スキル再習得"},
      {9400, u"スキル情報"},
      {9401, u"デッキに登録"},
      {9402, u"忘れる"},
      {9403, u"全て"},
      {9404, u"コスト1"},
      {9405, u"コスト2"},
      {9406, u"コスト3"},
  };
}

}  // namespace zorvtest
