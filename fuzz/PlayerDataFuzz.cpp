// Fuzz target: the decoders of the player's record runs (items, equipment,
// techniques, shortcuts, skill deck, buffs, macros, recipes, the title list
// and the rates) as a message handler calls them, each from its head record
// with the caller reading on; and the item and title definition answers.
// The first byte chooses: 0 a record run, 1 an item definition answer, 2 a
// title definition answer; the rest is the run or the message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CActionBuffListCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CChunkRun.h"
#include "CCookingListCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CItemSrcParamCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "GetItemListFromChunkCl.h"
#include "Sys_CNInfinityLoopException.h"
#include "t_ChunkDataHead.h"

namespace {

struct Lists {
  CItemListCl items;
  CItemDataCl worn;
  CDispEquipCl equip;
  CTechListCl techs;
  CScutDataCl shortcuts;
  CScutDataCl deck;
  CActionBuffListCl buffs;
  CMacroDataCl macros;
  CCookingListCl recipes;
  CCharaTitleStateCl titles;
  CMyCharaManagerSetCl set;
};

// Every record of the run, each head handed to its decoder.
void WalkRun(const std::vector<uint8_t>& bytes) {
  Lists l;
  CChunkRun run(bytes.data(), bytes.size(), 0, "PlayerDataFuzz", __LINE__);
  while (const uint8_t* r = run.Next()) {
    const size_t size = t_ChunkDataHead::GetSize(r);
    bool ok = true;
    switch (t_ChunkDataHead::GetId(r)) {
      case 54:
        ok = GetItemListFromChunkCl(run, r, &l.items, &l.worn, true);
        break;
      case 67:
        ok = CDispEquipCl::Decode(run, r, l.equip, nullptr, true);
        break;
      case 70:
        ok = CScutDataCl::Decode(run, r, l.shortcuts, true);
        break;
      case 73:
        ok = CScutDataCl::DecodeDeck(run, r, l.deck, true);
        break;
      case 92:
        ok = l.techs.Count() == 0 ? CTechListCl::Decode(run, r, l.techs, true)
                                  : CTechListCl::UpdateTech(run, r, l.techs.GetAt(0)->m_dwId, &l.techs, true);
        break;
      case 97:
        ok = CActionBuffListCl::Decode(run, r, l.buffs, true);
        break;
      case 173:
        ok = CCookingListCl::Decode(run, r, l.recipes, true);
        break;
      case 182:
        ok = CMacroDataCl::Decode(run, r, l.macros, true);
        break;
      case 196:
        l.set.SetRates(r, size);
        break;
      case 226:
        l.titles.SetFromChunk(r, size);
        break;
      default:
        break;
    }
    if (!ok) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  try {
    switch (data[0]) {
      case 0:
        WalkRun(bytes);
        break;
      case 1:
        CItemSrcParamCl().Decode(bytes.data(), bytes.size());
        break;
      case 2:
        CCharaTitleDataCl().Decode(bytes.data(), bytes.size());
        break;
      default:
        break;
    }
  } catch (const CNInfinityLoopException&) {
  }
  return 0;
}
