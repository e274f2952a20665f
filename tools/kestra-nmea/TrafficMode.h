#pragma once

#include "ToolOptions.h"

namespace kestra::nmeatool {

// --traffic: instead of the fix, the traffic Kestra would show, one CSV row per target and
// tick (the receiver's status on the error output). Exit codes as the tool's: 0 done, 1 a
// port or file that cannot be read.
int RunTrafficLive(const ToolOptions& options);
// A recording: a capture of GDL 90 datagrams (as `socat -u UDP-RECV:4000 -` writes it) ticks
// at each heartbeat; an NMEA recording with FLARM sentences at each new receiver cycle. Either
// way a tick stands for one second.
int RunTrafficReplay(const ToolOptions& options);

}  // namespace kestra::nmeatool
