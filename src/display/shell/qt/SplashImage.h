#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

namespace kestra {

// The picture behind the loading and receiver-status screens, drawn for this program: a
// pale sky over a horizon, light enough for the dark-blue loading texts.
QImage SplashImage(QSize size);

// Where the picture's title "Kestra" stands: low on the left, in the ground, clear of the
// loading texts, of the report's heading and text and of its buttons.
QRect SplashTitleRect(QSize size);

}  // namespace kestra
