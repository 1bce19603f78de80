// The frame's draw context handed to every drawing operation of the toolkit.
#pragma once

namespace qvk {
class CNDxGraphics;
}

using CGWDrawContext = qvk::CNDxGraphics;
