/*
 * Checks which navaid and airport layers the map shows and how commands change that. A navaid
 * layer that uses classes is shown when its bit in the view mask is set and its class is not OFF.
 * The starting state comes from the document options, so a test sets those before it builds the
 * object. Commands report to a recording host, and lasting choices go to a settings store in a
 * temporary folder.
 */
#include "nav/MapLayerSelection.h"

#include <gtest/gtest.h>

#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using Layer = MapLayerSelection::Layer;

class MapLayerSelectionTest : public ::testing::Test {
 protected:
  std::vector<std::string> Press(MapLayerSelection& layers, Layer layer, int times) {
    host.toasts.clear();
    for (int i = 0; i < times; ++i) layers.CycleNavaidLayer(layer, host, settings);
    return host.toasts;
  }
  // dir must stay declared before settings, because members are built in this order and the
  // profile path comes from dir.
  test::TempFolder dir;
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  test::RecordingHost host;
  DocumentOptions options;
};

TEST_F(MapLayerSelectionTest, DefaultsShowLowVorsAndAirportsOnly) {
  MapLayerSelection layers(options);
  EXPECT_TRUE(layers.IsLayerShown(Layer::kVor));
  EXPECT_TRUE(layers.IsLayerShown(Layer::kAirport));
  EXPECT_FALSE(layers.IsLayerShown(Layer::kNdb)) << "the NDB bit is set but the class is OFF";
  EXPECT_FALSE(layers.IsLayerShown(Layer::kFix));
  EXPECT_EQ(layers.ClassOf(Layer::kVor), MapLayerSelection::kLow);
}

// A class steps through LOW, HIGH, TERMINAL, VRP and OFF and then starts over, leaving out HIGH
// and VRP while their options are off. Each block builds a new object because the options enter
// through the constructor.
TEST_F(MapLayerSelectionTest, ClassCycles) {
  {
    MapLayerSelection layers(options);
    EXPECT_EQ(Press(layers, Layer::kVor, 3), (std::vector<std::string>{"VOR TERMINAL", "VOR OFF", "VOR LOW"}));
  }
  {
    options.highNavaids = true;
    MapLayerSelection layers(options);
    EXPECT_EQ(Press(layers, Layer::kVor, 4),
              (std::vector<std::string>{"VOR HIGH", "VOR TERMINAL", "VOR OFF", "VOR LOW"}));
    options.highNavaids = false;
  }
  {
    options.vrpNavaids = true;
    options.rotateMask = 0;  // every class LOW
    MapLayerSelection layers(options);
    EXPECT_EQ(Press(layers, Layer::kFix, 3), (std::vector<std::string>{"FIX TERMINAL", "FIX VRP", "FIX OFF"}));
    EXPECT_EQ(Press(layers, Layer::kNdb, 3), (std::vector<std::string>{"NDB TERMINAL", "NDB OFF", "NDB LOW"}))
        << "NDBs never reach VRP";
  }
}

TEST_F(MapLayerSelectionTest, WithoutClassModeCommandsToggleTheMask) {
  options.rotateNavaids = false;
  MapLayerSelection layers(options);
  // The NDB bit is set by default, so the first press clears it even though the default class is
  // OFF.
  EXPECT_EQ(Press(layers, Layer::kNdb, 3), (std::vector<std::string>{"NDB OFF", "NDB ON", "NDB OFF"}));
  EXPECT_FALSE(layers.IsLayerShown(Layer::kNdb));
  layers.ToggleAirportLayer(host);
  EXPECT_EQ(host.toasts.back(), "AIRPORT OFF");
  EXPECT_FALSE(layers.IsLayerShown(Layer::kAirport));
  int repaints = host.repaints;
  layers.ShowAirportLayer(host);
  EXPECT_TRUE(layers.IsLayerShown(Layer::kAirport));
  EXPECT_EQ(host.repaints, repaints) << "no refresh from ShowAirportLayer";
  layers.ShowAirportLayer(host);
  EXPECT_TRUE(layers.IsLayerShown(Layer::kAirport)) << "already shown: nothing changes";
}

TEST_F(MapLayerSelectionTest, RotateMaskBytesWrapAndWriteBack) {
  // VOR is in the low byte, NDB in the middle one and FIX in the high one. Each is reduced modulo
  // 5, the number of classes: 9 gives 4, 8 gives 3 and 7 gives 2. Writing back stores the reduced
  // values in the same places.
  options.rotateMask = 7 * 65536 + 8 * 256 + 9;
  MapLayerSelection layers(options);
  EXPECT_EQ(layers.ClassOf(Layer::kVor), 4);
  EXPECT_EQ(layers.ClassOf(Layer::kNdb), 3);
  EXPECT_EQ(layers.ClassOf(Layer::kFix), 2);
  layers.WriteBack(settings, true);
  EXPECT_EQ(settings.GetInt("Options", "RotateMask", 0), 2 * 65536 + 3 * 256 + 4);
  EXPECT_EQ(settings.GetInt("Options", "ViewMask", 0), 11);
  EXPECT_EQ(settings.GetInt("Options", "Tracking", 0), 1);
}

TEST_F(MapLayerSelectionTest, FixWarningUntilDontShowAgain) {
  MapLayerSelection layers(options);
  // OFF -> LOW -> TERMINAL: the warning comes with TERMINAL.
  Press(layers, Layer::kFix, 2);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0].text, "If you don't see any fixes, you may have to zoom in.");
  EXPECT_EQ(host.warnings[0].title, "Warning!");
  EXPECT_EQ(host.toasts.back(), "FIX TERMINAL");
  // OK without the box: it comes again next time.
  Press(layers, Layer::kFix, 3);
  EXPECT_EQ(host.warnings.size(), 2u);
  host.dontShowAgain = true;
  // Three presses make a full cycle and pass TERMINAL once, which adds one warning. The box is
  // ticked in that third warning itself, so it still counts.
  Press(layers, Layer::kFix, 3);
  EXPECT_EQ(host.warnings.size(), 3u);
  EXPECT_EQ(settings.GetInt("Options", "FixWarn", 0), 1);
  Press(layers, Layer::kFix, 3);
  EXPECT_EQ(host.warnings.size(), 3u) << "never again";
}

TEST_F(MapLayerSelectionTest, RevealTakesTheClassFromTheUsageByte) {
  // 0x60 holds both 0x20 and 0x40 and gives class 0 without turning on high navaids, so the low
  // bit wins. 0x40 or 0x80 alone also turns on the option its class needs, and 0x01 matches no
  // class bit and gives 4.
  struct Case {
    uint8_t usage;
    int expectedClass;
    bool high, vrp;
  } cases[] = {{0x20, 0, false, false}, {0x60, 0, false, false}, {0x40, 1, true, false},
               {0x10, 2, false, false}, {0x80, 3, false, true},  {0x01, 4, false, false}};
  for (const Case& c : cases) {
    options.viewMask = 0;
    MapLayerSelection layers(options);
    layers.Reveal(MapLayerSelection::kNdbBit, Layer::kNdb, c.usage);
    EXPECT_EQ(layers.ClassOf(Layer::kNdb), c.expectedClass) << int(c.usage);
    EXPECT_EQ(layers.highNavaids(), c.high);
    EXPECT_EQ(layers.vrpNavaids(), c.vrp);
    EXPECT_EQ(layers.viewMask(), MapLayerSelection::kNdbBit);
  }
  MapLayerSelection layers(options);
  layers.Reveal(MapLayerSelection::kVorBit, Layer::kVor, 0xFF);
  EXPECT_EQ(layers.ClassOf(Layer::kVor), MapLayerSelection::kLow) << "0xFF leaves the class";
}

}  // namespace
}  // namespace kestra
