// The sample's effect families as the client reads them: the animation
// family names files that the sample writes, once the reader has put the
// animation base path ("resource/", where the sample's effect files lie) in
// front of its names.
#include <gtest/gtest.h>

#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_SprAnim.h"
#include "Effect/LoadEffectData.h"
#include "SampleEffectFamilies.h"
#include "SampleEffectFiles.h"
#include "ScratchFolder.h"

#include <cstring>
#include <filesystem>

namespace {

TEST(SampleEffectFamilies, TheAnimationFamilyNamesFilesTheSampleWrites) {
  ScratchFolder folder;
  zorvtest::WriteSampleEffects(folder, "data");
  const std::filesystem::path data = folder.Path() / "data";
  CEffectSrcManager sources;
  sources.m_strBasePath0 = (data / "resource").string() + "/";
  sources.m_strBasePath1 = "resource/";
  LoadEffectData(&sources);
  uint32_t id = 0;
  for (const zorvtest::SampleEffectFamily& family : zorvtest::SampleEffectFamilies())
    if (std::strcmp(family.name, "anim") == 0) id = family.effect.id;
  const EffectElemList* elements = sources.Find(id);
  ASSERT_TRUE(elements != nullptr && !elements->empty()) << "effect " << id;
  const auto* anim = dynamic_cast<const CEffectSrcParam_SprAnim*>(elements->front().m_refSrc.Get());
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(std::filesystem::exists(data / anim->m_strAnim)) << anim->m_strAnim;
  EXPECT_TRUE(std::filesystem::exists(data / anim->m_strAnimImageBank)) << anim->m_strAnimImageBank;
}

}  // namespace
