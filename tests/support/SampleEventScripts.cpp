/*
 * Builds the listings of two scripts as strings and assembles them into .ysb files. The library
 * script exports the visits counter; the talk script raises it, greets, offers two choices and
 * answers by the one picked, calling native functions by name.
 */
#include "SampleEventScripts.h"

#include "Event/CEventExFuncCl.h"
#include "ScratchFolder.h"
#include "YsbAssembler.h"

#include <Bas_GNStr.h>

#include <vector>

namespace zorvtest {
namespace {

// A text line of the listing in the script's code page.
std::string Text(const char* pszName, const std::u16string& text) {
  return std::string(".text ") + pszName + " \"" + qvk::NToString(text) + "\"\n";
}

// Says a text of the listing as the event's character: handle in g:me.
std::string Say(const char* pszText) {
  return std::string("push g:me\npush &") + pszText + "\ncallnative efActor_TalkSay\ndrop 8\npop 0\n";
}

// The talk compares nValue with what efSelect_Result gives, so each choice needs its own.
std::string Choice(const char* pszText, int nValue) {
  return std::string("push &") + pszText + "\npush " + std::to_string(nValue) +
         "\ncallnative efSelect_Regist\ndrop 8\npop 0\n";
}

}  // namespace

std::vector<std::string> EventNativeNames() {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < CEventExFuncCl::kNativeCount; ++i) names.push_back(CEventExFuncCl::NativeTable()[i].pszName);
  return names;
}

void WriteSampleEventScripts(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/Script/ExScript/common.ysb", AssembleYsb(".data visits 0\n.export visits\nend"));
  // The actor handle must be in g:me before the first Say pushes it. A result of 2 jumps to
  // go_south; another, such as 1, falls through to the north answer, whose own end keeps it from
  // running on into the south one.
  const std::string talk =
      Text("hello", u"広場へようこそ。どちらへ行きますか？") + Text("north", u"北の門") + Text("south", u"南の市場") +
      Text("to_north", u"北の門はこの道をまっすぐです。") + Text("to_south", u"市場は朝がにぎやかです。") +
      ".data me 0\n"
      "callnative efGetActorUID\nstore g:me\npop 0\ninc x:visits\npop 0\n" + Say("hello") +
      Choice("north", 1) + Choice("south", 2) +
      "callnative efSelect_Disp\npop 0\n"
      "callnative efSelect_Result\npush 2\neq\njnz @go_south\n" + Say("to_north") + "end\n"
      "go_south: " + Say("to_south") + "end\n";
  folder.Write(root + "/Script/Event/spot_talk.ysb", AssembleYsb(talk, EventNativeNames()));
}

}  // namespace zorvtest
