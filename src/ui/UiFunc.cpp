#include "ui/UiFunc.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>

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
    panel->setFixedWidth(width);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}
