// The provider and container objects over the machine's tree.
#include "dxdiag/Provider.h"

#include <dxdiag.h>
#include <layer/dxdiag_control.h>

#include "com/ComObject.h"
#include "dxdiag/Tree.h"

#include <algorithm>
#include <atomic>

namespace layer::dxdiag {
namespace {

// A null name becomes an empty string, so callers can compare it without a null check of their
// own. The cast relies on WCHAR being 16 bits wide.
std::u16string NameOf(LPCWSTR text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// Copies a name cut to the buffer, always terminated.
HRESULT CopyName(const std::u16string& name, LPWSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return E_INVALIDARG;
  // One slot is kept for the terminator. With size 4, "abcdef" is stored as "abc" and the call
  // returns E_INVALIDARG, though the buffer has been filled.
  size_t count = std::min<size_t>(name.size(), size - 1);
  std::copy_n(name.begin(), count, buffer);
  buffer[count] = 0;
  return count == name.size() ? S_OK : E_INVALIDARG;
}

// The caller owns the result and frees a string with VariantClear. VariantInit does not free what
// the VARIANT held before, so that must be cleared by the caller.
HRESULT ToVariant(const Value& value, VARIANT* out) {
  VariantInit(out);
  if (auto* text = std::get_if<std::u16string>(&value)) {
    out->bstrVal = SysAllocString(reinterpret_cast<const OLECHAR*>(text->c_str()));
    if (out->bstrVal == nullptr) return E_OUTOFMEMORY;
    // Set only after the allocation succeeded, so on E_OUTOFMEMORY the variant stays VT_EMPTY and
    // clearing it is harmless.
    out->vt = VT_BSTR;
  } else if (auto* number = std::get_if<ULONG>(&value)) {
    out->vt = VT_UI4;
    out->ulVal = *number;
  } else if (auto* signedNumber = std::get_if<LONG>(&value)) {
    out->vt = VT_I4;
    out->lVal = *signedNumber;
  } else {
    // The three other alternatives are ruled out here, so std::get cannot throw. A type added to
    // Value needs its own branch above. VARIANT_TRUE is -1, hence the explicit choice instead of
    // assigning the bool.
    out->vt = VT_BOOL;
    out->boolVal = std::get<bool>(value) ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return S_OK;
}

// A view of one tree node. It shares ownership of the node, and the node owns its children, so a
// container stays usable after the provider or its parent container is released.
class Container : public ComObject<IDxDiagContainer> {
 public:
  explicit Container(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDxDiagContainer) return Give(this, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetNumberOfChildContainers(DWORD* count) override {
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<DWORD>(m_node->children.size());
    return S_OK;
  }
  HRESULT EnumChildContainerNames(DWORD index, LPWSTR name, DWORD size) override {
    if (index >= m_node->children.size()) return E_INVALIDARG;
    return CopyName(m_node->children[index]->name, name, size);
  }
  // The output is nulled before the lookup, so an unknown name leaves null there. On success the
  // caller holds the new container's reference and must release it.
  HRESULT GetChildContainer(LPCWSTR name, IDxDiagContainer** container) override {
    if (container == nullptr) return E_INVALIDARG;
    *container = nullptr;
    std::shared_ptr<const Node> node = Walk(NameOf(name));
    if (node == nullptr) return E_INVALIDARG;
    *container = new Container(node);
    return S_OK;
  }
  HRESULT GetNumberOfProps(DWORD* count) override {
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<DWORD>(m_node->props.size());
    return S_OK;
  }
  HRESULT EnumPropNames(DWORD index, LPWSTR name, DWORD size) override {
    if (index >= m_node->props.size()) return E_INVALIDARG;
    return CopyName(m_node->props[index].first, name, size);
  }
  HRESULT GetProp(LPCWSTR name, VARIANT* value) override {
    if (value == nullptr) return E_INVALIDARG;
    // The pointer leads into the node's property list. ToVariant copies the value out, so the
    // result does not depend on the tree.
    const Value* found = m_node->Find(NameOf(name));
    if (found == nullptr) return E_INVALIDARG;
    return ToVariant(*found, value);
  }

 private:
  // A dotted path, one child name per step.
  std::shared_ptr<const Node> Walk(const std::u16string& path) const {
    std::shared_ptr<const Node> node = m_node;
    size_t start = 0;
    while (node != nullptr) {
      // For "A.B" the first pass takes "A" and moves start to 2; the second finds no dot, takes
      // "B" and stops. After a trailing dot start equals the length, which substr accepts, and the
      // last step is an empty name.
      size_t dot = path.find(u'.', start);
      std::u16string step =
          path.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start);
      std::shared_ptr<const Node> next;
      for (const auto& child : node->children) {
        // The loop runs on after a match, so among children of the same name the last one added
        // wins.
        if (child->name == step) next = child;
      }
      // A step without a match makes node null, which ends the loop and gives null for the whole
      // path.
      node = next;
      if (dot == std::u16string::npos) break;
      start = dot + 1;
    }
    return node;
  }

  std::shared_ptr<const Node> m_node;
};

class Provider : public ComObject<IDxDiagProvider> {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDxDiagProvider) return Give(this, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT Initialize(DXDIAG_INIT_PARAMS* params) override {
    // The null test comes first because the others read params. A non-null m_root means an earlier
    // call succeeded, so a provider can be initialized only once.
    if (params == nullptr || params->dwSize != sizeof(DXDIAG_INIT_PARAMS) ||
        params->dwDxDiagHeaderVersion != DXDIAG_DX9_SDK_VERSION || m_root != nullptr)
      return E_INVALIDARG;
    m_root = BuildMachineTree();
    return S_OK;
  }
  HRESULT GetRootContainer(IDxDiagContainer** root) override {
    if (root == nullptr) return E_INVALIDARG;
    *root = nullptr;
    // Initialize has to succeed first, since it builds the tree. Every root container handed out
    // shares that one tree.
    if (m_root == nullptr) return CO_E_NOTINITIALIZED;
    *root = new Container(m_root);
    return S_OK;
  }

 private:
  std::shared_ptr<const Node> m_root;
};

}  // namespace

void Node::Set(const std::u16string& prop, Value value) {
  for (auto& [name, current] : props) {
    if (name == prop) {
      // Replacing in place keeps the property's position, so the index used by EnumPropNames does
      // not change.
      current = std::move(value);
      return;
    }
  }
  props.emplace_back(prop, std::move(value));
}

// The result points into props. A later Set that adds a property can move the elements and leave
// it dangling. Names must match exactly, including case.
const Value* Node::Find(const std::u16string& prop) const {
  for (const auto& [name, value] : props) {
    if (name == prop) return &value;
  }
  return nullptr;
}

// Names are not checked for duplicates. The child is returned as a shared pointer so the caller
// can go on filling the node already in the tree.
std::shared_ptr<Node> Node::AddChild(const std::u16string& childName) {
  auto child = std::make_shared<Node>();
  child->name = childName;
  children.push_back(child);
  return child;
}

namespace {
std::atomic<HRESULT> g_createFailure{S_OK};
}  // namespace

HRESULT CreateProvider(REFIID riid, void** ppv) {
  // Only failure codes count: a success code stored here changes nothing. On this path ppv is not
  // written.
  if (const HRESULT failure = g_createFailure.load(); FAILED(failure)) return failure;
  auto* provider = new Provider();
  HRESULT result = provider->QueryInterface(riid, ppv);
  // Gives up the reference held since creation. After a successful QueryInterface the caller's own
  // reference keeps the provider alive; after a failed one this destroys it. Releasing first would
  // destroy it too early.
  provider->Release();
  return result;
}

}  // namespace layer::dxdiag

namespace layer::dxdiagcontrol {

// Applies to every later CreateProvider call, on any thread, until Clear or another FailCreate
// replaces it.
void FailCreate(HRESULT result) {
  dxdiag::g_createFailure = result;
}

void Clear() {
  dxdiag::g_createFailure = S_OK;
}

}  // namespace layer::dxdiagcontrol
