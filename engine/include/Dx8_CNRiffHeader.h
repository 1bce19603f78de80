// The RIFF WAVE header as a type of its own; the layout is read field by
// field (Dx8_NRiffWave.h), so the class holds no data.
#pragma once

namespace qvk {

class CNRiffHeader {
 public:
  virtual ~CNRiffHeader() = default;
};

}  // namespace qvk
