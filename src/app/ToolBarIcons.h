#pragma once
#include <QIcon>

namespace kestra {

// The tool-bar images (32 x 31), drawn for this program: Go To, the four map layers, zoom.
QIcon ToolBarIcon(int command);

}  // namespace kestra
