#pragma once
#include <span>
#include <vector>

#include "display/common/ColorTable.h"
#include "display/common/RgbColor.h"

namespace kestra {

// The texts the pages draw in scheme colours and what lies directly behind each, so that their
// contrast can be checked for any scheme (and is, for the built-in ones, by the tests).
struct TextColourPair {
  enum Backing {
    kBox,     // on a box of `backingKey`
    kHalo,    // ringed by the halo that reads against `backingKey` (ReadableBacking)
    kTextOn,  // on a box of `backingKey`, in the text colour that reads on it (ReadableText)
  };
  const char* where;
  const char* textKey;
  const char* backingKey;
  Backing backing;
};
std::span<const TextColourPair> TextColourPairs();

// A pair's colours in one scheme and their contrast ratio.
struct TextContrast {
  const TextColourPair* pair;
  RgbColor text, backing;
  double ratio;
};
std::vector<TextContrast> TextContrasts(const SchemeEntries& scheme);

}  // namespace kestra
