// Intrusive list nodes. The lists themselves belong to the game; the engine
// gives only the removal of a node and of all nodes of a root.
#pragma once

class CNLink {
 public:
  CNLink() = default;
  CNLink(const CNLink&) = delete;
  CNLink& operator=(const CNLink&) = delete;
  virtual ~CNLink() = default;

  // Joins the neighbours (each when present) and clears both links.
  void Unlink();

  CNLink* m_pPrev = nullptr;
  CNLink* m_pNext = nullptr;
};

class CNLinkRoot {
 public:
  // Unlinks every node from the first to the sentinel; returns the sentinel.
  CNLink* UnlinkAll();

  CNLink* GetFirst() const { return m_Sentinel.m_pNext; }

  // The first node is the sentinel's next link.
  CNLink m_Sentinel;
};
