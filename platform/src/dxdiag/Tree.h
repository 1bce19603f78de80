// The provider's tree: named containers with typed properties, built once at
// Initialize and only read afterwards.
#pragma once

#include <win32.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace layer::dxdiag {

// A text (VT_BSTR), an unsigned (VT_UI4) or signed (VT_I4) number, or a flag (VT_BOOL).
using Value = std::variant<std::u16string, ULONG, LONG, bool>;

struct Node {
  std::u16string name;
  std::vector<std::pair<std::u16string, Value>> props;
  std::vector<std::shared_ptr<Node>> children;

  // Replaces the property of that name, or adds it.
  void Set(const std::u16string& prop, Value value);
  const Value* Find(const std::u16string& prop) const;
  std::shared_ptr<Node> AddChild(const std::u16string& childName);
};

// The machine's containers (dxdiag.h), under a root without properties.
std::shared_ptr<Node> BuildMachineTree();

}  // namespace layer::dxdiag
