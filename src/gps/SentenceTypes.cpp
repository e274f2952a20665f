/*
 * Maps the identifier of a sentence to its row in a constant table, which says how the sentence is
 * queued and how many fields it needs. Ordinary identifiers are matched by the three letters after
 * the talker, proprietary ones by everything after the '$'. The returned pointers lead into the
 * table and stay valid for the whole run.
 */
#include "gps/SentenceTypes.h"

#include "core/TextCase.h"

namespace kestra {

namespace {

// One line per sentence type; a new type needs a line here and its parser in the fix state.
constexpr SentenceType kTypes[] = {
    {"RMC", false, SentenceKind::kRmc, QueuePolicy::kNewest, 12, " RMC FAILED"},
    {"GGA", false, SentenceKind::kGga, QueuePolicy::kNewest, 14, " GGA FAILED"},
    {"GNS", false, SentenceKind::kGns, QueuePolicy::kNewest, 13, " GNS FAILED"},
    {"GLL", false, SentenceKind::kGll, QueuePolicy::kNewest, 7, " GLL FAILED"},
    {"VTG", false, SentenceKind::kVtg, QueuePolicy::kNewest, 9, " VTG FAILED"},
    {"GSA", false, SentenceKind::kGsa, QueuePolicy::kEvery, 18, " GSA FAILED"},
    {"GSV", false, SentenceKind::kGsv, QueuePolicy::kWhileCapturing, 4, " GSV FAILED"},
    {"ZDA", false, SentenceKind::kZda, QueuePolicy::kNewest, 5, " ZDA FAILED"},
    // FLARM's traffic, for the traffic table: its state and alarm, and one sentence per aircraft.
    {"PFLAU", true, SentenceKind::kFlarmStatus, QueuePolicy::kEvery, 10, " PFLAU FAILED"},
    {"PFLAA", true, SentenceKind::kFlarmTraffic, QueuePolicy::kEvery, 12, " PFLAA FAILED"},
};

bool IsTalkerLetter(char c, bool ignoreCase) {
  return (c >= 'A' && c <= 'Z') || (ignoreCase && c >= 'a' && c <= 'z');
}

bool SameCode(std::string_view a, std::string_view b, bool ignoreCase) {
  return ignoreCase ? EqualsIgnoringCase(a, b) : a == b;
}

}  // namespace

std::string_view TalkerOf(std::string_view identifier) {
  // Six characters are the '$', two talker letters and three type letters. A 'P' right after the
  // '$' marks a proprietary sentence, which has no talker. Either letter case is accepted, and the
  // result is a view into `identifier`.
  if (identifier.size() != 6 || identifier[0] != '$' || identifier[1] == 'P' || identifier[1] == 'p') return {};
  if (!IsTalkerLetter(identifier[1], true) || !IsTalkerLetter(identifier[2], true)) return {};
  return identifier.substr(1, 2);
}

const SentenceType* FindSentenceType(std::string_view identifier, bool ignoreCase) {
  if (identifier.size() < 2 || identifier[0] != '$') return nullptr;
  // A lower-case 'p' marks a proprietary sentence only with `ignoreCase`; otherwise it fails the
  // talker test below.
  const bool proprietary = identifier[1] == 'P' || (ignoreCase && identifier[1] == 'p');
  std::string_view code;
  if (proprietary) {
    // "$PFLAU" is looked up as "PFLAU", while "$GNRMC" is looked up as "RMC" further down.
    code = identifier.substr(1);
  } else {
    if (identifier.size() != 6 || !IsTalkerLetter(identifier[1], ignoreCase) ||
        !IsTalkerLetter(identifier[2], ignoreCase))
      return nullptr;
    code = identifier.substr(3);
  }
  for (const SentenceType& type : kTypes)
    if (type.proprietary == proprietary && SameCode(code, type.code, ignoreCase)) return &type;
  return nullptr;
}

}  // namespace kestra
