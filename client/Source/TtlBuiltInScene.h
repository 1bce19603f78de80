// The title scene compiled into the client: the panorama's background layers
// and the title logo's overlay layer "TITLE".
#pragma once

#include "TtlSceneRecord.h"

#include <vector>

// 40 records, the last one the end record.
const std::vector<t_TtlSceneRecord>& TtlBuiltInBackground();
// 4 records, the last one the end record.
const std::vector<t_TtlSceneRecord>& TtlBuiltInOverlay();
