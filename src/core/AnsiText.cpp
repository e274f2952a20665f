/*
 * Converts whole texts between UTF-8 and Windows-1252 through one 32-entry table. Toward single
 * bytes, a sequence is decoded to a code point and the table is searched for it; toward UTF-8, the
 * byte indexes the table directly. Neither direction reports an error to the caller.
 */
#include "core/AnsiText.h"

#include <cstdint>

namespace kestra {
namespace {

// Code points of the bytes 0x80 to 0x9F of Windows-1252 (0 where the byte is unassigned).
constexpr uint16_t kHighBytes[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char ByteFor(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // Code points below 0x80 have already returned, so the zero entries of unassigned bytes cannot
  // match here. 0x20AC is found at index 0 and gives byte 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kHighBytes[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Utf8ToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // `i + extra` is the index of the sequence's last byte, so a sequence cut off by the end of
    // the text returns the input whole, dropping what was converted so far.
    if (extra < 0 || (extra > 0 && i + extra >= text.size())) return std::string(text);
    // The mask keeps the lead byte's payload: for E2 82 AC, `extra` is 2 and the mask 0x0F,
    // leaving 2; the two following bytes then make it 0x82 and 0x20AC.
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c >> 6) != 2) return std::string(text);
      cp = cp << 6 | (c & 0x3F);
    }
    out += ByteFor(cp);
    i += extra + 1;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    uint32_t cp = static_cast<unsigned char>(c);
    if (cp >= 0x80 && cp < 0xA0) cp = kHighBytes[cp - 0x80] ? kHighBytes[cp - 0x80] : '?';
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are enough, since the largest value in the table is 0x2122.
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace kestra
