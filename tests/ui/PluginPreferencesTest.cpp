/*
 * Checks one preferences page on its own, without starting the application: settings go in through
 * Fill, the page's widgets are looked up by number and inspected or edited, and Read brings the
 * edits back into a settings value. The same page is then filled twice more, so the later checks
 * also show that Fill replaces what an earlier fill or an edit left behind.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "app/dialogs/CPrefAux.h"
#include "display/common/qt/TouchLayout.h"

namespace kestra {
namespace {

template <typename W>
W* Control(QWidget& page, int id) {
  // The lookup matches object name and widget class together, so a right number asked for with the
  // wrong class also gives null.
  W* w = page.findChild<W*>(touch::ControlName(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

TEST(PluginPreferencesTest, ShowsTheModuleSettingsAndGreysThemWithoutItsLibrary) {
  CPrefAux page;
  PreferenceValues v;
  v.pluginLoaded = true;
  v.pluginVersion = "1.0";
  v.gyroConn = 1;
  v.viaGyro = 0;
  page.Fill(v);
  // Empty settings show the module's usual port and speed.
  EXPECT_EQ(Control<QComboBox>(page, 1234)->currentText(), "COM2");
  EXPECT_EQ(Control<QComboBox>(page, 1235)->currentText(), "115200");
  EXPECT_EQ(Control<QLabel>(page, 1236)->text(), "Plug-In Version: 1.0");
  EXPECT_FALSE(Control<QLabel>(page, 1237)->isVisibleTo(&page)) << "nothing wrong, nothing said";
  EXPECT_TRUE(Control<QCheckBox>(page, 1230)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(page, 1230)->isEnabled());

  Control<QComboBox>(page, 1234)->setEditText("com4");
  Control<QComboBox>(page, 1235)->setCurrentText("38400");
  Control<QCheckBox>(page, 1232)->setChecked(true);
  // Read works on a copy, so v still has its empty port for the fills below.
  PreferenceValues read = v;
  page.Read(read);
  EXPECT_EQ(read.portGyro, "COM4");  // serial names in upper case
  EXPECT_EQ(read.baudGyro, "38400");
  EXPECT_EQ(read.viaGyro, 1);
  EXPECT_EQ(read.gyroConn, 1);

  // This fill has to replace the COM4 typed above. No pluginProblem has been set yet, which is why
  // label 1237 stays hidden although the library is not loaded.
  v.pluginLoaded = false;
  v.pluginVersion = "n/a";
  v.portGyro = "COM3";
  page.Fill(v);
  EXPECT_EQ(Control<QComboBox>(page, 1234)->currentText(), "COM3");
  EXPECT_EQ(Control<QLabel>(page, 1236)->text(), "Plug-In Version: n/a");
  EXPECT_FALSE(Control<QLabel>(page, 1237)->isVisibleTo(&page)) << "not installed: nothing to say";
  for (int id : {1230, 1232}) EXPECT_FALSE(Control<QCheckBox>(page, id)->isEnabled()) << id;
  for (int id : {1234, 1235}) EXPECT_FALSE(Control<QComboBox>(page, id)->isEnabled()) << id;

  // A library refused at load: its version, and why.
  v.pluginVersion = "2.0";
  v.pluginProblem = "Wrong version\nUpdate this program!";
  page.Fill(v);
  EXPECT_EQ(Control<QLabel>(page, 1236)->text(), "Plug-In Version: 2.0");
  EXPECT_TRUE(Control<QLabel>(page, 1237)->isVisibleTo(&page));
  EXPECT_EQ(Control<QLabel>(page, 1237)->text(), "Not loaded: Wrong version\nUpdate this program!");
}

}  // namespace
}  // namespace kestra
