// Field maps loaded for tests the way a floor loads them: a data folder with
// the shared-file map and the image bank map of a game interface set for the
// test's life.
#pragma once

#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "FieldMapWriter.h"

#include <Gam_CNSharedFileMap.h>

#include <string>
#include <vector>

class CFieldMapCl;

namespace zorvtest {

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
