// The game's graphics object: the engine's device owner as the game sees it.
#pragma once

#include "DX9_CNDxGraphics.h"

namespace qvk {

class CNGameGraphics : public CNDxGraphics {};

}  // namespace qvk
