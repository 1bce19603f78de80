// A walking character for the benchmarks: a 32 x 64 body for each of the
// eight directions, standing and walking (four frames bobbing by a pixel),
// with a 32 x 32 head layer on top, from palette images of one bank and a
// CLT2 palette file. Images are powers of two on each side, as the device's
// textures must be.
#pragma once

#include <cstdint>
#include <string>

class CCharaResManager;
class ScratchFolder;

namespace zorvtest {

// The set's folder below the data root: that of the first character set of
// the sample data's resource-set table (hero.atd, hero.cpd).
inline constexpr const char* kWalkerFolder = "chr/hero/";
// Motion ids of the set: standing, walking and running (the walk drawn).
inline constexpr int kWalkerWait = 1, kWalkerWalk = 2, kWalkerRun = 3;

// Writes the set's tables, animations, bank and palette below <root>/chr/hero/.
void WriteWalkerChara(const ScratchFolder& folder, const std::string& root);
// The client's part-id table (resource/cid1.idt) naming the set's parts:
// BODY (1) and HEAD (10), the body and head a character's look starts with.
void WriteWalkerPartIds(const ScratchFolder& folder, const std::string& root);
// Registers the names the set's tables use, as the client's start-up does,
// and creates the set under the id; false when the set cannot be made.
bool BindWalkerChara(CCharaResManager& manager, int nSetId);

}  // namespace zorvtest
