#include "navdb/BinaryDatabaseSet.h"

namespace kestra {

// The binary files are read in a later step; until then the set is always empty.
class BinaryDatabaseFile {};
struct BinaryDatabaseSet::Hit {};

BinaryDatabaseSet::BinaryDatabaseSet() = default;
BinaryDatabaseSet::~BinaryDatabaseSet() = default;

OpenAllResult BinaryDatabaseSet::OpenAll(ProgressSink*, const std::string&) { return {}; }
std::string BinaryDatabaseSet::AddFile(const std::string&, ProgressSink*) {
  return "File Open Error";
}
size_t BinaryDatabaseSet::FileCount() const { return 0; }
const BinaryDatabaseFile* BinaryDatabaseSet::File(size_t) const { return nullptr; }
const NavRecord* BinaryDatabaseSet::FindNav(std::string_view, const GeoPoint&) { return nullptr; }
std::unique_ptr<AirportDetails> BinaryDatabaseSet::FindAirportDetails(std::string_view, bool) {
  return nullptr;
}
int BinaryDatabaseSet::SearchArea(const AreaBox&, AreaVisitor&, void*, bool, int) { return 0; }
void BinaryDatabaseSet::EnumerateObstacles(const GeoPoint&, const GeoPoint&, AreaVisitor&,
                                           void*) {}
void BinaryDatabaseSet::FindAirwayRoutes(std::string_view, std::vector<std::string>& out) {
  out.clear();
}
void BinaryDatabaseSet::FindByName(std::string_view, size_t,
                                   std::vector<std::unique_ptr<NavRecord>>&, const Event*) {}
void BinaryDatabaseSet::ReplaceAirports(const std::vector<std::string>&, char,
                                        std::vector<std::string>&) {}
char BinaryDatabaseSet::GetLetter() const { return 'K'; }
void BinaryDatabaseSet::GetDefaultPosition(double& lat, double& lon, std::string_view) const {
  lat = lon = 0.0;
}

}  // namespace kestra
