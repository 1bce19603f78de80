/*
 * Builds binary images in one growing string and addresses them by byte offset, so an offset stays
 * usable when the string reallocates. The kinds with a digest take the same path: tables first,
 * then one block of texts whose offsets are patched back into the zeroed entries, then EndBlock,
 * then Seal. That order matters because EndBlock enciphers what was appended since BeginBlock, and
 * Seal digests the body as it stands by then. The ANMD, BNKD, MAPD, MAPI and EFCT builders use
 * neither block nor digest and return the plain bytes.
 */
#include "DataImageWriter.h"

#include "LeBytes.h"
#include "Sys_CNBlowFish.h"
#include "Sys_NSha1.h"

namespace zorvtest {

// The head starts as zeros, so a field that no builder writes stays 0, the flags at 6 among them.
// headSize must be at least 6 to hold the magic and version stored here.
DataImageWriter::DataImageWriter(const char* magic, uint16_t version, uint32_t headSize)
    : m_bytes(headSize, '\0') {
  m_bytes.replace(0, 4, magic, 4);
  m_bytes[4] = static_cast<char>(version);
  m_bytes[5] = static_cast<char>(version >> 8);
}

// Overwrites four bytes that must already exist: builders reserve them in the head or with
// AppendZeros, then patch them once the value is known.
void DataImageWriter::Put32(size_t at, uint32_t value) {
  PutLE32(m_bytes, at, value);
}

uint32_t DataImageWriter::AppendZeros(size_t count) {
  // Rounds the end up to a multiple of 4: 53 bytes become 56, and 56 stay 56. A count of 0 still
  // pads and returns the aligned end.
  m_bytes.resize((m_bytes.size() + 3) / 4 * 4, '\0');
  const size_t at = m_bytes.size();
  m_bytes.append(count, '\0');
  return static_cast<uint32_t>(at);
}

uint32_t DataImageWriter::Table(size_t countAt, size_t entrySize, size_t count) {
  const uint32_t table = AppendZeros(entrySize * count);
  Put32(countAt, static_cast<uint32_t>(count));
  // An empty table also gets a nonzero offset here, the aligned end of the image at that moment,
  // beside its count of 0.
  Put32(countAt + 4, table);
  return table;
}

void DataImageWriter::BeginBlock(size_t countAt) {
  // Reserves the block's length word and remembers it for EndBlock; there is one such place, so
  // blocks cannot nest.
  m_block = AppendZeros(4);
  // The count kept in the image itself tells whether this is the first block, so it must be tested
  // before it is raised.
  if (GetLE32(m_bytes, countAt) == 0) Put32(countAt + 4, static_cast<uint32_t>(m_block));
  Put32(countAt, GetLE32(m_bytes, countAt) + 1);
}

uint32_t DataImageWriter::Text(const std::string& text, bool emptyIsZero) {
  // Offset 0 is where the magic lies, so no real text can have it and it can stand for "no text".
  if (text.empty() && emptyIsZero) return 0;
  const size_t at = m_bytes.size();
  m_bytes += text;
  m_bytes += '\0';
  return static_cast<uint32_t>(at);
}

void DataImageWriter::EndBlock(const char* key) {
  const size_t start = m_block + 4;
  // Padding is counted from the block's first text byte, not from the image start: 10 bytes become
  // 16, and an empty block stays at 0.
  m_bytes.resize(start + (m_bytes.size() - start + 7) / 8 * 8, '\0');
  const uint32_t length = static_cast<uint32_t>(m_bytes.size() - start);
  // The stored length includes the padding, and the length word itself stays outside the
  // enciphered range.
  Put32(m_block, length);
  if (key) {
    qvk::CNBlowFish cipher;
    cipher.SetKeyString(key);
    // Enciphers in place over the same length, so the offsets handed out by Text remain right.
    cipher.Encrypt(&m_bytes[start], length, &m_bytes[start], length);
  }
}

std::string DataImageWriter::Seal(size_t digestAt) {
  ResealDataImage(m_bytes, digestAt);
  return m_bytes;
}

void ResealDataImage(std::string& image, size_t digestAt) {
  // Digest, 4-byte length and body lie back to back: for IDTB 48 + 20 + 4 = 72, which is its head
  // size. The image must be at least that long, or the subtraction below wraps around.
  const size_t body = digestAt + qvk::NSHA1_DIGEST_SIZE + 4;
  const uint32_t length = static_cast<uint32_t>(image.size() - body);
  PutLE32(image, body - 4, length);
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  // The digest covers neither the head nor the length field, so a change to the head alone leaves
  // it valid.
  qvk::NCalcSha1(digest, image.data() + body, length);
  image.replace(digestAt, sizeof(digest), reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string BuildIdtb(const std::vector<IdRecord>& records, uint32_t maxId) {
  DataImageWriter w("IDTB", 0, 72);
  // Count and offset pairs share the head: the block pair takes 8 and 12, the table pair 16 and
  // 20.
  const uint32_t table = w.Table(16, 8, records.size());
  w.Put32(24, maxId);
  w.BeginBlock(8);
  for (size_t i = 0; i < records.size(); ++i) {
    w.Put32(table + 8 * i, static_cast<uint32_t>(records[i].id));
    // Text runs first, as the argument of Put32, so the name is already in the block when its
    // offset is patched into the entry.
    w.Put32(table + 8 * i + 4, w.Text(records[i].name));
  }
  w.EndBlock("morrow quilt");
  return w.Seal(kIdtbDigestAt);
}

std::string BuildCrsd(const std::vector<ResSetRecord>& records, uint32_t maxId) {
  DataImageWriter w("CRSD", 0, 52);
  const uint32_t table = w.Table(16, 24, records.size());
  w.Put32(24, maxId);
  w.BeginBlock(8);
  for (size_t i = 0; i < records.size(); ++i) {
    const ResSetRecord& r = records[i];
    const size_t entry = table + 24 * i;
    w.Put32(entry, static_cast<uint32_t>(r.id));
    w.Put32(entry + 4, w.Text(r.name));
    w.Put32(entry + 8, w.Text(r.folder));
    w.Put32(entry + 12, w.Text(r.atd));
    w.Put32(entry + 16, w.Text(r.cpd));
    // The kind fills a single byte, -1 becoming 0xFF, and the three bytes after it stay zero.
    w.Bytes()[entry + 20] = static_cast<char>(r.kind);
  }
  w.EndBlock("fent doy");
  return w.Seal(kCrsdDigestAt);
}

std::string BuildNntb(const std::vector<std::pair<std::string, std::string>>& pairs) {
  DataImageWriter w("NNTB", 0, 48);
  const uint32_t table = w.Table(16, 8, pairs.size());
  w.BeginBlock(8);
  for (size_t i = 0; i < pairs.size(); ++i) {
    w.Put32(table + 8 * i, w.Text(pairs[i].first));
    w.Put32(table + 8 * i + 4, w.Text(pairs[i].second));
  }
  w.EndBlock("harbor finch");
  return w.Seal(kNntbDigestAt);
}

std::string BuildAtdt(const std::vector<AtdMotion>& motions, bool encipher) {
  DataImageWriter w("ATDT", 0, 52);
  const uint32_t table = w.Table(20, 28, motions.size());
  std::vector<uint32_t> records;
  // The direction records are appended before BeginBlock; later they would land among the texts
  // and be enciphered with them.
  for (size_t i = 0; i < motions.size(); ++i) {
    const size_t count = motions[i].directions.size();
    // A motion without directions keeps record offset 0, which goes into its entry beside a count
    // of 0.
    records.push_back(count ? w.AppendZeros(16 * count) : 0);
    // Replaces as many bytes as it inserts, so the image keeps its size. The name has the four
    // bytes before the archive offset at 4, and what it does not fill stays zero.
    for (size_t d = 0; d < count; ++d)
      w.Bytes().replace(records[i] + 16 * d, motions[i].directions[d].name.size(),
                        motions[i].directions[d].name);
  }
  // This flag has to agree with the key choice at EndBlock below, since it records whether the
  // texts are enciphered.
  w.Put32(8, encipher ? 1 : 0);
  w.BeginBlock(12);
  for (size_t i = 0; i < motions.size(); ++i) {
    const AtdMotion& m = motions[i];
    const size_t entry = table + 28 * i;
    w.Put32(entry + 4, w.Text(m.name));
    w.Put32(entry + 8, w.Text(m.second));
    w.Put32(entry + 12, m.loops);
    w.Put32(entry + 20, static_cast<uint32_t>(m.directions.size()));
    w.Put32(entry + 24, records[i]);
    for (size_t d = 0; d < m.directions.size(); ++d) {
      w.Put32(records[i] + 16 * d + 4, w.Text(m.directions[d].archive));
      w.Put32(records[i] + 16 * d + 8, w.Text(m.directions[d].anim));
      w.Put32(records[i] + 16 * d + 12, m.directions[d].flip);
    }
  }
  w.EndBlock(encipher ? "lumo kip" : nullptr);
  return w.Seal(kAtdtDigestAt);
}

std::string BuildCpdt(const std::vector<CpdPart>& parts, bool encipher) {
  DataImageWriter w("CPDT", 0, 52);
  const uint32_t table = w.Table(20, 56, parts.size());
  w.Put32(8, encipher ? 1 : 0);
  w.BeginBlock(12);
  for (size_t i = 0; i < parts.size(); ++i) {
    const CpdPart& p = parts[i];
    const size_t entry = table + 56 * i;
    w.Put32(entry + 12, w.Text(p.kind));
    w.Put32(entry + 16, w.Text(p.partId));
    w.Put32(entry + 24, w.Text(p.paletteArchive));
    w.Put32(entry + 28, w.Text(p.animArchive));
    w.Put32(entry + 32, w.Text(p.paletteFile));
    w.Put32(entry + 40, w.Text(p.anim0));
    w.Put32(entry + 48, w.Text(p.anim1));
    // The zeroed entry already holds 0 for a missing bank. Each bank follows its animation: 40 and
    // 44 for the first, 48 and 52 for the second.
    if (!p.bank0.empty()) w.Put32(entry + 44, w.Text(p.bank0));
    if (!p.bank1.empty()) w.Put32(entry + 52, w.Text(p.bank1));
  }
  w.EndBlock(encipher ? "wisp ora" : nullptr);
  return w.Seal(kCpdtDigestAt);
}

namespace {

// One level of an ANMD image: records of recordSize bytes behind a table of
// their offsets (count at countAt); record i holds counts[i] sub-records of
// subSize bytes behind a table of offsets from the record (count at
// subCountAt, table at subCountAt + 4); with keyAt, each sub-record links
// an 8-byte key from its own start there.
void AppendAnmdLevel(DataImageWriter& w, size_t countAt, const std::vector<uint32_t>& counts,
                     size_t recordSize, size_t subCountAt, size_t subSize, size_t keyAt) {
  // Example with one cell of two parts behind the 28-byte head: table at 28, record at 32,
  // sub-table at 44, parts at 52 and 60. The table then holds 32, the record holds 12 for its
  // sub-table, and the sub-table holds 20 and 28.
  const uint32_t table = w.AppendZeros(4 * counts.size());
  w.Put32(countAt, static_cast<uint32_t>(counts.size()));
  // Unlike Table, this level stores offset 0 when it has no records.
  w.Put32(countAt + 4, counts.empty() ? 0 : table);
  for (size_t i = 0; i < counts.size(); ++i) {
    const uint32_t record = w.AppendZeros(recordSize);
    w.Put32(table + 4 * i, record);
    w.Put32(record + subCountAt, counts[i]);
    if (counts[i] == 0) continue;
    const uint32_t subTable = w.AppendZeros(4 * counts[i]);
    // From here down offsets count from the record, while the outer table counts from the image
    // start.
    w.Put32(record + subCountAt + 4, subTable - record);
    for (uint32_t j = 0; j < counts[i]; ++j) {
      const uint32_t sub = w.AppendZeros(subSize);
      w.Put32(subTable + 4 * j, sub - record);
      // keyAt 0 means "no key", so a key link can never sit in a sub-record's first word.
      if (keyAt != 0) w.Put32(sub + keyAt, w.AppendZeros(8) - sub);
    }
  }
}

}  // namespace

std::string BuildAnmd(const std::vector<uint32_t>& cellParts, const std::vector<uint32_t>& animTracks) {
  DataImageWriter w("ANMD", 1, 28);
  AppendAnmdLevel(w, 12, cellParts, 12, 4, 8, 0);
  // A track's key link is the last word of its 24 bytes, at 20.
  AppendAnmdLevel(w, 20, animTracks, 16, 8, 24, 20);
  return w.Bytes();
}

std::string BuildBnkdHead(uint16_t version) {
  DataImageWriter w("BNKD", version, 12);
  return w.Bytes();
}

std::string BuildMapd(const std::vector<uint32_t>& groupA, const std::vector<uint32_t>& groupB) {
  DataImageWriter w("MAPD", 3, 32);
  const uint32_t table = w.AppendZeros(4 * (groupA.size() + groupB.size()));
  w.Put32(24, static_cast<uint32_t>(groupA.size()));
  w.Put32(28, static_cast<uint32_t>(groupB.size()));
  // One table serves both groups, A's offsets first, and slot runs on from one group into the
  // next. With one id in each, the table is at 32, the entries are at 40 and 48, and the slots at
  // 32 and 36 point to them.
  size_t slot = table;
  for (const std::vector<uint32_t>* group : {&groupA, &groupB}) {
    for (uint32_t id : *group) {
      const uint32_t entry = w.AppendZeros(8);
      w.Put32(entry, id);
      w.Put32(slot, entry);
      slot += 4;
    }
  }
  return w.Bytes();
}

std::string BuildMapi(const std::vector<uint32_t>& blockItems, uint32_t listCount) {
  DataImageWriter w("MAPI", 5, 32);
  const uint32_t blocks = w.AppendZeros(4 * blockItems.size());
  w.Put32(24, static_cast<uint32_t>(blockItems.size()));
  w.Put32(20, w.AppendZeros(4));
  for (size_t i = 0; i < blockItems.size(); ++i) {
    // A block is 24 bytes plus one offset per item, and those offsets count from the block. A
    // single block of two items lies at 40 with its items at 72 and 80, stored as 32 and 40.
    const uint32_t block = w.AppendZeros(24 + 4 * blockItems[i]);
    w.Put32(blocks + 4 * i, block);
    w.Put32(block + 4, blockItems[i]);
    for (uint32_t j = 0; j < blockItems[i]; ++j) w.Put32(block + 24 + 4 * j, w.AppendZeros(8) - block);
  }
  // The list opens with its own count, and its entries hold offsets from the image start, not from
  // the list.
  const uint32_t list = w.AppendZeros(4 + 4 * listCount);
  w.Put32(28, list);
  w.Put32(list, listCount);
  for (uint32_t k = 0; k < listCount; ++k) w.Put32(list + 4 + 4 * k, w.AppendZeros(4));
  return w.Bytes();
}

std::string BuildEffectFile(const std::vector<uint16_t>& tags) {
  DataImageWriter w("EFCT", 0, 20);
  w.Put32(16, 20);
  for (uint16_t tag : tags) {
    // Any tag other than 1, 2 and 3 gets a bare 2-byte record. Records are appended without
    // alignment, so one that follows an end record at 20 starts at 22.
    const size_t size = tag == 1 ? 32 : tag == 2 ? 48 : tag == 3 ? 16 : 2;
    const size_t at = w.Bytes().size();
    w.Bytes().append(size, '\0');
    w.Bytes()[at] = static_cast<char>(tag);
    // Only parameter records carry their size, in the byte after the two of the tag.
    if (tag == 3) w.Bytes()[at + 2] = static_cast<char>(size);
  }
  return w.Bytes();
}

}  // namespace zorvtest
