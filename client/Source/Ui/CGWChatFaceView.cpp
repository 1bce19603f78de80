/*
 * Keeps a list of face windows, one per added member, and places them row by row in cells of equal
 * size. Adding or removing a face runs Layout, which derives every position from the index in
 * m_Faces, so gaps close by themselves. The background fills the same grid with empty frames from
 * the skin loaded in OnCreate.
 */
#include "CGWChatFaceView.h"

#include "CActorCl.h"
#include "CGWRenderSet.h"
#include "Chat/CFaceChatManager.h"
#include "GsRecvCommon.h"

#include <algorithm>

namespace {

constexpr uint32_t kEmptyFrame = 0xFFFFFFFF;
constexpr uint32_t kFaceStyle = 0x24;
constexpr uint32_t kRoomKind = 1;

}  // namespace

CGWChatFaceView::~CGWChatFaceView() = default;

int CGWChatFaceView::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  // Without the skin the frames lack their name plates.
  CFaceChatManager::LoadFaceSkin(m_Skin);
  return GW_RESULT_HANDLED;
}

bool CGWChatFaceView::AddFace(uint64_t qwMember) {
  // A negative m_nMost means no limit.
  if (m_nMost >= 0 && GetFaceCount() >= m_nMost) return false;
  auto face = std::make_unique<CGWChatFaceOne>();
  // The face is created at 0,0; Layout moves it to its cell once it is in the list.
  if (!face->Create(GetUISystem(), nullptr, 0, 0, m_nCellW, m_nCellH, kFaceStyle, 0, this, this, 0, 0, 0))
    return false;
  const CActorCl* pActor = GsFindActor(qwMember);
  // A member whose actor is not found still gets a face, with an empty name.
  const std::u16string name = pActor != nullptr ? pActor->GetNameString() : std::u16string();
  face->SetFace(name.c_str(), qwMember, kRoomKind, CGWChatFaceOne::kPlain);
  m_Faces.push_back(std::move(face));
  Layout();
  return true;
}

void CGWChatFaceView::RemoveFace(uint64_t qwMember) {
  // Every face of the member goes, whereas FindFace returns only the first; AddFace does not look
  // for duplicates. Each window is destroyed before its object is freed.
  std::erase_if(m_Faces, [&](const std::unique_ptr<CGWChatFaceOne>& f) {
    if (f->GetMember() != qwMember) return false;
    f->DestroyWindow();
    return true;
  });
  Layout();
}

void CGWChatFaceView::Clear() {
  for (auto& face : m_Faces) face->DestroyWindow();
  m_Faces.clear();
}

CGWChatFaceOne* CGWChatFaceView::FindFace(uint64_t qwMember) const {
  for (const auto& face : m_Faces)
    if (face->GetMember() == qwMember) return face.get();
  return nullptr;
}

void CGWChatFaceView::Layout() {
  RECT client;
  GetClientRect(&client);
  // A view narrower than one cell still gets one column, which keeps the modulo and the division
  // below from dividing by zero. With 96 by 120 cells and a width of 300 there are 3 columns, so
  // face 4 lands at 96,120.
  const int nColumns = std::max(1, int(client.right - client.left) / m_nCellW);
  for (size_t i = 0; i < m_Faces.size(); ++i)
    m_Faces[i]->SetWindowPos(m_nCellW * (int(i) % nColumns), m_nCellH * (int(i) / nColumns), m_nCellW, m_nCellH,
                             0);
}

int CGWChatFaceView::DrawSkinBackground(CGWDrawContext* ctx) {
  if (ctx == nullptr) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  // Only whole cells get a frame: 300 by 250 with the default cells gives 3 columns and 2 rows.
  // Unlike Layout there is no minimum of one column.
  const int nColumns = int(c.right - c.left) / m_nCellW, nRows = int(c.bottom - c.top) / m_nCellH;
  for (int row = 0; row < nRows; ++row)
    for (int col = 0; col < nColumns; ++col) {
      CFaceChatOne::DrawFrame(m_Skin, ctx, c.left + col * m_nCellW, c.top + row * m_nCellH, kEmptyFrame);
    }
  return GW_RESULT_HANDLED;
}
