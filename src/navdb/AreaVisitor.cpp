/*
 * Gives each callback a default that returns zero, so a visitor overrides only the finds it wants.
 */
#include "navdb/AreaVisitor.h"

namespace kestra {

int AreaVisitor::Visit(const NavRecord&, void*) { return 0; }
int AreaVisitor::VisitObstacle(const ObstacleRecord&, void*) { return 0; }
int AreaVisitor::VisitAirspace(const AirspaceRecord&, void*) { return 0; }
int AreaVisitor::AddOutline(const float*, int, void*) { return 0; }

}  // namespace kestra
