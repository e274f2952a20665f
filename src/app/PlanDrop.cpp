/*
 * Picks the flight-plan file out of dragged data by testing each local file's path against the
 * known plan formats.
 */
#include "app/PlanDrop.h"

#include <QMimeData>
#include <QUrl>

#include "exchange/PlanFormats.h"

namespace kestra {

QString DroppedPlanFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    // Web addresses have no local path to open, so they are passed over and the search goes on.
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    // Only the format test uses the 8-bit path; the caller gets the original QString.
    if (PlanFormatOf(path.toLocal8Bit().toStdString())) return path;
  }
  return {};
}

}  // namespace kestra
