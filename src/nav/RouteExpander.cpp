/*
 * Expands a typed route of fixes and airways into a plain list of fixes. ExpandRoute splits and
 * normalises the text, loads the airways it names into airways_, and passes the tokens to
 * ExpandTokens. That copies fixes and calls ExpandAirway for the rest, which calls ExpandTokens
 * again when one airway leads into another. airways_ must therefore stay filled until the
 * outermost call returns. Errors travel up as texts, an empty one meaning success.
 */
#include "nav/RouteExpander.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "nav/PlanFixes.h"

namespace kestra {

namespace {

std::vector<std::string> SplitRoute(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    if (c == '\r') continue;
    if (separators.find(c) != std::string_view::npos) {
      // Empty tokens are not stored, so repeated or trailing separators do no harm and callers may
      // read token.front().
      if (!token.empty()) tokens.push_back(std::move(token));
      // A moved-from string has an unspecified value, so it is cleared before reuse.
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

void DropRepeats(std::vector<std::string>& tokens) {
  // std::unique removes adjacent repeats only: "A A B A" becomes "A B A", so a route may return to
  // a fix.
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
}

// A token's "@" suffix must be a number; false when it is not.
bool SuffixReadable(std::string_view token) {
  size_t at = token.find('@');
  if (at == std::string_view::npos) return true;
  double value = 0;
  return TryParseDouble(token.substr(at + 1), value);
}

std::string_view AirwayName(std::string_view token) {
  // A leading "@" marks the token as an airway even if a fix has the same name.
  if (!token.empty() && token.front() == '@') token.remove_prefix(1);
  return token;
}

}  // namespace

// A token without "@" comes back whole, since substr accepts npos as a length. A token that starts
// with "@" gives an empty text.
std::string_view TokenIdent(std::string_view token) { return token.substr(0, token.find('@')); }

RouteExpander::RouteExpander(Lookup lookup, AirwayRoutes airways, PlanFixes& planFixes)
    : lookup_(std::move(lookup)), airwayRoutes_(std::move(airways)), planFixes_(planFixes) {}

std::optional<std::string> RouteExpander::KeyOf(std::string_view ident) {
  const NavRecord* record = lookup_(ident);
  if (!record) return std::nullopt;
  // The key is copied, so it does not depend on the record after the next look-up. Comparing keys
  // lets two spellings of one fix match.
  return std::string(record->GetKey());
}

std::vector<std::optional<GeoPoint>> RouteExpander::Positions(const std::vector<std::string>& fixes) {
  std::vector<std::optional<GeoPoint>> positions;
  for (const std::string& fix : fixes) {
    const NavRecord* record = lookup_(fix);
    // Fixes without a usable position keep an empty slot, so an index into the positions is also
    // an index into the fixes. ExpandAirway relies on this when it uses the crossing's indexes.
    if (record && record->position.IsValid()) positions.emplace_back(record->position);
    else positions.emplace_back(std::nullopt);
  }
  return positions;
}

bool RouteExpander::IsAirway(const std::string& name) { return airwayRoutes_ && !airwayRoutes_(name).empty(); }

void RouteExpander::MatchLetterCase(std::vector<std::string>& tokens) {
  for (std::string& token : tokens) {
    // A key prefix ("a.", "v.") keeps its letter.
    const size_t keep = token.size() >= 2 && token[1] == '.' ? 2 : 0;
    std::string upper = token.substr(0, keep) + AsciiUpper(std::string_view(token).substr(keep));
    // A token is changed only if it finds nothing as typed and its upper-case form finds
    // something. Otherwise it stays as typed, and an error text quotes it that way.
    if (upper == token) continue;
    const bool airway = !token.empty() && token.front() == '@';
    if (airway ? IsAirway(std::string(AirwayName(token))) : lookup_(TokenIdent(token)) || IsAirway(token)) continue;
    if (airway ? IsAirway(std::string(AirwayName(upper))) : lookup_(TokenIdent(upper)) || IsAirway(upper))
      token = std::move(upper);
  }
}

std::string RouteExpander::ExpandRoute(std::string_view text, std::vector<std::string>& result) {
  std::vector<std::string> tokens = SplitRoute(text, " ,\n");
  // Case is matched before repeats are dropped, so "sea SEA" can collapse into one token.
  MatchLetterCase(tokens);
  DropRepeats(tokens);
  airways_.clear();
  // Every token, the first one too, so that a route starting with an airway is told so.
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string name(AirwayName(tokens[i]));
    if (airways_.count(name) || !airwayRoutes_) continue;
    std::vector<std::vector<std::string>> routes;
    for (const std::string& route : airwayRoutes_(name)) {
      std::vector<std::string> fixes = SplitRoute(route, " ");
      // An airway can have several sections, each a list of fixes; blank ones are left out so that
      // a stored section has at least one fix.
      if (!fixes.empty()) routes.push_back(std::move(fixes));
    }
    if (!routes.empty()) airways_.emplace(name, std::move(routes));
  }
  result.clear();
  // After an error, `result` can still hold the fixes expanded before it, so callers must go by
  // the returned text.
  std::string error = ExpandTokens(tokens, result);
  airways_.clear();
  if (!error.empty()) return error;
  // Expansion can create neighbours that are equal, as when a junction is also the entry fix.
  DropRepeats(result);
  return {};
}

std::string RouteExpander::ExpandTokens(const std::vector<std::string>& tokens, std::vector<std::string>& result) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token.front() != '@') {
      if (!SuffixReadable(token)) return LoadString(strings::kInvalidAltitude);
      // A name that is both a fix and an airway is taken as the fix here.
      if (lookup_(TokenIdent(token))) {
        result.push_back(token);
        continue;
      }
    }
    bool finished = false;
    std::string error = ExpandAirway(tokens, i, result, finished);
    // Without `finished` the loop goes on to the token after the airway, and that step adds the
    // exit fix. ExpandAirway therefore leaves the exit out.
    if (!error.empty() || finished) return error;
  }
  return {};
}

// Expands the airway at tokens[i]. `finished` is set when the expansion consumed the rest of
// the tokens (a junction or a crossing with a second airway).
std::string RouteExpander::ExpandAirway(const std::vector<std::string>& tokens, size_t i,
                                        std::vector<std::string>& result, bool& finished) {
  const std::string name(AirwayName(tokens[i]));
  auto airway = airways_.find(name);
  if (airway == airways_.end())
    return FormatString(dataExpired_ ? strings::kAirwayNotFound : strings::kIdentNotFound, std::string(TokenIdent(name)));
  // An airway needs a neighbour on both sides; these two checks also keep the i - 1 and i + 1
  // accesses below in range.
  if (i == 0) return FormatString(strings::kNoLeadingFix, name);
  if (i + 1 == tokens.size()) return FormatString(strings::kNoTrailingFix, name);
  if (!SuffixReadable(tokens[i - 1]) || !SuffixReadable(tokens[i + 1])) return LoadString(strings::kInvalidAltitude);

  const std::string entryIdent(TokenIdent(tokens[i - 1]));
  const std::string exitIdent(TokenIdent(tokens[i + 1]));
  const std::optional<std::string> entryKey = KeyOf(entryIdent);
  const std::optional<std::string> exitKey = KeyOf(exitIdent);

  std::string recorded;
  // The first error is kept while other sections are tried, and it is returned only if none of
  // them works.
  auto record = [&](std::string error) {
    if (recorded.empty()) recorded = std::move(error);
  };

  for (const std::vector<std::string>& fixes : airway->second) {
    std::optional<size_t> e, x;
    for (size_t k = 0; k < fixes.size(); ++k) {
      // Looking up stops once both ends are known, and the first match of each in the section
      // counts.
      std::optional<std::string> key = (e && x) ? std::nullopt : KeyOf(fixes[k]);
      if (!key) continue;
      if (!e && entryKey && *key == *entryKey) e = k;
      if (!x && exitKey && *key == *exitKey) x = k;
    }
    if (!e) {
      record(FormatString(strings::kAirwayFixNotFound, entryIdent, name));
      continue;
    }
    if (x) {
      // Both ends on this section: the fixes strictly between them, from entry to exit.
      std::vector<std::string> between;
      bool complete = true;
      int step = *x > *e ? 1 : -1;
      // Equal ends leave nothing between them, and without that test k would step past x at once.
      // Entry 2 and exit 5 give fixes 3 and 4; entry 5 and exit 2 give 4 and 3.
      for (size_t k = *e + step; *x != *e && k != *x; k += step) {
        if (!lookup_(fixes[k])) {
          record(FormatString(strings::kAirwayFixNotFound, fixes[k], name));
          complete = false;
          break;
        }
        between.push_back(fixes[k]);
      }
      // The fixes were collected apart from `result`, so a failed section leaves nothing behind.
      if (!complete) continue;
      result.insert(result.end(), between.begin(), between.end());
      return {};
    }

    // The exit is no fix of this airway: it must be a second airway met at a junction or a
    // crossing.
    auto second = airways_.find(std::string(AirwayName(tokens[i + 1])));
    if (second == airways_.end()) {
      record(FormatString(strings::kAirwayFixNotFound, exitIdent, name));
      continue;
    }
    for (const std::vector<std::string>& other : second->second) {
      std::optional<size_t> junction;
      // The junction is the first fix in this section's own order that the other section also
      // lists, compared by text and not by key.
      for (size_t k = 0; k < fixes.size() && !junction; ++k)
        if (std::find(other.begin(), other.end(), fixes[k]) != other.end()) junction = k;
      if (junction) {
        std::vector<std::string> rest{fixes[*junction]};
        rest.insert(rest.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i + 1), tokens.end());
        std::vector<std::string> expanded;
        // The junction replaces the tokens up to and including this airway. As i is at least 1,
        // the new list is shorter than the current one, so the recursion ends.
        std::string error = ExpandTokens(rest, expanded);
        if (!error.empty()) {
          // An error from the rest of the route replaces the recorded one, because it tells of a
          // problem further along.
          recorded = error;
          continue;
        }
        int step = *junction > *e ? 1 : -1;
        // Adds the fixes strictly between entry and junction; the junction itself is the first
        // item of `expanded`. With entry 0 and junction 3, fixes 1 and 2 go in here.
        for (size_t k = *e + step; k != *junction && *junction != *e; k += step) result.push_back(fixes[k]);
        result.insert(result.end(), expanded.begin(), expanded.end());
        finished = true;
        return {};
      }

      std::optional<Crossing> crossing = FindCrossing(Positions(fixes), Positions(other));
      if (!crossing) {
        record(FormatString(strings::kAirwayFixNotFound, exitIdent, name));
        continue;
      }
      // Along the first airway from the entry toward the crossing, up to the last fix before it.
      std::vector<std::string> toCrossing;
      bool complete = true;
      const size_t later = crossing->laterFixA;  // the crossing lies between later - 1 and later
      // Entry 1 with later 4 gives fixes 2 and 3. Going backward, entry 5 with later 3 gives 4 and
      // then 3, since fix 3 still lies before the crossing.
      if (later > *e) {
        for (size_t k = *e + 1; k < later; ++k) toCrossing.push_back(fixes[k]);
      } else {
        for (size_t k = *e; k-- > later;) toCrossing.push_back(fixes[k]);
      }
      for (const std::string& fix : toCrossing) {
        if (!lookup_(fix)) {
          record(FormatString(strings::kAirwayFixNotFound, fix, name));
          complete = false;
          break;
        }
      }
      if (!complete) continue;
      // This reference is read after the recursive call below, which may make further fixes, so it
      // has to stay valid while more are added.
      const FixRecord& made = planFixes_.MakeFixAt(crossing->point);
      // The second airway needs an entry fix in front of it, so one of its own fixes stands there
      // during the recursion.
      std::vector<std::string> rest{other[crossing->laterFixB]};
      bool continuesOnSecond = false;
      if (i + 2 < tokens.size()) {
        std::string_view next = TokenIdent(tokens[i + 2]);
        continuesOnSecond = std::find(other.begin(), other.end(), next) != other.end() ||
                            airways_.count(std::string(AirwayName(tokens[i + 2]))) != 0;
      }
      // The second airway stays in the list if the route goes on to one of its fixes or to another
      // known airway. Otherwise its token is skipped, and the route goes from the crossing
      // straight to what follows, or ends there.
      size_t from = continuesOnSecond ? i + 1 : i + 2;
      rest.insert(rest.end(), tokens.begin() + static_cast<std::ptrdiff_t>(std::min(from, tokens.size())),
                  tokens.end());
      std::vector<std::string> expanded;
      std::string error = ExpandTokens(rest, expanded);
      if (!error.empty()) {
        recorded = error;
        continue;
      }
      result.insert(result.end(), toCrossing.begin(), toCrossing.end());
      result.push_back(made.GetKey(true));
      // The first item is the helper fix put in front of the list; the crossing fix takes its
      // place.
      if (!expanded.empty()) result.insert(result.end(), expanded.begin() + 1, expanded.end());
      finished = true;
      return {};
    }
  }
  return recorded.empty() ? FormatString(strings::kAirwayFixNotFound, entryIdent, name) : recorded;
}

// Treats longitude as x and latitude as y on a flat plane and tests each segment of one airway
// against those of the other. The first crossing in list order is returned, even if there are
// more.
std::optional<RouteExpander::Crossing> RouteExpander::FindCrossing(const std::vector<std::optional<GeoPoint>>& a,
                                                                   const std::vector<std::optional<GeoPoint>>& b) {
  struct Segment {
    GeoPoint first, second;  // by ascending longitude
    double slope;
    bool vertical;
    size_t laterIndex;
  };
  auto segments = [](const std::vector<std::optional<GeoPoint>>& fixes) {
    std::vector<Segment> out;
    std::optional<size_t> previous;
    for (size_t k = 0; k < fixes.size(); ++k) {
      // A fix without a position is bridged: its neighbours form one segment, and laterIndex still
      // counts in the full list.
      if (!fixes[k]) continue;
      if (previous) {
        GeoPoint p = *fixes[*previous], q = *fixes[k];
        Segment s{p, q, 0, p.lon == q.lon, k};
        if (s.vertical) {
          s.slope = q.lat > p.lat ? 10 : -10;
        } else {
          // Ordering the ends by longitude keeps the range test simple. laterIndex is not swapped,
          // because it follows the order of the airway.
          if (q.lon < p.lon) std::swap(s.first, s.second);
          s.slope = (s.second.lat - s.first.lat) / (s.second.lon - s.first.lon);
        }
        out.push_back(s);
      }
      previous = k;
    }
    return out;
  };
  for (const Segment& s1 : segments(a)) {
    for (const Segment& s2 : segments(b)) {
      // Parallel segments are skipped, which also keeps the divisor below from being zero.
      if ((s1.vertical && s2.vertical) || s1.slope == s2.slope) continue;
      // The longitude at which both lines have the same latitude. A line from (0,0) to (2,2) and
      // one from (0,2) to (2,0), as longitude and latitude, have slopes 1 and -1, so x is -2 / -2
      // = 1 and the latitude is 1 too.
      double x = ((s1.first.lat - s2.first.lat) + s2.first.lon * s2.slope - s1.first.lon * s1.slope) /
                 (s2.slope - s1.slope);
      auto within = [x](const Segment& s) { return x >= s.first.lon && x <= s.second.lon; };
      // The lines run on beyond their fixes, so x must lie within both segments, ends included.
      if (!within(s1) || !within(s2)) continue;
      return Crossing{GeoPoint((x - s1.first.lon) * s1.slope + s1.first.lat, x), s1.laterIndex, s2.laterIndex};
    }
  }
  return std::nullopt;
}

}  // namespace kestra
