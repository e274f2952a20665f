#pragma once
#include <QImage>
#include <QSize>

namespace kestra {

// The picture behind the loading and receiver-status screens, drawn for this program: a
// pale sky over a horizon, light enough for the dark-blue loading texts.
QImage SplashImage(QSize size);

}  // namespace kestra
