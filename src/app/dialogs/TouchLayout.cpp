#include "app/dialogs/TouchLayout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace kestra::touch {

namespace {

constexpr int kPadding = 14;  // pixels above and below the text together

}  // namespace

int ControlHeight(const QWidget* widget) { return widget->fontMetrics().height() + kPadding; }

void EnlargeControls(QWidget* root) {
  const int height = ControlHeight(root);
  const QList<QWidget*> children = root->findChildren<QWidget*>();
  for (QWidget* w : children) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w)) {
      // A line edit inside a combo box or spin box follows its owner.
      if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                          qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        continue;
      w->setMinimumHeight(std::max(w->minimumHeight(), height));
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      // Rows of a list as tall as a button, so a finger picks the right one.
      list->setStyleSheet(QString("QListWidget::item { min-height: %1px; }").arg(height));
    }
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
