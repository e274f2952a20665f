#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/qt/QtDisplay.h"
#include "display/instruments/GuidanceValues.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/instruments/qt/HsiGauge.h"

namespace kestra {
namespace {

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST(HsiGaugeTest, TriangleIsRedWithoutToFrom) {
  ColorTable colors;
  HsiGauge gauge(colors, FontSettings{}, 96);
  gauge.SetCentre(300, 300);
  for (int toFrom : {0, 1, -1}) {
    gauge.SetValues({0, 0, kNoAngle, toFrom, kNoAngle});
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      gauge.Draw(p);
    }
    const auto& t = gauge.Geometry().ToFromTriangle().points;
    const int x = (t[0].x + t[1].x + t[2].x) / 3, y = (t[0].y + t[1].y + t[2].y) / 3;
    const QColor expected = toFrom == 0 ? QColor(Qt::red) : SchemeColor(colors, "hsi.numeral");
    EXPECT_EQ(At(image, x, y), expected) << toFrom;
    EXPECT_EQ(y > 300, toFrom != 1) << toFrom;
  }
}

TEST(GuidancePainterTest, ApproachNeedlesAtOneMileAndThreeHundredFeet) {
  ColorTable colors;
  const DisplayFonts fonts(FontSettings{}, 96);
  const GuidancePainter painter(colors, fonts);
  ApproachInputs in;
  in.courseDeviationDeg = -1.125;  // half scale: the course lies left
  in.signedCrossTrackNm = -0.05;
  in.altitudeFt = 1300;
  in.runwayElevationFt = 1000;
  in.distanceToThresholdNm = 1.0;
  in.pageUnit = 20;
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    painter.DrawApproachGuidance(p, {400, 300}, in);
  }
  const QColor needle = SchemeColor(colors, "hsi.needle");
  // The glide-path needle 17 px above the centre, the lateral one 50 px left; off them white.
  EXPECT_EQ(At(image, 400 + 70, 300 - 17), needle);
  EXPECT_EQ(At(image, 400 + 70, 300 - 10), QColor(Qt::white));
  EXPECT_EQ(At(image, 400 - 50, 300 + 70), needle);
  EXPECT_EQ(At(image, 400 - 40, 300 + 70), QColor(Qt::white));
  // The texts stand on a box the needle's colour reads on: cross-track above right, the glide
  // path below. In the day scheme that is black (the orange on the land colour read at 2.3:1).
  const QColor box(Qt::black);
  EXPECT_EQ(At(image, 400 + 125 - 2, 300 - 12), box);
  EXPECT_EQ(At(image, 400 + 12, 300 + 80 + 2), box);
}

}  // namespace
}  // namespace kestra
