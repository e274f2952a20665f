/*
 * Holds the duplicate rule's letter as an atomic in the process state, so the loading thread can
 * set it while others read it, and derives from it the second key an airport may be known by. The
 * settings functions take the store from the caller and leave the process letter alone.
 */
#include "navdb/loading/IcaoLetter.h"

#include "core/ProcessState.h"
#include "core/SettingsStore.h"

namespace kestra {
namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kIcaoPrefix = "IcaoPrefix";

}  // namespace

char IcaoLetter() { return ProcessState::Get().icaoLetter.load(); }
void SetIcaoLetter(char letter) { ProcessState::Get().icaoLetter.store(letter); }

std::string AlternateAirportKey(std::string_view ident, char letter) {
  if (letter == 0) return {};
  // The length test keeps short identifiers whole: with 'K', "KXY" becomes "a.KKXY", not "a.XY".
  if (!ident.empty() && ident.front() == letter && ident.size() >= 4) {
    return "a." + std::string(ident.substr(1));
  }
  return "a." + std::string(1, letter) + std::string(ident);
}

char IcaoLetterFromSettings(SettingsStore& settings) {
  std::string text = settings.GetString(kOptions, kIcaoPrefix, "");
  return text.empty() ? 0 : text.front();
}

void FillIcaoPrefixSetting(SettingsStore& settings, char letter) {
  // An option that already has text is the pilot's choice and is not overwritten.
  if (letter == 0 || !settings.GetString(kOptions, kIcaoPrefix, "").empty()) return;
  settings.SetString(kOptions, kIcaoPrefix, std::string(1, letter), true);
}

}  // namespace kestra
