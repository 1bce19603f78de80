// One tag of a document read by CXml: its name and attributes, whether it
// was an opening tag, an end tag or the document's last tag, and its links.
// An element's content and its end tag are its children, so a pre-order walk
// (first child, else next sibling, else up) visits the tags in document order.
#pragma once

#include <win32.h>

#include <string>
#include <utility>
#include <vector>

namespace qvk {

class CNXML_Tag {
 public:
  using Attribute = std::pair<std::u16string, std::u16string>;

  CNXML_Tag() = default;
  // Copies the name, text, attributes, flags and links.
  CNXML_Tag(const CNXML_Tag&) = default;
  CNXML_Tag& operator=(const CNXML_Tag&) = delete;
  virtual ~CNXML_Tag() = default;

  // Links pTag (or a copy of it when bCopy) behind this tag's last sibling,
  // under this tag's parent; returns the tag linked.
  virtual CNXML_Tag* AddSibling(CNXML_Tag* pTag, bool bCopy);
  // Links pTag (or a copy) as this tag's last child; returns the tag linked.
  virtual CNXML_Tag* AddChild(CNXML_Tag* pTag, bool bCopy);

  // The first attribute named exactly pwszName, or null.
  const Attribute* FindAttribute(const char16_t* pwszName) const;

  std::u16string m_strName;                // the tag's first word
  std::u16string m_strText;                // never filled by the reader
  std::vector<Attribute> m_vecAttributes;  // in the order written
  BYTE m_bOpen = 0;                        // made for an opening tag
  BYTE m_bClose = 0;                       // made for an end tag
  BYTE m_bTerminate = 0;                   // the last tag of the document
  CNXML_Tag* m_pParent = nullptr;          // the root's parent is the root itself
  CNXML_Tag* m_pChild = nullptr;
  CNXML_Tag* m_pPrev = nullptr;
  CNXML_Tag* m_pNext = nullptr;
  DWORD m_dwUser = 0;  // taken over from the tag a new tag is linked to

 private:
  // The tag to link: pTag itself, or a copy that owns no subtree of its own.
  static CNXML_Tag* TagToLink(CNXML_Tag* pTag, bool bCopy);
};

}  // namespace qvk
