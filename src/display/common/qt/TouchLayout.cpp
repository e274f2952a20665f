#include "display/common/qt/TouchLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include "display/common/qt/ScreenMetrics.h"

namespace kestra::touch {

namespace {

constexpr int kPadding = 14;  // pixels above and below the text together

// A check box or radio button takes clicks only on its mark and its text, a strip thinner
// than the row it stands in: this makes the whole row answer, as a finger expects.
class WholeRowClicks : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = static_cast<QAbstractButton*>(watched);
    if (!button->isEnabled()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        pressed_ = button->rect().contains(mouse->position().toPoint());
        if (pressed_) {
          button->setDown(true);
          if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
        }
        return pressed_;
      }
      case QEvent::MouseMove:
        if (!pressed_) return false;
        button->setDown(button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_ || mouse->button() != Qt::LeftButton) return false;
        pressed_ = false;
        const bool inside = button->rect().contains(mouse->position().toPoint());
        button->setDown(false);
        if (inside) button->click();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  bool pressed_ = false;
};

}  // namespace

int ControlHeight(const QWidget* widget) {
  return std::max(widget->fontMetrics().height() + kPadding, ScaleOf(*widget).TouchTarget());
}

void EnlargeControls(QWidget* root) {
  const int height = ControlHeight(root);
  // The mark of a check box or radio button as large as a finger can aim at.
  const int mark = std::max(13, height * 3 / 5);
  const QList<QWidget*> children = root->findChildren<QWidget*>();
  for (QWidget* w : children) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w)) {
      // A line edit inside a combo box or spin box follows its owner.
      if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                          qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        continue;
      // The tab bar's own scroll buttons stay as the bar makes them.
      if (qobject_cast<QTabBar*>(w->parentWidget())) continue;
      w->setMinimumHeight(std::max(w->minimumHeight(), height));
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      const char* kind = qobject_cast<QCheckBox*>(w) ? "QCheckBox" : "QRadioButton";
      w->setStyleSheet(QString("%1::indicator { width: %2px; height: %2px; }").arg(kind).arg(mark));
      if (!w->findChild<WholeRowClicks*>(QString(), Qt::FindDirectChildrenOnly))
        w->installEventFilter(new WholeRowClicks(w));
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      // Rows of a list as tall as a button, so a finger picks the right one.
      list->setStyleSheet(QString("QListWidget::item { min-height: %1px; }").arg(height));
    }
  }
  // Apart from the walk above: a new list view deletes the box's own, one of the children.
  for (QComboBox* combo : root->findChildren<QComboBox*>()) {
    // The rows of the open list as tall as the box: a plain list view follows the style
    // sheet, where the style's own menu rows would not.
    if (combo->view()->metaObject() != &QListView::staticMetaObject) combo->setView(new QListView(combo));
    combo->view()->setStyleSheet(QString("QAbstractItemView::item { min-height: %1px; }").arg(height));
  }
  for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
    tabs->setStyleSheet(QString("QTabBar::tab { min-height: %1px; padding: 0 12px; }").arg(height));
}

QWidget* Scrollable(QWidget* page) {
  auto* area = new QScrollArea;
  area->setObjectName(page->objectName() + "Scroll");
  area->setWidget(page);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return area;
}

void FitToScreen(QDialog* dialog) {
  QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  QSize wanted = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
  // A scroll area asks for at most 36 by 24 lines; the dialog grows to show its page whole
  // where the screen has room.
  QSize extra(0, 0);
  for (QScrollArea* area : dialog->findChildren<QScrollArea*>())
    if (area->widget()) extra = extra.expandedTo(area->widget()->sizeHint() + QSize(4, 4) - area->sizeHint());
  wanted += extra;
  if (screen) {
    const QRect free = screen->availableGeometry();
    // The window frame takes some room around the dialog.
    const QSize limit(free.width() - 16, free.height() - 48);
    wanted = wanted.boundedTo(limit);
    dialog->setMaximumSize(free.size());
    dialog->resize(wanted);
    const QRect around = anchor ? anchor->frameGeometry() : free;
    QRect placed(QPoint(0, 0), wanted);
    placed.moveCenter(around.center());
    placed.moveLeft(std::clamp(placed.left(), free.left(), std::max(free.left(), free.right() - wanted.width())));
    placed.moveTop(std::clamp(placed.top(), free.top(), std::max(free.top(), free.bottom() - wanted.height())));
    dialog->move(placed.topLeft());
  } else {
    dialog->resize(wanted);
  }
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("c1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("c2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QString ControlName(int id) { return QString("c%1").arg(id); }

}  // namespace kestra::touch
