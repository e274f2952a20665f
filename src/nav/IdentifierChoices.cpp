/*
 * Builds the list of suggestions for a partly typed identifier. Database hits and matching user
 * fixes are gathered as owned records, sorted together and turned into display matches; the second
 * overload fills in the arguments from the document.
 */
#include "nav/IdentifierChoices.h"

#include <memory>

#include "core/TextCase.h"
#include "nav/CKestraDoc.h"
#include "nav/UserFixes.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"

namespace kestra {

std::vector<NameMatch> IdentifierChoices(std::string_view typed, NavDatabase* database, const UserFixes* fixes,
                                         const GeoPoint& from, DistanceUnit unit, size_t maxCount) {
  std::vector<NameMatch> choices;
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  // Blanks are trimmed and letters raised first, so " ho " searches for "HO" and a text of blanks
  // alone gives no choices.
  const std::string prefix = AsciiUpper(typed);
  if (prefix.empty() || maxCount == 0) return choices;
  std::vector<std::unique_ptr<NavRecord>> records;
  if (database) records = database->FindByIdent(prefix, maxCount);
  if (fixes) {
    for (const auto& [key, fix] : fixes->All()) {
      // "U.HOME" is offered for "U.H" and for "HO" alike: the pilot knows the fix by its name.
      std::string_view ident = fix->GetKey(true);
      // An identifier shorter than the prefix compares unequal, so it needs no length check.
      const bool match = ident.compare(0, prefix.size(), prefix) == 0 ||
                         (ident.substr(0, 2) == "U." && ident.substr(2).compare(0, prefix.size(), prefix) == 0);
      if (match) records.push_back(fix->Clone());
    }
  }
  // User fixes were added without a limit, so the merged list is sorted against maxCount here.
  SortByIdent(records, maxCount);
  choices.reserve(records.size());
  for (const auto& record : records) choices.push_back(MatchOf(*record, from, unit));
  return choices;
}

std::vector<NameMatch> IdentifierChoices(std::string_view typed, CKestraDoc& doc, size_t maxCount) {
  return IdentifierChoices(typed, doc.Database(), &doc.UserFixList(), doc.CurrentPosition(), doc.Options().Unit(),
                           maxCount);
}

}  // namespace kestra
