/*
 * Runs the four painters of the sample pictures on the same folder and root, and merges the
 * sample's texts into a message list that may already hold some of them.
 */
#include "SampleArt.h"

#include "SampleCharaArt.h"
#include "SampleFieldArt.h"
#include "SampleSkinArt.h"
#include "SampleTitleArt.h"

#include <algorithm>

namespace zorvtest {

void WriteSampleArt(const ScratchFolder& folder, const std::string& root) {
  WriteTitleArt(folder, root);
  WriteSkinArt(folder, root);
  WriteFieldArt(folder, root);
  WriteCharaArt(folder, root);
}

void AddSampleTexts(std::vector<Sms2Message>& messages) {
  const std::vector<Sms2Message> texts = {
      {1300, u"戦士"},     {1301, u"魔術師"},   {1302, u"僧侶"},     {1303, u"盗賊"},       {1304, u"狩人"},
      {1305, u"商人"},     {1306, u"吟遊詩人"}, {1953, u"職業"},     {1954, u"レベル"},     {1955, u"経験値"},
      {1956, u"所持金"},   {1957, u"プレイ"},   {1958, u"体力"},     {1959, u"気力"},       {1960, u"攻撃"},
      {1961, u"防御"},     {1963, u"素早さ"},   {1964, u"器用さ"},   {1965, u"魔力"},       {1966, u"精神"},
      {1967, u"技量"},     {1968, u"集中"}};
  for (const Sms2Message& text : texts) {
    // Looks through the list for every text, those just appended included, so a number is not
    // added a second time.
    const auto same = std::find_if(messages.begin(), messages.end(),
                                   [&](const Sms2Message& m) { return m.number == text.number; });
    // A known number is replaced where it stands and keeps its place in the list; a new one goes
    // to the end.
    if (same != messages.end())
      *same = text;
    else
      messages.push_back(text);
  }
}

}  // namespace zorvtest
