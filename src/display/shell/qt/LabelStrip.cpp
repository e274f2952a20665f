#include "display/shell/qt/LabelStrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <utility>

#include "display/common/qt/QtDisplay.h"
#include "display/shell/ViewCommands.h"

namespace kestra {

namespace {

// Pixels between the hint's frame and its text on either side.
constexpr int kHintPadding = 2;

QLabel* MakeLabel(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString("c%1").arg(id));
  label->setFrameShape(QFrame::Box);
  label->setAutoFillBackground(true);
  label->setMargin(0);
  label->setIndent(0);  // a framed label would indent its text by half an "x": measured boxes would clip
  label->hide();
  return label;
}

}  // namespace

LabelStrip::LabelStrip(QWidget& window, MessageLabel& messages, HintLabel& hints, KeepOut keepOut)
    : window_(window),
      messages_(messages),
      hints_(hints),
      keepOut_(std::move(keepOut)),
      messageLine_(MakeLabel(&window, view_cmd::kMessageLabel)),
      hintLine_(MakeLabel(&window, view_cmd::kHintLabel)) {
  hintLine_->setWordWrap(true);
  hintLine_->setContentsMargins(kHintPadding, 0, kHintPadding, 0);  // the text clear of the frame
  messageLine_->installEventFilter(this);
  hintLine_->installEventFilter(this);
}

void LabelStrip::ApplyColours(const ColorTable& colors, const DisplayFonts& fonts) {
  const QFont font = MakeFont(fonts.Font(DisplayFonts::kStatus));
  for (QLabel* label : {messageLine_, hintLine_}) {
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, SchemeColor(colors, "map.info.background"));
    palette.setColor(QPalette::WindowText, SchemeColor(colors, "map.info.text"));
    label->setPalette(palette);
  }
}

void LabelStrip::ShowMessage(const std::string& text, bool append) {
  messages_.Show(text, append);
  Sync();
}

void LabelStrip::ShowHint(int stringId) {
  if (hints_.Show(stringId)) Sync();
}

void LabelStrip::ShowToast(const std::string& text) {
  messages_.ShowToast(text);
  Sync();
}

void LabelStrip::Sync() {
  const int width = window_.width();
  const int height = window_.height();
  std::optional<LabelBox> message;
  if (messages_.Visible() && !messages_.Text().empty()) {
    QString text = FromEngine(messages_.Text());
    QFontMetrics metrics(messageLine_->font());
    QRect bounds = metrics.boundingRect(QRect(0, 0, 10000, 10000), 0, text);
    LabelBox box = messages_.Place(bounds.width(), bounds.height(), height);
    messageLine_->setText(text);
    messageLine_->setGeometry(box.x, box.y, box.width, box.height);
    messageLine_->show();
    messageLine_->raise();
    message = box;
  } else {
    messageLine_->hide();
  }
  if (hints_.Visible() && !hints_.Text().empty()) {
    QString text = FromEngine(hints_.Text());
    QFontMetrics metrics(hintLine_->font());
    const HintLabel::Measure measure = [&](int limit) {
      // The padding is inside the limit, so the padded label stays within it.
      QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, limit - 2 * kHintPadding), 10000),
                                          Qt::TextWordWrap, text);
      return std::pair<int, int>{bounds.width() + 2 * kHintPadding, bounds.height()};
    };
    LabelBox box = HintLabel::PlaceClear(width, height, keepOut_(), measure);
    hintLine_->setText(text);
    // The label's own layout decides the height it needs for the width measured (its line
    // breaks may differ by a pixel or two from the measurement), so nothing is cut off.
    const int needed = hintLine_->heightForWidth(box.width);
    if (needed > box.height) {
      box.y -= needed - box.height;
      box.height = needed;
    }
    if (message) box = HintLabel::ClearOf(box, *message);
    hintLine_->setGeometry(box.x, box.y, box.width, box.height);
    hintLine_->show();
    hintLine_->raise();
  } else {
    hintLine_->hide();
  }
}

bool LabelStrip::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == messageLine_) {
      messages_.Hide();
      Sync();
      return true;
    }
    if (watched == hintLine_) {
      hints_.Hide();
      Sync();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kestra
