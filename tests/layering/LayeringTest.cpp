/*
 * Checks the include rules of the source tree, first on made-up paths and single lines, then on
 * the real folders. CheckIncludes finds the layer of a file and of each quoted header through
 * LayerOf, then compares Qt use, folder and rank. The tables need no files on disk, because only
 * the path and the text are examined. The last two tests walk the real tree under
 * KESTRA_SOURCE_DIR, so a change under src/ can fail them without any change here.
 */
#include <gtest/gtest.h>

#include "layering/IncludeLayers.h"

namespace kestra::test {
namespace {

// The rules on one include line each: which ones the check must refuse.
TEST(IncludeLayers, RefusesUpwardPeerQtAndGdalIncludes) {
  // One include line seen from one file. The path alone decides the layer, so it is written
  // relative to src/.
  struct Case {
    const char* file;
    const char* line;
    bool refused;
  };
  // A higher rank is not always enough. The shell (90) stands above the map engine (60), yet its
  // plain PageController.h is refused MapEngine.h, because the Qt test comes before the rank test.
  // Among Qt halves rank decides: the HSI page (80) may use instruments (70) but not the EFIS
  // page, also 80. A bare name such as "PlanHolder.h" has no folder, hence no layer, and passes.
  const Case cases[] = {
      {"nav/Navigator.cpp", "#include \"navdb/NavRecord.h\"", false},  // a lower layer
      {"nav/Navigator.cpp", "#include \"nav/PlanHolder.h\"", false},   // its own
      {"nav/Navigator.cpp", "#include \"PlanHolder.h\"", false},       // beside it
      {"nav/Navigator.cpp", "#include \"display/shell/ViewTick.h\"", true},
      {"core/Units.cpp", "  #  include \"gps/FixState.h\"", true},
      {"navdb/airspace/AirspaceLayer.h", "#include \"nav/CKestraDoc.h\"", true},
      {"navdb/airspace/AirspaceLayer.h", "#include \"navdb/AreaBox.h\"", false},
      {"gps/FixState.h", "#include \"navdb/NavRecord.h\"", true},  // peers
      {"traffic/TrafficTable.h", "#include \"terrain/MapArea.h\"", true},
      {"traffic/TrafficTable.h", "#include \"gps/FixState.h\"", true},
      {"gps/FixState.cpp", "#include \"traffic/TrafficFeed.h\"", false},
      {"terrain/import/GdalLibrary.cpp", "#include \"terrain/MapWriter.h\"", false},
      {"display/common/ColorTable.h", "#include <QColor>", true},  // plain display code
      {"display/common/qt/QtDisplay.h", "#include <QColor>", false},  // its Qt half
      {"display/common/ColorTable.h", "#include \"display/instruments/HsiGeometry.h\"", true},
      {"display/map/MapFrame.cpp", "#include \"display/common/ColorTable.h\"", false},
      {"display/map/MapFrame.cpp", "#include <QPainter>", false},
      {"display/map/MapFrame.cpp", "#include \"display/pages/map/qt/MapPage.h\"", true},
      {"display/instruments/HsiGeometry.h", "#include \"display/map/MapEngine.h\"", true},  // Qt inside
      {"display/instruments/qt/HsiGauge.cpp", "#include \"display/map/MapEngine.h\"", false},
      {"display/alarms/AlarmSet.h", "#include \"display/instruments/HsiGeometry.h\"", true},  // parts are peers
      {"display/dialogs/goto/GotoForm.h", "#include \"display/dialogs/altitude/AltitudeAdjust.h\"", true},
      {"display/dialogs/goto/qt/GotoDialog.cpp", "#include \"display/dialogs/goto/GotoForm.h\"", false},
      {"display/pages/hsi/HsiLayout.h", "#include <QPainter>", true},  // a page's plain part
      {"display/pages/hsi/qt/HsiPage.cpp", "#include <QPainter>", false},
      {"display/pages/hsi/HsiLayout.h", "#include \"display/pages/hsi/qt/HsiPage.h\"", true},
      {"display/pages/hsi/qt/HsiPage.cpp", "#include \"display/pages/hsi/HsiLayout.h\"", false},
      {"display/pages/hsi/qt/HsiPage.cpp", "#include \"display/common/qt/Page.h\"", false},
      {"display/pages/hsi/qt/HsiPage.cpp", "#include \"display/instruments/qt/HsiGauge.h\"", false},
      {"display/pages/hsi/qt/HsiPage.cpp", "#include \"display/pages/efis/qt/EfisPage.h\"", true},  // another page
      {"display/pages/hsi/qt/HsiPage.cpp", "#include \"display/shell/qt/CKestraView.h\"", true},
      {"display/instruments/qt/HsiGauge.cpp", "#include \"display/pages/map/qt/MapPage.h\"", true},
      {"display/shell/qt/PageRegistry.cpp", "#include \"display/pages/hsi/qt/HsiPage.h\"", false},
      {"display/shell/PageController.h", "#include \"display/map/MapEngine.h\"", true},
      {"display/shell/PageController.h", "#include \"display/shell/qt/LabelStrip.h\"", true},
      {"app/CMainFrame.cpp", "#include \"display/shell/qt/CKestraView.h\"", false},
      {"display/pages/Stray.h", "#include <vector>", true},  // beside the page folders
      {"core/Units.h", "#include <QtCore/QString>", true},
      {"nav/Navigator.h", "#include <QtGlobal>", true},
      {"display/map/MapStyle.h", "#include <QColor>", false},
      {"nav/Navigator.h", "#include <queue>", false},
      {"terrain/import/GdalLibrary.cpp", "#include <gdal_priv.h>", false},
      {"terrain/MapFile.cpp", "#include <ogrsf_frmts.h>", true},
      {"navdb/import/OpenAir.cpp", "#include <cpl_conv.h>", true},
      {"exchange/GpxFile.cpp", "#include <QXmlStreamReader>", false},  // Qt Core's XML
      {"exchange/GpxFile.cpp", "#include \"nav/ExchangePlan.h\"", false},
      {"nav/WaypointMatcher.cpp", "#include \"exchange/GpxFile.h\"", true},
      {"display/common/ColorTable.h", "#include \"exchange/PlanFormats.h\"", true},  // peers
      {"app/DocumentFileCommands.cpp", "#include \"exchange/PlanFormats.h\"", false},
      {"widgets/Button.cpp", "#include <vector>", true},  // a folder without a layer
  };
  for (const Case& c : cases) {
    const auto problems = CheckIncludes(c.file, std::string("// top\n") + c.line + "\n");
    EXPECT_EQ(!problems.empty(), c.refused) << c.file << ": " << c.line;
    if (!problems.empty() && problems[0].line != 0) {
      EXPECT_EQ(problems[0].line, 2) << Describe(problems[0]);
    }
  }
}

// Both "terrain" and "terrain/import" match the first path and have the same rank. Only the longer
// one allows GDAL, so that flag shows which was chosen.
TEST(IncludeLayers, LayerOfTakesTheLongestFolder) {
  // Asserted first, since reading through an empty optional on the next line would be undefined.
  ASSERT_TRUE(LayerOf("terrain/import/GdalLibrary.cpp"));
  EXPECT_TRUE(LayerOf("terrain/import/GdalLibrary.cpp")->gdal);
  EXPECT_FALSE(LayerOf("terrain/MapFile.cpp")->gdal);
  EXPECT_EQ(LayerOf("display/map/MapFrame.h")->folder, "display/map");
  // A folder matches only when a slash follows its name, so "nav" does not claim "navigation/X.h".
  EXPECT_FALSE(LayerOf("navigation/X.h")) << "a name that only starts like a folder";
}

// Each display folder is a layer of its own; its Qt half belongs to it.
TEST(IncludeLayers, DisplayFoldersAndTheirQtHalves) {
  struct Case {
    const char* path;
    const char* folder;  // nullptr: no layer
    bool qtHalf;
  };
  // The rows without a layer cover each way to miss one: a file directly in display/, one directly
  // in pages/ or dialogs/, "qt" standing where a page name belongs, and a folder the table does
  // not list.
  const Case cases[] = {
      {"display/common/ColorTable.h", "display/common", false},
      {"display/common/qt/Page.h", "display/common", true},
      {"display/pages/hsi/HsiLayout.h", "display/pages/hsi", false},
      {"display/pages/hsi/qt/HsiPage.h", "display/pages/hsi", true},
      {"display/dialogs/goto/qt/GotoDialog.h", "display/dialogs/goto", true},
      {"display/shell/qt/CKestraView.h", "display/shell", true},
      {"display/Stray.h", nullptr, false},
      {"display/pages/Stray.h", nullptr, false},
      {"display/pages/qt/Stray.h", nullptr, false},
      {"display/dialogs/Stray.h", nullptr, false},
      {"display/widgets/Button.h", nullptr, false},
  };
  for (const Case& c : cases) {
    // Adds the path to the failure messages below, which would otherwise not tell which row
    // failed.
    SCOPED_TRACE(c.path);
    const std::optional<Layer> layer = LayerOf(c.path);
    // A mismatch here ends the whole test, so the remaining rows go unchecked until it is cleared.
    ASSERT_EQ(layer.has_value(), c.folder != nullptr);
    if (!layer) continue;
    EXPECT_EQ(layer->folder, c.folder);
    EXPECT_EQ(layer->qtHalf, c.qtHalf);
    // This holds for display folders only: "app" and "exchange" are neither engine folders nor Qt
    // halves.
    EXPECT_EQ(layer->engine, !c.qtHalf);
  }
}

// A folder names its own files only, so each builds (and is tested) as a unit.
TEST(IncludeLayers, ForeignSourcesInAFoldersList) {
  // Only names with a slash count as foreign, so plain file names pass whatever command lists
  // them.
  EXPECT_TRUE(ForeignSources("add_library(kestra_x STATIC\n  A.cpp B.cpp)\n").empty());
  EXPECT_TRUE(ForeignSources("kestra_engine_library(kestra_x SOURCES A.cpp DEPENDS kestra_core)").empty());
  // Results come in the order of the text. The parentheses around the expected vector keep the
  // comma inside its braces from splitting the macro's arguments.
  EXPECT_EQ(ForeignSources("add_library(x A.cpp ../lists/Panel.cpp\n  view/Gauge.cpp)"),
            (std::vector<std::string>{"../lists/Panel.cpp", "view/Gauge.cpp"}));
}

// Every display folder builds its own sources, with a target of its own.
TEST(IncludeLayers, DisplayFoldersBuildTheirOwnSources) {
  std::string text;
  // CheckBuildFolders looks at the given folder itself as well as those below it. The path is
  // joined by placing two literals side by side, so the macro has to be a string literal.
  for (const std::string& problem : CheckBuildFolders(KESTRA_SOURCE_DIR "/src/display")) text += problem + "\n";
  EXPECT_TRUE(text.empty()) << text;
}

// The source tree as it is: every include keeps to the layers.
TEST(IncludeLayers, SourceTreeKeepsItsLayers) {
  // The root must be src/ itself: paths are taken relative to it, and from one folder higher they
  // would start with "src/", which has no layer.
  const auto problems = CheckSourceTree(KESTRA_SOURCE_DIR "/src");
  std::string text;
  // All problems are gathered into one message, so a single run shows every include to correct.
  for (const IncludeProblem& p : problems) text += Describe(p) + "\n";
  EXPECT_TRUE(problems.empty()) << text;
}

}  // namespace
}  // namespace kestra::test
