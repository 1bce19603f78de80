// The game context's message list. Entering the field empties it through
// its second operation (after the destructor); that clearing is all that is
// known of it, so it keeps lines no other code adds or reads.
#pragma once

#include <string>
#include <vector>

class CMsgListCl {
 public:
  virtual ~CMsgListCl() = default;
  virtual void Clear() { m_Lines.clear(); }

  std::vector<std::u16string> m_Lines;
};
