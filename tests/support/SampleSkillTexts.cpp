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
  };
}

}  // namespace zorvtest
