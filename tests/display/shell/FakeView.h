/*
 * Stands in for the document, the tick host and the page host that the shell's logic calls, so a
 * test can run that logic without a window. Getters answer from public fields the test sets
 * beforehand, and actions leave a trace in a log, a counter or a field. The document and the tick
 * host can point at the same log, which then shows the order of calls across both; the page host
 * keeps its own records.
 */
#pragma once
#include <string>
#include <vector>

#include "display/shell/PageHost.h"
#include "display/shell/TickHost.h"
#include "display/shell/ViewDocument.h"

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
  std::string activeAirport;
  bool newFix = false;
  // Calls in order, shared with the tick host so a test sees the tick's sequence.
  std::vector<std::string>* log = nullptr;

  bool EditMode() const override { return editMode; }
  GeoPoint CurrentPosition() const override { return position; }
  double GroundSpeed() const override { return groundSpeed; }
  double CurrentTrack() const override { return track; }
  GeoPoint ActiveWaypointPosition() const override { return activeWaypoint; }
  bool VantaConnected() const override { return vanta; }
  bool GpsThroughVanta() const override { return gpsThroughVanta; }
  std::string ActiveAirportKey() const override { return activeAirport; }
  // Reading the flag does not clear it, so a test that wants one new fix followed by none must
  // reset newFix itself.
  bool NewFix() override {
    Log("NewFix");
    return newFix;
  }
  void ProcessGpsInput() override { Log("ProcessGpsInput"); }
  void UpdateNavigation() override { Log("UpdateNavigation"); }
  void Log(const char* what) {
    if (log) log->push_back(what);
  }
};

struct FakeTickHost : TickHost {
  // Not owned: the test keeps the vector alive while the fake is in use. Null turns recording off.
  std::vector<std::string>* log = nullptr;
  bool listPanel = false;
  bool diagramShown = false;
  std::string openedDiagram;
  double hsiTrack = -1;
  bool toHsi = false;

  void CheckVantaAlive() override { Log("CheckVantaAlive"); }
  bool HasListPanel() const override { return listPanel; }
  void UpdateHsi(double track, bool hsi) override {
    Log("UpdateHsi");
    hsiTrack = track;
    toHsi = hsi;
  }
  void UpdateNavData() override { Log("UpdateNavData"); }
  bool AirportDiagramShown() const override { return diagramShown; }
  // Keeps the key but leaves diagramShown alone, so AirportDiagramShown() changes when the test
  // changes it.
  void OpenAirportDiagram(const std::string& key) override {
    Log("OpenAirportDiagram");
    openedDiagram = key;
  }
  void InvalidatePanel() override { Log("InvalidatePanel"); }
  void InvalidateAll() override { Log("InvalidateAll"); }
  void Log(const char* what) {
    if (log) log->push_back(what);
  }
};

// Records what the page logic asks of the window side.
struct FakePageHost : PageHost {
  int areaWidth = 800;
  int areaHeight = 600;
  std::vector<std::string> calls;
  int layouts = 0;
  int repaints = 0;
  // -1 means no panel, both at the start and after ClosePanel().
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
  // Ignores the point and the range, and writes both offsets even when it returns false.
  bool ProjectFromCentre(const GeoPoint&, int, double& dx, double& dy) const override {
    dx = waypointDx;
    dy = waypointDy;
    return canProject;
  }
};

}  // namespace kestra::test
