#pragma once
#include <string>

namespace kestra {

class SettingsStore;

// The ICAO prefix letter of the duplicate rules ('K' for the United States), one per process;
// 0 while none is known.
char IcaoLetter();
void SetIcaoLetter(char letter);

// The airport key that the letter rule makes equal to "a." + ident: without the letter when
// the identifier begins with it and has at least 4 characters ("KXYZ" -> "a.XYZ"), else with
// it ("XYZ" -> "a.KXYZ"). Empty without a letter.
std::string AlternateAirportKey(std::string_view ident, char letter);

// The letter of the "IcaoPrefix" option (section "Options"), 0 when the option is empty.
char IcaoLetterFromSettings(SettingsStore& settings);
// Fills an empty "IcaoPrefix" option with the letter the loaded database uses.
void FillIcaoPrefixSetting(SettingsStore& settings, char letter);

}  // namespace kestra
