// Field maps for tests and sample data: the three files of a map (map data,
// map image info and a bank of tile images) written below a folder, and a
// data folder that loads them the way a floor does, with the shared-file map
// and the image bank map of a game interface set for the test's life.
#pragma once

#include "BnkdWriter.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "FieldMapWriter.h"

#include <Gam_CNSharedFileMap.h>

#include <string>
#include <vector>

class CFieldMapCl;
class ScratchFolder;

namespace zorvtest {

// Writes <stem>.mpd, <stem>.mpi and <stem>.bnd (the images, or one 64 x 32
// grey image when none are given).
void WriteFieldMapFiles(const ScratchFolder& folder, const std::string& stem, const MapdFile& mapd,
                        const MapiFile& mapi, const std::vector<BnkdImage>& images = {});

// Loads <stem>.mpd, .mpi and .bnd and polls, letting the file system
// deliver, until the map is ready or in error; builds it when ready. The last
// poll's result (-1 also for a failed build). The game interface must hold an
// image bank map.
int32_t LoadFieldMap(CFieldMapCl& map, qvk::CNFileSys& fileSys, qvk::CNSharedFileMap& shared,
                     const std::string& stem);

class FieldMapFolder : public DataFolder {
 public:
  FieldMapFolder();
  ~FieldMapFolder();

  // Writes the files of a map below "data/" (stem without "data/").
  void Write(const std::string& stem, const MapdFile& mapd, const MapiFile& mapi) {
    WriteFieldMapFiles(folder, "data/" + stem, mapd, mapi);
  }
  int32_t LoadAndBuild(CFieldMapCl& map, const std::string& stem) {
    return LoadFieldMap(map, *fileSys, shared, stem);
  }

  qvk::CNSharedFileMap shared;
  CImageBankMap banks;
  CGameInterfaceCl game;
};

}  // namespace zorvtest
