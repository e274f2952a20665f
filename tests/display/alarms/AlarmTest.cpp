/*
 * Covers the countdown alarms, the gear warning and the editor for the alarms, with a clock that
 * moves only when a test advances it. An alarm is stored as text parted by bars, and an AlarmSet
 * loads three of them, times them in milliseconds and reports one that is due until it is
 * acknowledged. Slot 0 differs from the others: it starts by a click and shows its own box instead
 * of a warning. The editor checks a slot's fields before leaving it and hands the edited slots to
 * the set only when Accept succeeds.
 */
#include "display/alarms/AlarmEditor.h"

#include <gtest/gtest.h>

#include "display/SettingsFixture.h"
#include "platform/Clock.h"

namespace kestra {
namespace {

TEST(AlarmTest, StoredTextRoundTripsAndUnreadableTextGivesNoAlarm) {
  // The parts are enabled, repeat, seconds and message, so this alarm runs for 330 seconds.
  std::optional<Alarm> a = Alarm::Parse("1|0|330|Fuel tanks|");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->enabled, 1);
  EXPECT_EQ(a->repeat, 0);
  EXPECT_EQ(a->duration, 330);
  EXPECT_EQ(a->message, "Fuel tanks");
  EXPECT_EQ(a->Format(), "1|0|330|Fuel tanks|");
  EXPECT_EQ(Alarm::Parse("0|1|60|Check")->message, "Check") << "the last bar may be missing";
  // A missing or empty message, a flag that is no number and the wrong separator each make the
  // whole text unusable; nothing is filled in by default.
  for (const char* bad : {"", "1|0|60|", "1|0|60", "x|0|60|msg|", "1,0,60,msg"}) {
    EXPECT_FALSE(Alarm::Parse(bad)) << bad;
  }
}

TEST(AlarmTest, CountdownIsDueAndRemainingAcrossAWrapOfTheTick) {
  // The clock starts 2000 ms before the largest tick, so the 5 s alarm falls due at tick 2999,
  // after the wrap. A plain comparison would call it due at once, because the start tick is far
  // larger than 2999; the difference of the two ticks has to be used.
  ManualTickClock clock(0xFFFFFFFFu - 2000);
  Alarm a;
  a.duration = 5;
  EXPECT_FALSE(a.Running());
  a.Start(clock.Now());
  EXPECT_TRUE(a.Running());
  EXPECT_EQ(a.Remaining(clock.Now()), 5);
  clock.Advance(2400);
  EXPECT_FALSE(a.IsDue(clock.Now()));
  EXPECT_EQ(a.Remaining(clock.Now()), 3) << "2.6 s rounds to 3";
  clock.Advance(2600);
  EXPECT_TRUE(a.IsDue(clock.Now()));
  EXPECT_EQ(a.Remaining(clock.Now()), 0);
  // An alarm stays due long after its time, until something stops it.
  clock.Advance(60000);
  EXPECT_TRUE(a.IsDue(clock.Now()));
  EXPECT_EQ(a.Remaining(clock.Now()), 0) << "never below zero";
}

class AlarmSetTest : public ::testing::Test {
 protected:
  // Slot 0 and slot 1 are usable alarms; the unreadable text of slot 2 must load as an empty slot
  // without disturbing the others.
  void SetUp() override {
    settings.store.SetString("Alarms", "0", "1|0|90|Tanks|", true);
    settings.store.SetString("Alarms", "1", "1|1|60|Call ATC|", true);
    settings.store.SetString("Alarms", "2", "garbage", true);
    alarms.Load(settings.store);
  }
  test::SettingsFixture settings;
  ManualTickClock clock{1000};
  AlarmSet alarms;
  GearWarning gear;
};

TEST_F(AlarmSetTest, LoadsThreeSlotsAndWritesThemBack) {
  EXPECT_TRUE(alarms.Slot(0));
  EXPECT_TRUE(alarms.Slot(1));
  EXPECT_FALSE(alarms.Slot(2));
  // Slot gives access to the alarm held in the set, so this change is what Save writes.
  alarms.Slot(1)->duration = 120;
  alarms.Save(settings.store);
  std::string ini = settings.dir.Read("kestra.ini");
  EXPECT_NE(ini.find("Alarms.1=1|1|120|Call ATC|"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Alarms.2=\r\n"), std::string::npos) << "an empty slot is written empty";
}

TEST_F(AlarmSetTest, DueAlarmBlinksUntilAKeyAcknowledgesItAndRepeats) {
  alarms.StartTimedAlarms(clock.Now());
  EXPECT_FALSE(alarms.Slot(0)->Running()) << "alarm 0 waits for its click";
  EXPECT_EQ(alarms.DueWarning(clock.Now()), nullptr);
  EXPECT_FALSE(alarms.AcknowledgeAlarm(clock.Now(), gear)) << "nothing due: the key acts normally";

  // Exactly the 60 seconds of slot 1, the only alarm that StartTimedAlarms set going here.
  clock.Advance(60000);
  ASSERT_NE(alarms.DueWarning(clock.Now()), nullptr);
  EXPECT_EQ(alarms.DueWarning(clock.Now())->message, "Call ATC");
  // True means that the key was used up by the alarm and should not do its normal work as well.
  EXPECT_TRUE(alarms.AcknowledgeAlarm(clock.Now(), gear));
  EXPECT_EQ(alarms.DueWarning(clock.Now()), nullptr);
  EXPECT_TRUE(alarms.Slot(1)->Running()) << "a repeating alarm starts again";
  // The repeated countdown runs its full length from the moment of the key press.
  EXPECT_EQ(alarms.Slot(1)->Remaining(clock.Now()), 60);

  alarms.Slot(1)->repeat = 0;
  clock.Advance(60000);
  EXPECT_TRUE(alarms.AcknowledgeAlarm(clock.Now(), gear));
  EXPECT_FALSE(alarms.Slot(1)->Running());
  EXPECT_FALSE(alarms.AcknowledgeAlarm(clock.Now(), gear));
}

TEST_F(AlarmSetTest, TimedAlarmsStartOnlyWithTheFirstPagePainted) {
  EXPECT_TRUE(alarms.StartTimedAlarmsOnce(clock.Now()));
  Tick due = alarms.Slot(1)->dueTick;
  clock.Advance(500);
  // Called again half a second later, it must do nothing: a restart would move the due tick by
  // 500.
  EXPECT_FALSE(alarms.StartTimedAlarmsOnce(clock.Now()));
  EXPECT_EQ(alarms.Slot(1)->dueTick, due);
}

TEST_F(AlarmSetTest, AcknowledgeClearsTheGearWarningWhenNoAlarmIsDue) {
  // With an approach speed of 75 the warning arms at 85, so 90 arms it and 70 sets it off.
  gear.Update(90, 75);
  gear.Update(70, 75);
  ASSERT_TRUE(gear.Warning());
  EXPECT_TRUE(alarms.AcknowledgeAlarm(clock.Now(), gear));
  EXPECT_FALSE(gear.Warning());
  // Acknowledging also disarms, so the same low speed does not bring the warning straight back;
  // the speed must first rise to the arming value again.
  EXPECT_FALSE(gear.Armed());
}

TEST_F(AlarmSetTest, Alarm0BoxCountsDownAfterAClick) {
  // Before the click the box shows the full 90 seconds with a colon; while counting down it uses a
  // point, as in 01.15 after 15 seconds.
  EXPECT_EQ(alarms.Alarm0Text(clock.Now(), 0), "01:30");
  EXPECT_TRUE(alarms.ClickAlarm0(clock.Now()));
  clock.Advance(15000);
  EXPECT_EQ(alarms.Alarm0Text(clock.Now(), 0), "01.15");
  clock.Advance(75000);
  EXPECT_EQ(alarms.Alarm0Text(clock.Now(), 2), "Tanks");
  EXPECT_EQ(alarms.Alarm0Text(clock.Now(), 3), "") << "blinks with the paint count";
  EXPECT_EQ(alarms.DueWarning(clock.Now()), nullptr) << "alarm 0 never takes over the page";
  // A click on a due alarm stops it and does not start it again.
  EXPECT_TRUE(alarms.ClickAlarm0(clock.Now()));
  EXPECT_FALSE(alarms.Slot(0)->Running());
  alarms.Slot(0)->enabled = 0;
  EXPECT_EQ(alarms.Alarm0Text(clock.Now(), 0), "");
  EXPECT_FALSE(alarms.ClickAlarm0(clock.Now()));
}

TEST(GearWarningTest, ArmsWarnsAndDisarmsAroundTheApproachSpeed) {
  struct Step {
    double speed;
    bool armed, warning;
  };
  // "Approach" = 30: arms at 40, warns at 30 or less, disarms at 20 (not 10) or less.
  const Step steps[] = {{35, false, false}, {40, true, false}, {31, true, false}, {30, true, true},
                        {21, true, true},   {20, false, false}, {30, false, false}, {45, true, false},
                        {25, true, true}};
  GearWarning gear;
  for (const Step& s : steps) {
    gear.Update(s.speed, 30);
    EXPECT_EQ(gear.Armed(), s.armed) << s.speed;
    EXPECT_EQ(gear.Warning(), s.warning) << s.speed;
  }
  GearWarning fast;
  // Here the limits are 90 and 60. Twenty below the approach speed would be 10 in the table above,
  // where the disarming speed is held at 20 instead.
  fast.Update(90, 80);
  fast.Update(61, 80);
  EXPECT_TRUE(fast.Warning());
  fast.Update(60, 80);
  EXPECT_FALSE(fast.Armed()) << "disarms at approach speed - 20";
}

TEST(AlarmEditorTest, TimeTextsReadAsSeconds) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  // A number without a colon is minutes, so "2.5" is 150 seconds, and a semicolon serves as a
  // colon. "0:0" does parse; refusing a zero time is left to the editor. "nan" needs its own
  // refusal because the standard number parsers accept it.
  const Case cases[] = {{"5:30", 330.0}, {"5;30", 330.0}, {"7:20", 440.0}, {"2.5", 150.0},
                        {"0:0", 0.0},    {"-1:30", -60.0}, {"abc", std::nullopt}, {"", std::nullopt},
                        {"nan", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(AlarmEditor::ParseSeconds(c.text), c.seconds) << c.text;
}

class AlarmEditorFlowTest : public ::testing::Test {
 protected:
  AlarmSet alarms;
  ManualTickClock clock{5000};
};

TEST_F(AlarmEditorFlowTest, InvalidTimeAndMissingMessageKeepTheSlotChosen) {
  AlarmEditor editor(alarms);
  AlarmEditor::Fields shown;
  // The fields passed in belong to the slot being left. They are checked first, and a refusal
  // keeps slot 0 chosen.
  EXPECT_EQ(editor.SelectSlot(1, {true, false, "Tanks", "0:0"}, shown), "Invalid time!");
  EXPECT_EQ(editor.Slot(), 0);
  EXPECT_EQ(editor.SelectSlot(1, {true, false, "", "5"}, shown), "Specify message!");
  EXPECT_EQ(editor.Accept({true, false, "Tanks", "abc"}, alarms, clock.Now()), "Invalid time!");
  EXPECT_FALSE(alarms.Slot(0)) << "nothing taken over on a refused OK";
  // That many minutes is about 6e12 ms, while a 32-bit tick wraps after about 4.3e9.
  EXPECT_EQ(editor.Accept({true, false, "Tanks", "99999999"}, alarms, clock.Now()), "Invalid time!")
      << "longer than the tick can time";
}

TEST_F(AlarmEditorFlowTest, EditedSlotsAreShownStoredAndStartedOnOk) {
  alarms.Slot(2) = Alarm::Parse("1|0|60|Old|");
  AlarmEditor editor(alarms);
  AlarmEditor::Fields shown;
  EXPECT_EQ(editor.Show(0), AlarmEditor::Fields{}) << "an empty slot shows the default message";
  EXPECT_EQ(editor.SelectSlot(1, {false, false, "Tanks", "5:30"}, shown), "");
  EXPECT_EQ(shown, AlarmEditor::Fields{});
  // Going back to slot 0 stores the fields of slot 1 in the editor and brings back those typed for
  // slot 0, all before the set itself has changed.
  EXPECT_EQ(editor.SelectSlot(0, {true, true, "Call ATC", "2.5"}, shown), "");
  EXPECT_EQ(shown, (AlarmEditor::Fields{false, false, "Tanks", "5:30"}));
  EXPECT_EQ(editor.Show(2).time, "1:0");
  // Accept gets the fields of the slot now shown, slot 0, and takes over the other edited slots
  // along with it.
  EXPECT_EQ(editor.Accept(shown, alarms, clock.Now()), "");

  ASSERT_TRUE(alarms.Slot(0));
  EXPECT_EQ(alarms.Slot(0)->duration, 330);
  EXPECT_FALSE(alarms.Slot(0)->Running()) << "alarm 0 starts by its own click";
  ASSERT_TRUE(alarms.Slot(1));
  EXPECT_EQ(alarms.Slot(1)->duration, 150);
  EXPECT_EQ(alarms.Slot(1)->message, "Call ATC");
  EXPECT_TRUE(alarms.Slot(1)->Running()) << "a replaced alarm 1 that is enabled starts at once";
  EXPECT_EQ(alarms.Slot(2)->message, "Old");
}

TEST_F(AlarmEditorFlowTest, UnchangedAlarmKeepsRunningClearedSlotStops) {
  alarms.Slot(1) = Alarm::Parse("1|0|60|Keep|");
  alarms.Slot(2) = Alarm::Parse("1|0|60|Drop|");
  alarms.StartTimedAlarms(clock.Now());
  Tick due = alarms.Slot(1)->dueTick;
  // Ten seconds pass, so an alarm that Accept restarted would have a different due tick.
  clock.Advance(10000);

  AlarmEditor editor(alarms);
  AlarmEditor::Fields shown;
  // The untouched fields of an empty slot, with no time in them, must not block the change of
  // slot.
  ASSERT_EQ(editor.SelectSlot(2, editor.Show(0), shown), "");
  // Clearing is done by confirming the default fields. A slot that held an alarm then keeps a
  // switched-off one with no duration, while a slot that was empty gets none.
  ASSERT_EQ(editor.Accept({false, false, "Time's Up!", ""}, alarms, clock.Now()), "");
  EXPECT_EQ(alarms.Slot(1)->dueTick, due) << "an alarm that did not change is not restarted";
  ASSERT_TRUE(alarms.Slot(2));
  EXPECT_EQ(alarms.Slot(2)->enabled, 0);
  EXPECT_EQ(alarms.Slot(2)->duration, 0);
  EXPECT_FALSE(alarms.Slot(2)->Running());
  EXPECT_FALSE(alarms.Slot(0)) << "clearing an empty slot leaves it empty";
}

}  // namespace
}  // namespace kestra
