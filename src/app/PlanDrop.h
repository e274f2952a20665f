#pragma once
#include <QString>

class QMimeData;

namespace kestra {

// The flight-plan file of a drag onto the main window: the first local file whose extension
// is one of a plan format Kestra opens; empty when the drag brings none.
QString DroppedPlanFile(const QMimeData* data);

}  // namespace kestra
