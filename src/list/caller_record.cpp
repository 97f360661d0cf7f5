/*
 * Builds a caller record from bytes at fixed offsets, so the compiler's padding and the machine's
 * byte order play no part.
 */
#include "list/caller_record.h"

namespace peltaris {

namespace {

uint16_t Word(const uint8_t* bytes, int offset) {
  // The low byte comes first: 0xCC, 0x07 gives 204 + 7 * 256 = 1996.
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Bytes beyond the stored length are ignored.
ShortText StoredText(const uint8_t* bytes, int offset) {
  // A length byte is at most 255, so the text stays within its 256-byte field.
  return TextOf(bytes + offset + 1, bytes[offset]);
}

}  // namespace

CallerRecord DecodeCallerRecord(const uint8_t bytes[kCallerRecordSize]) {
  CallerRecord record;
  record.CallerName = StoredText(bytes, 0);
  record.CallerCity = StoredText(bytes, 256);
  record.SuffixNumber = bytes[512];
  record.LocalLogon = bytes[513];
  record.CallDay = Word(bytes, 518);
  record.CallMonth = Word(bytes, 520);
  record.CallYear = Word(bytes, 522);
  record.CallHour = Word(bytes, 524);
  record.CallMinute = Word(bytes, 526);
  return record;
}

}  // namespace peltaris
