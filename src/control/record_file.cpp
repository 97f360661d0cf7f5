/*
 * Reads fixed-size records through platform handles and leaves failures in PendingIoError for the
 * caller to check. While an error is pending, Usable turns reads and end tests away, so the first
 * failure also stops what follows.
 */
#include "control/record_file.h"

#include "control/errors.h"

namespace peltaris {

namespace {

void SetPending(uint16_t number) {
  if (PendingIoError == 0) PendingIoError = number;
}

bool Usable(RecordFile& file) {
  if (PendingIoError != 0) return false;
  if (!file.open) {
    PendingIoError = 103;
    return false;
  }
  return true;
}

}  // namespace

void OpenRecordFile(RecordFile& file, const ShortText& name, uint32_t recordSize) {
  file = RecordFile{};
  char systemName[kShortTextCapacity + 1];
  ToSystemName(name, systemName);
  Handle handle = -1;
  const uint16_t error = Os().OpenFile(systemName, OpenMode::kReadWrite, &handle);
  if (error != 0) {
    PendingIoError = error;
    return;
  }
  file.open = true;
  file.handle = handle;
  file.recordSize = recordSize;
}

bool RecordFileAtEnd(RecordFile& file) {
  // Answering true ends a read loop on failure; only PendingIoError tells this from the real end.
  if (!Usable(file)) return true;
  uint64_t size = 0;
  const uint16_t error = Os().FileSize(file.handle, &size);
  if (error != 0) {
    SetPending(error);
    return true;
  }
  // A trailing piece is not the end: with 530-byte records in 600 bytes, the second ReadRecord
  // gets 70 and leaves 100 pending.
  return file.position >= size;
}

void ReadRecord(RecordFile& file, uint8_t* bytes) {
  if (!Usable(file)) return;
  uint32_t total = 0;
  while (total < file.recordSize) {
    uint32_t got = 0;
    const uint16_t error = Os().ReadFile(file.handle, bytes + total, file.recordSize - total, &got);
    if (error != 0) {
      SetPending(error);
      return;
    }
    // No bytes and no error means the end of the file; without the break the loop would never
    // finish.
    if (got == 0) break;
    total += got;
  }
  file.position += total;
  if (total < file.recordSize) SetPending(100);
}

// Works with an error pending too, so the handle is still released.
void CloseRecordFile(RecordFile& file) {
  if (!file.open) {
    PendingIoError = 103;
    return;
  }
  const uint16_t error = Os().CloseFile(file.handle);
  file = RecordFile{};
  if (error != 0) PendingIoError = error;
}

void EraseFile(const ShortText& name) {
  // With an error pending the file stays in place.
  if (PendingIoError != 0) return;
  char systemName[kShortTextCapacity + 1];
  ToSystemName(name, systemName);
  const uint16_t error = Os().DeleteFile(systemName);
  if (error != 0) PendingIoError = error;
}

}  // namespace peltaris
