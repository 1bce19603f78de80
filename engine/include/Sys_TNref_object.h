// Holders of counted objects. A holder carries the reference count of one
// object (or array) and knows how to destroy it; the kinds differ only in
// what "destroy" means. TNref_ptr is the usual way to hold one.
#pragma once

#include <cstdint>

namespace qvk {

// Base of every holder: the count and what was counted. Counts are plain,
// not interlocked: a holder is used on one thread at a time.
class TNref_object {
 public:
  TNref_object(bool owns, uint32_t objSize, uint32_t elemCount)
      : m_bOwns(owns), m_uObjSize(objSize), m_uElemCount(elemCount) {}
  TNref_object(const TNref_object&) = delete;
  TNref_object& operator=(const TNref_object&) = delete;

  // Frees the holder only; the object is left to DestroyObject.
  virtual ~TNref_object() = default;
  // Destroys the held object (or does nothing for kinds that do not own it).
  virtual void DestroyObject() = 0;

  // One more reference.
  void AddRef() { ++m_uRefCount; }
  // One reference less; the last one destroys the object and deletes the holder.
  void Release() {
    if (--m_uRefCount != 0) return;
    DestroyObject();
    delete this;
  }

  uint32_t GetRefCount() const { return m_uRefCount; }
  bool IsOwner() const { return m_bOwns; }
  uint32_t GetObjSize() const { return m_uObjSize; }
  uint32_t GetElemCount() const { return m_uElemCount; }

 private:
  uint32_t m_uRefCount = 1;
  bool m_bOwns;
  uint32_t m_uObjSize;
  uint32_t m_uElemCount;
};

// Owns one object and deletes it (through its virtual destructor, if any).
template <class T>
class TNnonarray_ref_object : public TNref_object {
 public:
  explicit TNnonarray_ref_object(T* pObj) : TNref_object(true, sizeof(T), 1), m_pObj(pObj) {}
  void DestroyObject() override {
    delete m_pObj;
    m_pObj = nullptr;
  }

 private:
  T* m_pObj;
};

// Owns an array made with new[] and frees it with delete[].
template <class T>
class TNarray_ref_object : public TNref_object {
 public:
  TNarray_ref_object(T* pObj, uint32_t elemCount) : TNref_object(true, sizeof(T), elemCount), m_pObj(pObj) {}
  void DestroyObject() override {
    delete[] m_pObj;
    m_pObj = nullptr;
  }

 private:
  T* m_pObj;
};

// Counts references to an object it does not own; the last release frees the
// holder only.
class TNnull_ref_object : public TNref_object {
 public:
  TNnull_ref_object(uint32_t objSize, uint32_t elemCount) : TNref_object(false, objSize, elemCount) {}
  void DestroyObject() override {}
};

// A handle that outlives its object: the holder never deletes the object, and
// the object's owner clears the holder's pointer when it deletes the object,
// so every holder of a count then sees an empty handle.
template <class T>
class TNsync_ref_object : public TNref_object {
 public:
  explicit TNsync_ref_object(T* pObj) : TNref_object(false, sizeof(T), 1), m_pObj(pObj) {}
  void DestroyObject() override {}

  T* GetObject() const { return m_pObj; }
  // The owner calls this with null just before it deletes the object.
  void SetObject(T* pObj) { m_pObj = pObj; }
  bool IsEmpty() const { return m_pObj == nullptr; }

 private:
  T* m_pObj;
};

}  // namespace qvk
