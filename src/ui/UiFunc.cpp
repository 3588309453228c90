#include "ui/UiFunc.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kSmallestPanel = 20;
}

bool CopyTextToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

void DrawGradient(QPainter& painter, const QRect& rect, QColor color)
{
    int r = color.red(), g = color.green(), b = color.blue();
    for (int line = 0; line < rect.height(); ++line) {
        painter.setPen(QColor(r, g, b));
        int y = rect.top() + line;
        painter.drawLine(rect.left(), y, rect.right(), y);
        r = std::max(0, r - 3);
        g = std::max(0, g - 3);
        b = std::max(0, b - 3);
    }
}

QWidget* FindOwnerForm(QWidget* widget)
{
    while (widget && !widget->isWindow())
        widget = widget->parentWidget();
    return widget;
}

TWaitCursor::TWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QLabel* NewStatusPanel(int index, int width)
{
    auto* panel = new QLabel;
    panel->setObjectName(QString("StatusPanel%1").arg(index));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameShape(QFrame::StyledPanel);
    // As wide as its text while the bar has room; a long text never makes
    // the bar, and with it the window, wider than it is.
    panel->setMinimumWidth(std::min(width, kSmallestPanel));
    return panel;
}

void MakeMessagePanel(QLabel& panel, int width)
{
    panel.setMinimumWidth(width);
    panel.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void FitStatusBarHeight(QStatusBar& bar, int height)
{
    // Never lower than its panels need to show a line of text.
    bar.setFixedHeight(std::max(height, bar.sizeHint().height()));
}

QLabel* AddStatusPanel(QStatusBar& bar, int index, int width, bool messagePanel)
{
    QLabel* panel = NewStatusPanel(index, width);
    if (messagePanel)
        MakeMessagePanel(*panel, width);
    bar.addWidget(panel, messagePanel ? 1 : 0);
    return panel;
}
