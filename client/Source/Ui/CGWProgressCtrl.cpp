/*
 * Draws a bar filled in proportion to position over maximum and lets the owner step in. OnDraw
 * builds one draw record, offers it to the owner first for editing and then for painting, and
 * otherwise hands the same record to DrawDefault.
 */
#include "CGWProgressCtrl.h"

#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>

#include <algorithm>

bool CGWProgressCtrl::PreCreateWindow(CGWCreateParams* params) {
  params->m_dwStyle |= GWS_INPUTPASS;  // the mouse passes through the bar
  return CGWBase::PreCreateWindow(params);
}

int CGWProgressCtrl::BarWidth(int width) const {
  // No maximum has no share: the bar stays empty. A position outside the range
  // fills nothing or everything rather than reaching beyond the bar.
  if (m_nMax == 0) return 0;
  // Divided as doubles, so position 1 of 3 on a width of 100 gives 33.3, cut to 33; position -5
  // clamps to 0.
  const double share = static_cast<double>(m_nPos) / static_cast<double>(m_nMax);
  return static_cast<int>(std::clamp(width * share, 0.0, static_cast<double>(width)));
}

int CGWProgressCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWProgressDrawInfo info{visible, client, client, m_dwBackColor, m_dwBarColor};
  info.m_rcBar.right = client.left + BarWidth(client.right - client.left);
  const uintptr_t record = reinterpret_cast<uintptr_t>(&info);
  PostNotify(GetOwner(), GWPBN_PREDRAW, 0, record, 0, this);
  // The record is on the stack, so its address is good only during the call. Any answer but 1
  // paints the record with the owner's edits.
  if (PostNotify(GetOwner(), GWPBN_DRAW, reinterpret_cast<uintptr_t>(ctx), record, 0, this) != 1)
    DrawDefault(ctx, &info);
  return GW_RESULT_HANDLED;
}

void CGWProgressCtrl::DrawDefault(CGWDrawContext* ctx, const CGWProgressDrawInfo* info) {
  if (ctx == nullptr || info == nullptr || GetUISystem() == nullptr) return;
  CGWViewportScope scope(ctx, info->m_rcClip);
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  set->FillRect(ctx, &info->m_rcWhole, info->m_dwBackColor);
  set->FillRect(ctx, &info->m_rcBar, info->m_dwBarColor);
}
