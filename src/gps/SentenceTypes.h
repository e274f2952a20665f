#pragma once
#include <cstdint>
#include <string_view>

namespace kestra {

// The sentences the fix state reads, told apart by their type whatever the talker: "$GPRMC",
// "$GNRMC", "$GLRMC" and "$BDRMC" are all RMC. A proprietary sentence ("$P" and the maker's
// letters) is named by its whole identifier instead.
enum class SentenceKind : uint8_t { kRmc, kGga, kGns, kGll, kVtg, kGsa, kGsv, kZda, kFlarmStatus, kFlarmTraffic };

// How a checked sentence waits in the queue for the next display tick.
enum class QueuePolicy : uint8_t {
  kNewest,          // a newer one of the same kind replaces it
  kEvery,           // every one is kept (several of the kind make up one report)
  kWhileCapturing,  // every one, but only while a page asks for the satellites
};

struct SentenceType {
  std::string_view code;  // "RMC" after a two-letter talker; a proprietary one's whole name
  bool proprietary;
  SentenceKind kind;
  QueuePolicy queue;
  int minFields;  // fewer fields (the identifier counted) and the sentence is rejected
  const char* failText;  // the trace text of a rejection
};

// The type of a sentence identifier ("$GNRMC", "$PFLAU"); null for sentences the fix state does
// not read. The talker is any two capital letters. `ignoreCase`: "$gnrmc" counts too.
const SentenceType* FindSentenceType(std::string_view identifier, bool ignoreCase = false);

// The talker of "$GNRMC" ("GN"); empty for proprietary and unknown identifiers.
std::string_view TalkerOf(std::string_view identifier);

}  // namespace kestra
