#include "GameDataFiles.h"

#include "DataImageWriter.h"
#include "ScratchFolder.h"

namespace zorvtest {

void WriteIdDataFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/cid0.idt", BuildIdtb({{1, "PC_A"}, {2, "PC_B"}, {5, "NPC_C"}, {6, ""}}, 9));
  folder.Write(root + "/resource/crsid.crs", BuildCrsd({{1, "hero", "chr/hero/", "hero.atd", "hero.cpd", 1},
                                                        {2, "mage", "chr/mage/", "mage.atd", "", 2}}));
  folder.Write(
      root + "/resource/cty2rs.nnt",
      BuildNntb(
          {{"PC_A", "hero"}, {"PC_B", "ghost"}, {"NOBODY", "mage"}, {"NPC_C", "mage"}, {"PC_A", "mage"}}));
  folder.Write(root + "/resource/cid1.idt", BuildIdtb({{10, "BODY_01"}, {11, "HAIR_01"}}, 11));
}

}  // namespace zorvtest
