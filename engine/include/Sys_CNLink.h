// Intrusive list nodes on a circular list around a root's sentinel. The
// lists themselves belong to the game; the engine gives appending a node and
// removing one node or all nodes of a root.
#pragma once

class CNLink {
 public:
  CNLink() = default;
  CNLink(const CNLink&) = delete;
  CNLink& operator=(const CNLink&) = delete;
  virtual ~CNLink() = default;

  // Joins the neighbours (each when present) and clears both links.
  void Unlink();
  bool IsLinked() const { return m_pPrev != nullptr && m_pNext != nullptr; }

  CNLink* m_pPrev = nullptr;
  CNLink* m_pNext = nullptr;
};

class CNLinkRoot {
 public:
  // An empty list: the sentinel points to itself both ways.
  CNLinkRoot() { m_Sentinel.m_pPrev = m_Sentinel.m_pNext = &m_Sentinel; }
  CNLinkRoot(const CNLinkRoot&) = delete;
  CNLinkRoot& operator=(const CNLinkRoot&) = delete;
  virtual ~CNLinkRoot() = default;

  // Unlinks every node from the first to the sentinel; returns the sentinel.
  CNLink* UnlinkAll();
  // Links an unlinked node in as the last one.
  void Append(CNLink* pNode);
  bool IsEmpty() const { return m_Sentinel.m_pNext == &m_Sentinel; }

  CNLink* GetFirst() const { return m_Sentinel.m_pNext; }

  // The first node is the sentinel's next link.
  CNLink m_Sentinel;
};
