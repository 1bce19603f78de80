// A scratch folder with the engine's file system started on its sub-folder
// "data" and an archive map over it (archive key "brim tav"), for the tests of
// loaders that read below the file system's root. Tests that derive from it
// write their files below "data/".
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "ScratchFolder.h"

namespace zorvtest {

class DataFolder {
 public:
  DataFolder() : fileSys(std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 1024, 16, 180)) {
    if (fileSys->Create({}, "data", nullptr) != 0) ADD_FAILURE() << "the file system did not start";
    pkdMap.Create(fileSys.get(), "brim tav");
  }
  ~DataFolder() { fileSys->Destroy(); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  ScratchFolder folder;
  std::unique_ptr<qvk::CNFileSys> fileSys;
  qvk::CNPkdFileMap pkdMap;
};

}  // namespace zorvtest
