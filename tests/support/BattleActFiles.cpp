#include "BattleActFiles.h"

#include "ChunkWriter.h"

namespace zorvtest {

namespace {

constexpr uint32_t kBtlActMagic = 0x42414454;

ChunkWriter& Part(ChunkWriter& w, int32_t index, int32_t type, int32_t startTrig, int32_t flag, int32_t endTime) {
  w.Open(0, u"Part").Int(1, u"Index", index).Int(2, u"Type", type).Int(3, u"Flag", flag);
  return w.Int(4, u"StartTrig", startTrig).Int(8, u"EndTime", endTime);
}

// A step of dx pixels per frame (hopping up by dy), the motion for 24
// frames, the effect when the step ends and the sound at once.
void Attack(ChunkWriter& w, int32_t id, float dx, float dy, int32_t motion) {
  w.Open(0, u"Action").Int(1, u"ID", id);
  Part(w, 0, 1, -1, 1, 10).Int(9, u"MoveFlag", dy != 0.0f ? 0x3 : 0x1).Vec2(10, u"Move", dx, dy).Close();
  Part(w, 1, 2, -1, 1, 24).Int(14, u"AnimID", motion).Close();
  Part(w, 2, 3, 0, 2, 0).Int(17, u"EffectID", static_cast<int32_t>(kSampleStrikeEffect)).Close();
  Part(w, 3, 4, -1, 2, 0).Int(19, u"SoundFlag", 1).Int(20, u"SoundID", 40).Close();
  w.Close();
}

}  // namespace

std::string SampleBtlActData() {
  ChunkWriter w;
  w.Open(0, u"Action").Int(1, u"ID", 3);
  Part(w, 0, 2, -1, 1, 30).Int(14, u"AnimID", 103).Close();
  w.Close();
  Attack(w, 100, 4.0f, 0.0f, 120);
  Attack(w, 101, 3.0f, -4.0f, 121);
  return w.Binary(kBtlActMagic, 2);
}

void WriteSampleBtlActData(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/btlact.dat", SampleBtlActData());
}

}  // namespace zorvtest
