#include "display/shell/qt/StartupPainter.h"

#include "core/StringTable.h"
#include "display/common/DisplayPage.h"
#include "display/pages/satellite/qt/SatellitePainter.h"
#include "display/common/qt/QtDisplay.h"
#include "display/shell/qt/SplashImage.h"

namespace kestra {

StartupPainter::StartupPainter(const ColorTable&, const DisplayFonts& fonts) { Rebuild(fonts); }

void StartupPainter::Rebuild(const DisplayFonts& fonts) {
  for (int i = 0; i < DisplayFonts::kCount; ++i) fonts_[i] = MakeFont(fonts.Font(static_cast<DisplayFonts::Role>(i)));
}

void StartupPainter::EnsureSplash(QSize size) {
  if (splash_.size() != size) splash_ = SplashImage(size);
}

void StartupPainter::DrawLoading(QPainter& p, QSize client, const LoadingProgress& loading, int dotsPerInch) {
  EnsureSplash(client);
  p.drawImage(0, 0, splash_);
  const int w = client.width();
  const int h = client.height();
  p.setPen(QColor(kLoadingText));
  p.setFont(fonts_[DisplayFonts::kLarge]);
  if (!loading.ShowingReport()) {
    QRect band(0, h / 2 - 110, w, 50);
    p.drawText(band, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
               QString(" %1 ").arg(FromEngine(loading.Text())));
    QRect bar((w - 220) / 2, h / 2 - 60, 220, 15);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(bar.left(), bar.top(), loading.BarWidth(), bar.height()), QColor(kLoadingText));
    return;
  }
  // The heading only: the report's text is the view's scrolling report pane.
  const LabelBox heading =
      LoadingProgress::LayOutReport(w, h, dotsPerInch, QFontMetrics(p.font()).height()).heading;
  p.drawText(QRect(heading.x, heading.y, heading.width, heading.height), Qt::AlignHCenter | Qt::TextSingleLine,
             FromEngine(LoadString(strings::kLoadStatusHeading)));
}

void StartupPainter::DrawStatus(QPainter& p, QSize client, const SkyInput& satellites) {
  EnsureSplash(client);
  p.drawImage(0, 0, splash_);
  // The page's light greys would vanish in the bright sky of the splash: a dark veil under
  // the drawing keeps them readable.
  const QFont& font = fonts_[DisplayFonts::kFixed];
  const SkyScene scene = BuildSkyScene(client.width(), client.height(), SatellitePainter::Measure(font), satellites);
  const SkyLayout& area = scene.layout;
  QRect veil(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
  // The veil holds the whole status, however long its lines (a port's error says what to do).
  if (scene.statusIndex < scene.texts.size()) {
    const SkyText& status = scene.texts[scene.statusIndex];
    QString text = FromEngine(status.text);
    text.remove('\r');
    const int flags = Qt::AlignHCenter | (status.singleLine ? Qt::TextSingleLine : Qt::TextWordWrap | Qt::AlignTop);
    const QRect box(status.box.left, status.box.top, status.box.right - status.box.left,
                    status.box.bottom - status.box.top);
    veil |= QFontMetrics(font).boundingRect(box, flags, text).adjusted(-8, -2, 8, 6);
  }
  p.setPen(Qt::NoPen);
  // Dark enough that the status line reads at 4.5:1 even over the splash's white.
  p.setBrush(QColor(0, 0, 0, 235));
  p.drawRoundedRect(veil, 8, 8);
  p.setBrush(Qt::NoBrush);
  SatellitePainter::Paint(p, client, font, satellites);
}

}  // namespace kestra
