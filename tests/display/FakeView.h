#pragma once
#include <string>
#include <vector>

#include "display/model/PageHost.h"
#include "display/model/ViewDocument.h"

namespace kestra::test {

// A document whose navigation values the test sets.
struct FakeViewDocument : ViewDocument {
  bool editMode = false;
  GeoPoint position{0.9, 0.1};
  double groundSpeed = kNoAngle;
  double track = kNoAngle;
  GeoPoint activeWaypoint;
  bool vanta = false;
  bool gpsThroughVanta = false;

  bool EditMode() const override { return editMode; }
  GeoPoint CurrentPosition() const override { return position; }
  double GroundSpeed() const override { return groundSpeed; }
  double CurrentTrack() const override { return track; }
  GeoPoint ActiveWaypointPosition() const override { return activeWaypoint; }
  bool VantaConnected() const override { return vanta; }
  bool GpsThroughVanta() const override { return gpsThroughVanta; }
};

// Records what the page logic asks of the window side.
struct FakePageHost : PageHost {
  int areaWidth = 800;
  int areaHeight = 600;
  std::vector<std::string> calls;
  int layouts = 0;
  int repaints = 0;
  int openPanel = -1;
  std::vector<int> ranges;
  // The waypoint's offset at the user range, x right and y up; unset = cannot project.
  bool canProject = false;
  double waypointDx = 0;
  double waypointDy = 0;

  void PageArea(int& w, int& h) const override {
    w = areaWidth;
    h = areaHeight;
  }
  void LayoutChanged(const PageGeometry&) override { ++layouts; }
  void RangeChanged(int nm) override { ranges.push_back(nm); }
  void OpenPanel(int page) override { openPanel = page; }
  void ClosePanel() override { openPanel = -1; }
  void Repaint() override { ++repaints; }
  bool ProjectFromCentre(const GeoPoint&, int, double& dx, double& dy) const override {
    dx = waypointDx;
    dy = waypointDy;
    return canProject;
  }
};

}  // namespace kestra::test
