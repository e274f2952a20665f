/*
 * Translates runway surface and lighting codes into display texts, and surface names back into
 * codes. Both tables are indexed by the code itself, so the position of an entry is its code.
 * Codes out of range get a fixed text, so the text look-ups never return null.
 */
#include "navdb/RunwayTexts.h"

#include <cstring>

namespace kestra {
namespace {

// The order matters beyond the texts: IsHardSurfaceCode takes 1 to 5 as hard, so ASPHALT to
// PERMANENT must keep these places.
constexpr const char* kSurfaces[] = {"UNKNOWN",   "ASPHALT",   "BRICK", "CONCRETE",
                                     "COMPOSITE", "PERMANENT", "GRASS", "EARTH",
                                     "GRAVEL",    "OTHER",     "WATER"};
constexpr int kSurfaceCount = sizeof kSurfaces / sizeof kSurfaces[0];

// Empty strings hold places 0, 29 and 49 so that the entries after them keep their codes, such as
// PAPI at 50.
constexpr const char* kLights[57] = {
    "",
    "PCL - Pilot Controlled Lgts",
    "SF - Sequenced Flashing Lgts",
    "TDZL - Touchdown Zone Lgts",
    "CL - Centerline Lgts System",
    "HIRL - High Intensity Rwy Lgts",
    "MIRL - Medium Intensity Rwy Lgts",
    "LIRL - Low Intensity Rwy Lgts",
    "RAIL - Rwy Alignment Lgts",
    "REIL - Rwy End Identifier Lgts",
    "A\t- ALSF-2",
    "A1 - ALSF-1",
    "A2 - SALS or SALSF",
    "A3 - SSALR",
    "A4 - MALS and MALSF or SSALS and SSALF",
    "A5 - MALSR",
    "AF - Overrun Centerline",
    "AI - Centerline and Bar",
    "B\t- US Configuration (b)",
    "BE - Hong Kong Curve",
    "BF - Center row",
    "BG - Left Center Row",
    "BN - Former NATO Standard\xA9",
    "BO - Center Row",
    "BP - NATO standard",
    "BQ - Center and Double Row",
    "BR - Portable Approach",
    "BS - Center Row",
    "G\t- Helicopter Approach Lgts (HALS)",
    "",
    "E - Two Parallel row",
    "F - Left Row (High Intensity)",
    "I - Air Force Overrun",
    "J - Calvert (British)",
    "M - Single Row Centerline",
    "N - Narrow Multi-cross",
    "O - Centerline High Intensity",
    "Q - Alternate Centerline and Bar",
    "S - Cross",
    "T - Center Row",
    "U - Singapore Centerline",
    "X - Centerline 2 Crossbars",
    "ODALS - Omni-directional Approach Lgts",
    "V   (VASI) - Visual Approach Slope Indicator",
    "V1 (T-VASI) - T-Visual Approach Slope Indicator",
    "V2 (PVASI) - Pulsating Visual Approach Slope Indicator",
    "V3 (JUMBO) - VASI with a TCH to accommodate long bodied or jumbo aircraft",
    "V4 - Tri-color Arrival Approach (TRICOLOR)",
    "V5 (APAP) - Alignment of Elements System",
    "",
    "PAPI - Precision Approach Path Indicator",
    "OLS - Optical landing",
    "WAVEOFF",
    "PORTABLE",
    "FLOODS",
    "LIGHTS",
    "LCVASI - Low Cost Visual Approach Slope Indicator",
};

}  // namespace

const char* SurfaceText(int code) {
  return code >= 0 && code < kSurfaceCount ? kSurfaces[code] : kSurfaces[0];
}

// The comparison is exact, case included, so "asphalt" gives 0, the same result as "UNKNOWN" or a
// null pointer.
int SurfaceFromText(const char* text) {
  if (!text) return 0;
  for (int i = 0; i < kSurfaceCount; ++i) {
    if (std::strcmp(kSurfaces[i], text) == 0) return i;
  }
  return 0;
}

bool IsHardSurfaceCode(int code) { return code >= 1 && code <= 5; }

// A caller can test the first character without a null check, as RunwayRecord::GetEndText does to
// skip codes without a text.
const char* LightingText(int code) { return code >= 0 && code <= 56 ? kLights[code] : ""; }

}  // namespace kestra
