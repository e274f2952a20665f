/*
 * Holds the table of text and backing colour keys and resolves it against a scheme to measure
 * contrast. TextContrasts reads the entries passed to it, so a scheme can be measured without
 * being the one in use. Where a pair's kind adapts one colour to the other, the ratio is taken
 * after that adaptation.
 */
#include "display/common/TextColours.h"

#include <array>

#include "display/common/Contrast.h"

namespace kestra {
namespace {

using P = TextColourPair;
// The array's size is deduced from the rows, so adding one needs no count changed. The keys are
// plain strings, which the compiler does not check against the schemes. Rows with the same two
// keys each get a result of their own.
constexpr std::array kPairs{
    P{"airport identifier (map)", "map.airport", "map.background", P::kHalo},
    P{"VOR identifier (map)", "map.vor", "map.background", P::kHalo},
    P{"NDB identifier (map)", "map.ndb", "map.background", P::kHalo},
    P{"fix identifier (map)", "map.fix", "map.background", P::kHalo},
    P{"plan or active waypoint (map)", "map.navaid.selected", "map.background", P::kHalo},
    P{"place name, spot height (map)", "geo.topo.label", "map.background", P::kHalo},
    P{"runway end (map)", "map.runway.heading", "map.background", P::kHalo},
    P{"leg distance, edit mode (map)", "map.flightplan", "map.background", P::kHalo},
    P{"obstacle below (map)", "map.obs.caution", "geo.land", P::kHalo},
    P{"obstacle near (map)", "map.obs.danger", "geo.land", P::kHalo},
    P{"obstacle height, edit mode (map)", "map.grid", "geo.land", P::kHalo},
    P{"range and scale bar (map)", "map.grid", "geo.land", P::kHalo},
    P{"LOADING... / NO TOPO (map)", "map.grid", "geo.land", P::kHalo},
    P{"class B label (map)", "map.class_b", "map.background", P::kHalo},
    P{"class C label (map)", "map.class_c", "map.background", P::kHalo},
    P{"class D label (map)", "map.class_d", "map.background", P::kHalo},
    P{"other airspace label (map)", "map.class_x", "map.background", P::kHalo},
    P{"special-use airspace label (map)", "map.sua", "map.background", P::kHalo},
    P{"receiver lost, blinking (map)", "map.obs.danger", "map.background", P::kHalo},
    P{"SIM-MODE, EXPIRED DATABASE marks", "map.obs.danger", "map.background", P::kHalo},
    P{"DME labels", "map.background", "hsi.needle", P::kTextOn},
    P{"airport diagram", "map.background", "hsi.needle", P::kTextOn},
    P{"info box", "map.info.text", "map.info.background", P::kBox},
    P{"track box, HSI track read-out", "hsi.track", "map.background", P::kBox},
    P{"HSI rose and EFIS arc numerals", "hsi.numeral", "map.background", P::kHalo},
    P{"cross-track, DVS texts", "hsi.needle", "geo.land", P::kHalo},
    P{"page name before the map", "map.grid", "map.background", P::kBox},
    P{"nav-data values", "nav.text", "nav.background", P::kBox},
    P{"nav-data captions", "nav.header", "nav.header.background", P::kBox},
    P{"Nearest and FlightPlan lists", "nav.text", "nav.background", P::kBox},
    P{"Nearest filter labels", "nav.text", "nav.background", P::kBox},
};

}  // namespace

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const TextColourPair> TextColourPairs() { return kPairs; }

std::vector<TextContrast> TextContrasts(const SchemeEntries& scheme) {
  std::vector<TextContrast> out;
  for (const TextColourPair& pair : kPairs) {
    RgbColor text = ColorTable::ColorIn(scheme, pair.textKey), backing = ColorTable::ColorIn(scheme, pair.backingKey);
    // A halo adapts the backing and leaves the text colour alone; kTextOn does the reverse. A kBox
    // pair keeps both scheme colours, so its ratio shows the scheme's own contrast.
    if (pair.backing == TextColourPair::kHalo) backing = ReadableBacking(text, backing);
    if (pair.backing == TextColourPair::kTextOn) text = ReadableText(backing, text);
    // The loop variable is a reference, so the stored pointer leads into the static table and
    // stays valid after the return.
    out.push_back({&pair, text, backing, ContrastRatio(text, backing)});
  }
  return out;
}

}  // namespace kestra
