// The faces of a chat room window on a grid of portrait cells, in the order
// they came; at most a given number of faces.
#pragma once

#include "CGWBase.h"
#include "CGWChatFaceOne.h"
#include "CGWUiSkinManager.h"

#include <memory>
#include <vector>

class CGWChatFaceView : public CGWBase {
 public:
  CGWChatFaceView() = default;
  ~CGWChatFaceView() override;

  int OnCreate(const CGWCreateParams* params) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  void SetCell(int w, int h, int nMost) {
    m_nCellW = w;
    m_nCellH = h;
    m_nMost = nMost;
  }
  // false when the view is full or the face cannot be made.
  bool AddFace(uint64_t qwMember);
  void RemoveFace(uint64_t qwMember);
  void Clear();
  // The first face of the member, or null.
  CGWChatFaceOne* FindFace(uint64_t qwMember) const;
  int GetFaceCount() const { return int(m_Faces.size()); }
  CGWChatFaceOne* GetFace(int i) const { return m_Faces[size_t(i)].get(); }

 private:
  void Layout();

  std::vector<std::unique_ptr<CGWChatFaceOne>> m_Faces;
  CGWUiSkinManager m_Skin;
  int m_nCellW = 96, m_nCellH = 120, m_nMost = -1;
};
