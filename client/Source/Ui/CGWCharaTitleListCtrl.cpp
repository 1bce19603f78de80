/*
 * Builds the whole title list in one call of Fill. Each owned id is looked up in the title
 * definitions and put into one of two sections; Ordered then brings the groups and their titles
 * into display order, and AddLine writes the lines, counting the titles and selecting the worn one
 * on the way. A title whose definition is not there yet is requested and marks the list
 * incomplete, so it takes another Fill to show it.
 */
#include "CGWCharaTitleListCtrl.h"

#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CGameContextCl.h"
#include "MsgText.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr uint32_t kHeaderPersonal = 7510, kHeaderKindA = 7511, kHeaderOthers = 7512;

// A definition as the list reads it: order (value A), kind (value B),
// category (the name), the title's name (text 1).
struct t_Group {
  std::u16string category;
  int32_t nSmallestOrder = 0;
  std::vector<const t_CharaTitle*> titles;
};

using t_Section = std::map<std::u16string, t_Group>;

void AddToSection(t_Section& section, const t_CharaTitle& def) {
  t_Group& group = section[def.m_Name];
  const int32_t order = int32_t(def.m_dwValueA);
  // The empty test must come before the push below: a new group starts with order 0, which would
  // otherwise win over larger real orders. Orders 5 and then 3 leave 5 and then 3 here.
  if (group.titles.empty() || order < group.nSmallestOrder) group.nSmallestOrder = order;
  group.category = def.m_Name;
  group.titles.push_back(&def);
}

// The returned pointers lead into the section's map, so they hold only while that section exists.
std::vector<t_Group*> Ordered(t_Section& section) {
  std::vector<t_Group*> groups;
  for (auto& entry : section) groups.push_back(&entry.second);
  // The map gives name order; a stable sort keeps it among equal orders.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const t_Group* a, const t_Group* b) { return a->nSmallestOrder < b->nSmallestOrder; });
  for (t_Group* group : groups)
    std::stable_sort(group->titles.begin(), group->titles.end(), [](const t_CharaTitle* a, const t_CharaTitle* b) {
      return int32_t(a->m_dwValueA) < int32_t(b->m_dwValueA);
    });
  return groups;
}

}  // namespace

int CGWCharaTitleListCtrl::AddLine(const std::u16string& text, uint32_t id) {
  const int index = InsertString(-1, text.c_str(), id, 0);
  // Id 0 belongs to header and group lines, so a worn value of 0 cannot select one of them.
  if (id != 0 && id == m_dwWorn) SetCurSel(index);
  if (id != 0) ++m_dwTitleCount;
  return index;
}

void CGWCharaTitleListCtrl::Fill(const CCharaTitleStateCl* titles) {
  ResetContent();
  m_bComplete = 0;
  m_dwTitleCount = 0;
  m_dwWorn = 0;
  if (titles == nullptr) return;
  // Must be set before the first AddLine, which compares each id with it.
  m_dwWorn = titles->Selected();
  AddLine(GetMsgText(kHeaderPersonal), 0);
  if (const t_PersonalTitle* personal = titles->GetPersonal()) {
    AddLine(u"  " + personal->m_TextA, CCharaTitleStateCl::kPersonalTitle);
    m_Personal[0] = personal->m_TextA;
    m_Personal[1] = personal->m_TextB;
  } else {
    m_Personal[0].clear();
    m_Personal[1].clear();
  }
  CGameContextCl* context = GetGameContext();
  CCharaTitleDataCl* defs = context != nullptr ? context->m_pCharaTitles : nullptr;
  t_Section sections[2];
  bool missing = false;
  for (const t_OwnedTitle& owned : titles->Owned()) {
    const t_CharaTitle* def = defs != nullptr ? defs->Find(owned.m_dwId) : nullptr;
    if (def == nullptr) {
      if (defs != nullptr) defs->Require(owned.m_dwId);
      missing = true;
      continue;
    }
    AddToSection(sections[def->m_dwValueB == kKindSectionA ? 0 : 1], *def);
  }
  const uint32_t headers[2] = {kHeaderKindA, kHeaderOthers};
  for (int s = 0; s < 2; ++s) {
    AddLine(GetMsgText(headers[s]), 0);
    for (const t_Group* group : Ordered(sections[s])) {
      if (!group->category.empty()) AddLine(u"  " + group->category, 0);
      for (const t_CharaTitle* def : group->titles) AddLine(u"    " + def->m_Text1, def->m_dwId);
    }
  }
  if (GetCurSel() >= 0) SetTopIndex(std::max(0, GetCurSel() - GetVisibleCount() + 1));
  m_bComplete = missing ? 0 : 1;
}
