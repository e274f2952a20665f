#pragma once
#include <optional>

#include "traffic/FlarmSentences.h"
#include "traffic/Gdl90Messages.h"
#include "traffic/TrafficReport.h"

namespace kestra {

// The decoded messages of both kinds of box as reports of the traffic table.
TrafficReport TrafficFromGdl90(const gdl90::TargetReport& report);
OwnshipReport OwnshipFromGdl90(const gdl90::TargetReport& report);
TrafficReport TrafficFromFlarm(const flarm::Target& target);
// The alarm of a $PFLAU: a report of kFlarmAlarmId (alarm level 0 ends the alarm); nothing for
// alarms that are not about aircraft (obstacles, alert zones).
std::optional<TrafficReport> TrafficFromFlarmAlarm(const flarm::Status& status);

}  // namespace kestra
