// Fuzz target: the game server's answers and questions to the own player's
// requests (carry 229, 230, 232, 233; titles 434, 435, 437, 439, 441; the UI
// command answer 103 with its records, and the macro-run answer 93), each handed to its
// handler while a request of the kind waits, and every message's bytes as a
// typed chat line through the token expansion. The input is a run of
// messages, each behind a 2-byte little-endian length.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CActorCl.h"
#include "CCarryRequestCl.h"
#include "CCharaTitleReqCl.h"
#include "CUIRequestCl.h"
#include "ChatTokens.h"
#include "support/FuzzFiles.h"
#include "support/NetContextWorld.h"

namespace {

// The title answers change the actor they name, so this target's actors are
// real (the common stand-ins are never dereferenced): one made for each id
// the input names, every other one with a title state, all gone after the input.
class RealActorHooks : public fuzzsupport::AllKnownHooks {
 public:
  CActorCl* FindActor(uint64_t qwId) override {
    if (qwId >= 0x1000) return nullptr;
    std::unique_ptr<CActorCl>& actor = m_Actors[qwId];
    if (actor == nullptr) {
      actor = std::make_unique<CActorCl>();
      if (qwId % 2 == 0) actor->CreateTitleData();
    }
    return actor.get();
  }

  std::map<uint64_t, std::unique_ptr<CActorCl>> m_Actors;
};

void Dispatch(CCarryRequestCl& carry, CCharaTitleReqCl& titles, CUIRequestCl& ui, const std::vector<uint8_t>& m) {
  if (m.size() < 3) return;
  const uint8_t* p = m.data();
  const size_t n = m.size();
  switch (p[1] | p[2] << 8) {
    case 229: carry.SendRequest(0x200); carry.OnRequestAnswer(p, n); break;
    case 230: carry.OnAsk(p, n); carry.SendAnswer(1); break;
    case 232: carry.OnResult(p, n); break;
    case 233: carry.OnLink(p, n); break;
    case 434: titles.SendUserTitle(0x200, u"title"); titles.OnNameEditAnswer(p, n); break;
    case 435: titles.OnGiftAsk(p, n); titles.CheckGiftTimeout(); break;
    case 437: titles.OnGiftResult(p, n); break;
    case 439: titles.OnSelectAnswer(p, n); break;
    case 441: titles.OnClearAnswer(p, n); break;
    case 103: ui.SendTechClear(1); ui.OnCommandAnswer(p, n); break;
    case 93: ui.SendMacroRun(1); ui.OnMacroRunAnswer(p, n); break;
    default: break;
  }
  std::u16string line;
  for (size_t i = 0; i + 1 < n; i += 2) line += static_cast<char16_t>(p[i] | p[i + 1] << 8);
  ExpandChatTokens(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NetContextWorld& world = fuzzsupport::World();
  static RealActorHooks hooks;
  world.net->m_pPlayHooks = &hooks;
  {
    CCarryRequestCl carry;
    CCharaTitleReqCl titles;
    CUIRequestCl ui;
    for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size))
      Dispatch(carry, titles, ui, message);
  }
  hooks.m_Actors.clear();
  hooks.items.DeleteAll();
  hooks.worn.Clear();
  world.EndInput();
  return 0;
}
