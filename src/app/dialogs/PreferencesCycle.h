#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/PreferenceValues.h"
#include "core/SettingsStore.h"
#include "display/common/ColorTable.h"

namespace kestra {

class CKestraDoc;

// The view's side of the preferences: its default page and range, and what it rebuilds when
// options change.
class PreferenceView {
 public:
  virtual ~PreferenceView() = default;
  virtual int DefaultPage() const = 0;
  virtual int DefaultRange() const = 0;
  // -1 leaves that value alone.
  virtual void SetDefaultPageAndRange(int page, int rangeNm) = 0;
  // Hints, auto-zoom, auto-view, gear warning and the pages of Next Page changed.
  virtual void ReadOptions() = 0;
  // The base-map features changed: the map engine rebuilds its frames.
  virtual void RebuildMap() = 0;
  // The colour scheme was reloaded, or the fonts changed: pens, brushes and fonts are rebuilt.
  virtual void RebuildColours() = 0;
  virtual void RebuildFonts() = 0;
};

// One opening of the preferences: the values the sheet starts with, and on OK the copy back
// into the document, the settings (section "Options") and the view, in that order. Nothing
// is written before OK, so a cancelled sheet leaves kestra.ini as it was.
class PreferencesCycle {
 public:
  PreferencesCycle(CKestraDoc& doc, SettingsStore& settings, ColorTable& colors, PreferenceView& view);

  const PreferenceValues& Initial() const { return initial_; }
  // The colour-scheme list offered ("<Default>", ..., then the "*.SCM" files found).
  const std::vector<std::string>& SchemeEntries() const { return schemes_; }

  // The databases offered for the simulator's start ("usa_east" for usa_east.ng2).
  std::vector<std::string> DatabaseNames() const;
  // The start position (decimal degrees as the fields show them) of a database's default
  // position, or of a navaid or airport identifier; none when the text names neither.
  std::optional<std::pair<std::string, std::string>> StartPositionOf(const std::string& text) const;

  // OK: every value copied, stored and applied. The values must have passed
  // CheckPreferencePage for every page. `activePage` becomes the page the next sheet opens at.
  void Apply(const PreferenceValues& values, int activePage);

  // The page the sheet opens at: the one active at the last OK, else the plug-in page when
  // the attitude module is loaded, else the first.
  static int OpeningPage(bool pluginLoaded);
  // Forgets the page of the last OK (a new run of the program).
  static void ResetLastPage();

 private:
  void ApplyPort(const PreferenceValues& values);
  void ApplySimStart(const PreferenceValues& values);
  void StoreOptions();

  CKestraDoc& doc_;
  SettingsStore& settings_;
  ColorTable& colors_;
  PreferenceView& view_;
  std::vector<std::string> schemes_;
  PreferenceValues initial_;
  double shownSimLat_ = 0.0;
  double shownSimLon_ = 0.0;
};

}  // namespace kestra
