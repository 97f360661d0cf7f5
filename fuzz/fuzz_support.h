// Shared pieces of the fuzz targets: property checks and the reference
// line splitter.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/short_text.h"

namespace peltaris {

#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)

// The lines of a text file by the door's rules, each whole: a line ends at
// CR LF, a lone CR or a lone LF, and nothing from a Ctrl-Z on is read.
inline std::vector<std::string> ReferenceLines(const std::string& data) {
  const std::string body = data.substr(0, data.find('\x1a'));
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < body.size(); ++i) {
    const char byte = body[i];
    if (byte == '\r' || byte == '\n') {
      lines.push_back(line);
      line.clear();
      if (byte == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else {
      line += byte;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

inline std::string Bytes(const ShortText& text) {
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

inline ShortText TextFrom(const std::string& bytes) {
  return TextOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace peltaris
