#pragma once
#include <memory>
#include <string>

#include "gps/PortEndpoint.h"
#include "gps/PortName.h"

namespace kestra {

class TrafficFeed;

// Opens the endpoint of a port that is no serial device. Null with `error` set to the status
// text when it cannot be opened: a missing or unreadable recording reads as a port that
// cannot be opened; a refused connection names the address and the reason. A GDL 90 port
// hands its traffic to `traffic` (null: none).
std::unique_ptr<PortEndpoint> OpenPortEndpoint(const PortName& name, std::string& error,
                                               TrafficFeed* traffic = nullptr);

}  // namespace kestra
