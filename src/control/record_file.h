// Files of fixed-size records, read from their start. Errors stay pending
// like those of text files: 100 for a record read short, 103 for a file
// that is not open.
#pragma once

#include <cstdint>

#include "control/short_text.h"
#include "io/platform.h"

namespace peltaris {

struct RecordFile {
  bool open = false;
  Handle handle = -1;
  uint32_t recordSize = 0;
  uint64_t position = 0;
};

// Opens an existing file for reading and writing.
void OpenRecordFile(RecordFile& file, const ShortText& name, uint32_t recordSize);
// The byte position has reached the file's size.
bool RecordFileAtEnd(RecordFile& file);
// Reads exactly one record into bytes.
void ReadRecord(RecordFile& file, uint8_t* bytes);
void CloseRecordFile(RecordFile& file);
void EraseFile(const ShortText& name);

}  // namespace peltaris
