#include <gtest/gtest.h>

#include "layering/IncludeLayers.h"

namespace kestra::test {
namespace {

// The rules on one include line each: which ones the check must refuse.
TEST(IncludeLayers, RefusesUpwardPeerQtAndGdalIncludes) {
  struct Case {
    const char* file;
    const char* line;
    bool refused;
  };
  const Case cases[] = {
      {"nav/Navigator.cpp", "#include \"navdb/NavRecord.h\"", false},  // a lower layer
      {"nav/Navigator.cpp", "#include \"nav/PlanHolder.h\"", false},   // its own
      {"nav/Navigator.cpp", "#include \"PlanHolder.h\"", false},       // beside it
      {"nav/Navigator.cpp", "#include \"display/model/ViewTick.h\"", true},
      {"core/Units.cpp", "  #  include \"gps/FixState.h\"", true},
      {"navdb/airspace/AirspaceLayer.h", "#include \"nav/CKestraDoc.h\"", true},
      {"navdb/airspace/AirspaceLayer.h", "#include \"navdb/AreaBox.h\"", false},
      {"gps/FixState.h", "#include \"navdb/NavRecord.h\"", true},  // peers
      {"traffic/TrafficTable.h", "#include \"terrain/MapArea.h\"", true},
      {"traffic/TrafficTable.h", "#include \"gps/FixState.h\"", true},
      {"gps/FixState.cpp", "#include \"traffic/TrafficFeed.h\"", false},
      {"terrain/import/GdalLibrary.cpp", "#include \"terrain/MapWriter.h\"", false},
      {"display/model/PageController.h", "#include \"display/map/MapEngine.h\"", true},
      {"display/view/CKestraView.cpp", "#include \"display/map/MapEngine.h\"", false},
      {"display/map/MapFrame.cpp", "#include \"display/view/CKestraView.h\"", true},
      {"app/CMainFrame.cpp", "#include \"display/view/CKestraView.h\"", false},
      {"display/lists/ListPanel.cpp", "#include \"display/view/QtDisplay.h\"", false},  // page folders
      {"display/view/CKestraView.cpp", "#include \"display/lists/ListPanel.h\"", false},
      {"display/lists/ListPanel.cpp", "#include <QPainter>", false},
      {"display/hsi/model/Needle.h", "#include <QPainter>", true},  // a page folder's logic
      {"display/hsi/model/Needle.h", "#include \"display/model/ColorTable.h\"", false},
      {"display/hsi/model/Needle.h", "#include \"display/hsi/view/Gauge.h\"", true},
      {"display/model/PageController.h", "#include \"display/hsi/model/Needle.h\"", false},
      {"display/map/MapFrame.cpp", "#include \"display/lists/ListPanel.h\"", true},
      {"display/model/ColorTable.h", "#include <QColor>", true},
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
      {"display/model/PageController.h", "#include \"exchange/PlanFormats.h\"", true},  // peers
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

TEST(IncludeLayers, LayerOfTakesTheLongestFolder) {
  ASSERT_TRUE(LayerOf("terrain/import/GdalLibrary.cpp"));
  EXPECT_TRUE(LayerOf("terrain/import/GdalLibrary.cpp")->gdal);
  EXPECT_FALSE(LayerOf("terrain/MapFile.cpp")->gdal);
  EXPECT_EQ(LayerOf("display/map/MapFrame.h")->folder, "display/map");
  EXPECT_EQ(LayerOf("display/instruments/model/HsiGeometry.h")->folder, "display/model");
  EXPECT_EQ(LayerOf("display/instruments/view/HsiGauge.h")->folder, "display/view");
  EXPECT_FALSE(LayerOf("display/Stray.h"));
  EXPECT_FALSE(LayerOf("navigation/X.h")) << "a name that only starts like a folder";
}

// The source tree as it is: every include keeps to the layers.
TEST(IncludeLayers, SourceTreeKeepsItsLayers) {
  const auto problems = CheckSourceTree(KESTRA_SOURCE_DIR "/src");
  std::string text;
  for (const IncludeProblem& p : problems) text += Describe(p) + "\n";
  EXPECT_TRUE(problems.empty()) << text;
}

}  // namespace
}  // namespace kestra::test
