// The client's log (./log/client_0.log, UTF-16LE) below a test's folder, as text.
#pragma once

#include <cstring>
#include <string>

#include "ScratchFolder.h"

inline std::u16string ClientLogText(const ScratchFolder& folder) {
  const std::string bytes = folder.Read("log/client_0.log");
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}
