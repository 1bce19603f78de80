// The engine's counted reference: {object, holder}. Copies share the holder
// and its count; the last one to let go destroys the object through the
// holder. Empty when the object pointer is null.
#pragma once

#include "Sys_TNref_object.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace qvk {

template <class T>
class TNref_ptr {
 public:
  // Empty.
  TNref_ptr() = default;
  // Takes a new object: a new holder with count 1 that deletes it when owns is
  // set, or only counts when not. Null gives an empty reference.
  explicit TNref_ptr(T* pObj, bool owns = true) { Bind(pObj, owns, 1, false); }

  TNref_ptr(const TNref_ptr& other) : m_pObj(other.m_pObj), m_pHolder(other.m_pHolder) { AddRef(); }
  // The same object seen as a base type; shares the holder.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TNref_ptr(const TNref_ptr<U>& other) : m_pObj(other.Get()), m_pHolder(other.GetHolder()) {
    AddRef();
  }
  TNref_ptr(TNref_ptr&& other) noexcept
      : m_pObj(std::exchange(other.m_pObj, nullptr)), m_pHolder(std::exchange(other.m_pHolder, nullptr)) {}

  ~TNref_ptr() { Release(); }

  // Another view of an object some holder already counts (a cast of a
  // counted reference): shares the holder and adds a count.
  static TNref_ptr SharedWith(T* pObj, TNref_object* pHolder) {
    TNref_ptr ref;
    if (pObj == nullptr || pHolder == nullptr) return ref;
    ref.Assign(pObj, pHolder);
    return ref;
  }

  // Self-assignment changes nothing. The new count is taken before the old one
  // is let go, so an object that holds the source may safely die here.
  TNref_ptr& operator=(const TNref_ptr& other) {
    if (this != &other) Assign(other.m_pObj, other.m_pHolder);
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TNref_ptr& operator=(const TNref_ptr<U>& other) {
    Assign(other.Get(), other.GetHolder());
    return *this;
  }
  TNref_ptr& operator=(TNref_ptr&& other) noexcept {
    if (this != &other) {
      Release();
      m_pObj = std::exchange(other.m_pObj, nullptr);
      m_pHolder = std::exchange(other.m_pHolder, nullptr);
    }
    return *this;
  }

  // Lets go of the current object and takes a new one: owned arrays (new[])
  // get an array holder, other owned objects a single-object holder, objects
  // not owned a holder that only counts.
  void Reset(T* pObj, bool owns = true, uint32_t elemCount = 1, bool isArray = false) {
    Release();
    Bind(pObj, owns, elemCount, isArray);
  }

  // One count less (the last destroys the object); leaves the reference empty.
  void Release() {
    TNref_object* pHolder = std::exchange(m_pHolder, nullptr);
    m_pObj = nullptr;
    if (pHolder != nullptr) pHolder->Release();
  }

  T* Get() const { return m_pObj; }
  T* operator->() const { return m_pObj; }
  std::add_lvalue_reference_t<T> operator*() const { return *m_pObj; }
  bool IsEmpty() const { return m_pObj == nullptr; }
  explicit operator bool() const { return m_pObj != nullptr; }
  TNref_object* GetHolder() const { return m_pHolder; }

 private:
  void AddRef() {
    if (m_pHolder != nullptr) m_pHolder->AddRef();
  }

  void Assign(T* pObj, TNref_object* pHolder) {
    if (pHolder != nullptr) pHolder->AddRef();
    Release();
    m_pObj = pObj;
    m_pHolder = pHolder;
  }

  void Bind(T* pObj, bool owns, uint32_t elemCount, bool isArray) {
    if (pObj == nullptr) return;
    m_pObj = pObj;
    if (!owns) {
      m_pHolder = new TNnull_ref_object(sizeof(T), elemCount);
    } else if (isArray) {
      m_pHolder = new TNarray_ref_object<T>(pObj, elemCount);
    } else {
      m_pHolder = new TNnonarray_ref_object<T>(pObj);
    }
  }

  T* m_pObj = nullptr;
  TNref_object* m_pHolder = nullptr;
};

}  // namespace qvk
