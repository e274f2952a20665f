// Feeds arbitrary text as FLARM sentences, one per line: each line goes to both parsers as it
// stands and, with a correct checksum added, through the traffic feed into the table, so that
// the field checks behind the checksum are reached too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NmeaChecksum.h"
#include "traffic/FlarmSentences.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  kestra::TrafficFeed feed;
  kestra::TrafficTable table;
  kestra::OwnshipState own;
  own.position = kestra::GeoPoint(0.7167, -1.2864);
  own.trackTrueDeg = 200;
  kestra::Tick now = 0xFFFFF000u;
  while (!all.empty()) {
    const size_t cut = all.find('\n');
    std::string_view line = all.substr(0, cut);
    all = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    (void)kestra::flarm::ParsePflau(line);
    (void)kestra::flarm::ParsePflaa(line);
    feed.OfferFlarmSentence(line);
    // The body between '$' and any '*', checksummed.
    std::string_view body = line.substr(line.starts_with('$') ? 1 : 0);
    body = body.substr(0, body.find('*'));
    feed.OfferFlarmSentence(kestra::NmeaSentence(body));
    table.ApplyAll(feed.TakeAll(), now);
    now += 600;
    (void)table.Picture(own, kestra::TrafficFilter{}, now);
  }
  return 0;
}
