#pragma once
#include <string>

namespace kestra {

// What the view's tick asks of the window side besides the page logic.
class TickHost {
 public:
  virtual ~TickHost() = default;
  // The Vanta module's liveness call on its page; the answer is not used.
  virtual void CheckVantaAlive() = 0;
  virtual bool HasListPanel() const = 0;
  // Compute the HSI inputs from the new track; `toHsi` on the pages that show the HSI.
  virtual void UpdateHsi(double track, bool toHsi) = 0;
  // The nav-data grid takes its values.
  virtual void UpdateNavData() = 0;
  virtual bool AirportDiagramShown() const = 0;
  virtual void OpenAirportDiagram(const std::string& airportKey) = 0;
  // Repaint only what the list panel reports as changed.
  virtual void InvalidatePanel() = 0;
  // Repaint the whole window without erasing.
  virtual void InvalidateAll() = 0;
};

}  // namespace kestra
