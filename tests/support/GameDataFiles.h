// A small, consistent set of the client's static data files, written with the
// format writers into a folder, for the tests of the loaders that read them
// together (and as a start for sample data).
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Character types PC_A (1), PC_B (2), NPC_C (5) and a nameless type 6
// (largest id 9); resource sets hero (1, kind 1), mage (2, kind 2); part ids
// BODY_01 (10), HAIR_01 (11); pairs PC_A -> hero, PC_B -> unknown set,
// NOBODY -> mage, NPC_C -> mage, PC_A -> mage (a later pair of a known type).
// Written as resource/cid0.idt, resource/crsid.crs, resource/cty2rs.nnt and
// resource/cid1.idt below the folder's sub-folder `root`.
void WriteIdDataFiles(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
