/*
 * Turns route text into a plan, and a plan back into text for editing. Setting a route cuts the
 * text into tokens, appends them to a fresh plan, has the entries resolved, and then carries the
 * states of the old plan's entries over by id. The way back walks the entries in plan order and
 * reduces each id to its identifier, with an altitude suffix where one is set.
 */
#include "nav/RouteText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "navdb/ElevatedSiteRecord.h"
#include "nav/PlanResolver.h"

namespace kestra {

std::string AltitudeSuffix(int feet) {
  char text[32];
  // The suffix counts hundreds of feet, and the decimal appears only when it is needed: 12000
  // gives "@120", 10550 gives "@105.5".
  if (feet % 100 == 0)
    std::snprintf(text, sizeof text, "@%.0lf", feet * 0.01);
  else
    std::snprintf(text, sizeof text, "@%.1lf", feet * 0.01);
  return text;
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SetRouteText(std::unique_ptr<FlightPlan>& plan, std::string_view text, bool splitAtSpaces,
                         bool newPlan, bool autoSequence, bool databaseReady, RecordService& service,
                         PlanFixes& planFixes) {
  // The old plan is kept alive to the end of the call, because its entry states are read after the
  // new plan is resolved.
  std::unique_ptr<FlightPlan> old = std::move(plan);
  plan = std::make_unique<FlightPlan>(service, autoSequence);
  // Lines may end with CR, LF or CR LF; the empty token between CR and LF is skipped.
  const std::string_view separators = splitAtSpaces ? "\r\n ," : "\r\n";
  std::string token;
  auto flush = [&] {
    std::string_view trimmed = Trim(token);
    // Blank tokens are dropped here, so several separators in a row add no entries.
    if (!trimmed.empty() && trimmed.front() != ';') plan->Append(trimmed);
    token.clear();
  };
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) flush();
    else token += c;
  }
  // The last token has no separator after it and would be lost without this.
  flush();

  std::string error = ResolvePlanEntries(plan, databaseReady, splitAtSpaces, service, planFixes);
  // The resolving takes the plan by reference and may leave it empty, hence the test of the
  // pointer. Copying states waits until now so that the ids compared are the resolved ones.
  if (plan && old && !newPlan) {
    std::map<std::string, uint8_t> oldStates;
    // When an id occurs twice in the old plan, emplace keeps the state of the first, and each
    // entry with that id in the new plan receives it.
    for (size_t i = 0; i < old->Count(); ++i) oldStates.emplace(old->EntryAt(i).id, old->EntryAt(i).state);
    for (size_t i = 0; i < plan->Count(); ++i) {
      auto it = oldStates.find(plan->EntryAt(i).id);
      if (it != oldStates.end()) plan->EntryAt(i).state = it->second;
    }
  }
  return error;
}

std::string PilotIdentOf(const std::string& key, const NavRecord* record) {
  std::string ident = IdentOfKey(key);
  // Three capitals must follow the prefix: "a.JFK" qualifies, "a.1B9" does not and keeps its plain
  // identifier.
  bool threeLetterAirport = key.size() == 5 && key.compare(0, 2, "a.") == 0 &&
                            std::isupper(static_cast<unsigned char>(key[2])) &&
                            std::isupper(static_cast<unsigned char>(key[3])) &&
                            std::isupper(static_cast<unsigned char>(key[4]));
  if (threeLetterAirport && record && record->GetType() == kTypeAirport) {
    // The cast relies on the type test above. A zero letter means that nothing is put in front.
    char letter = static_cast<char>(static_cast<const ElevatedSiteRecord*>(record)->sourceLetter);
    if (letter) ident = letter + ident;
  }
  return ident;
}

std::string RouteEditText(FlightPlan& plan) {
  std::string text;
  size_t it = plan.First();
  while (PlanEntry* entry = plan.Next(it)) {
    // The record is looked up only for keys of the length and prefix that can gain a letter;
    // PilotIdentOf makes the stricter test for capitals.
    const bool mayNeedRecord = entry->id.size() == 5 && entry->id.compare(0, 2, "a.") == 0;
    std::string ident = PilotIdentOf(entry->id, mayNeedRecord ? plan.GetRecord(*entry) : nullptr);
    if (entry->altitude != kNoAltitude) ident += AltitudeSuffix(entry->altitude);
    if (!text.empty()) text += ' ';
    text += ident;
  }
  return text;
}

}  // namespace kestra
