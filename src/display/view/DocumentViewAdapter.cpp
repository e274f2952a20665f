/*
 * Reads the active waypoint's position and key from the document under the plan lock.
 */
#include "display/view/DocumentViewAdapter.h"

#include <mutex>

namespace kestra {

GeoPoint DocumentViewAdapter::ActiveWaypointPosition() const {
  std::lock_guard lock(doc_.Plans().planLock);
  if (doc_.Nav().state.activeKey.empty()) return {};
  return doc_.Nav().state.activePos;
}

std::string DocumentViewAdapter::ActiveAirportKey() const {
  std::lock_guard lock(doc_.Plans().planLock);
  const std::string& key = doc_.Nav().state.activeKey;
  // Searching at position 0 only tests the prefix: "a.X" returns whole, "n.X" gives empty.
  return key.rfind("a.", 0) == 0 ? key : std::string();
}

}  // namespace kestra
