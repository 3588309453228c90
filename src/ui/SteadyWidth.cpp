#include "ui/SteadyWidth.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace {

class TSideScroll : public QScrollArea {
public:
    explicit TSideScroll(QWidget* row)
    {
        setObjectName(row->objectName() + "Scroll");
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(row);
        row->installEventFilter(this);
        FollowRow();
    }

    QSize sizeHint() const override { return QSize(widget()->sizeHint().width(), Height()); }
    QSize minimumSizeHint() const override { return QSize(0, Height()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget()) {
            switch (event->type()) {
            // Shown or hidden by its owner, whether or not the window shows.
            case QEvent::ShowToParent:
                show();
                break;
            case QEvent::HideToParent:
                hide();
                break;
            case QEvent::LayoutRequest:
                FollowRow();
                break;
            default:
                break;
            }
        }
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        FollowRow();
    }

private:
    // The row's height, and the scroll bar's below it while the row does
    // not fit the width.
    int Height() const
    {
        const QWidget* row = widget();
        int height = row->sizeHint().height();
        if (width() < row->minimumSizeHint().width())
            height += horizontalScrollBar()->sizeHint().height();
        return height;
    }
    void FollowRow()
    {
        const int height = Height();
        if (height != this->height() || maximumHeight() != height)
            setFixedHeight(height);
    }
};

// Shows a label's whole text as its tool tip while the label cuts it.
class TWholeTextTip : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::ToolTip || !label->toolTip().isEmpty())
            return false;
        if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), label->text(), label);
        return true;
    }
};

}  // namespace

QScrollArea* NewSideScroll(QWidget* row)
{
    return new TSideScroll(row);
}

QScrollArea* NewPanelScroll(QWidget* panel)
{
    auto* area = new QScrollArea;
    area->setObjectName(panel->objectName() + "Scroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(panel);
    return area;
}

void KeepTextFromWidening(QLabel& label)
{
    label.setSizePolicy(QSizePolicy::Ignored, label.sizePolicy().verticalPolicy());
    label.installEventFilter(new TWholeTextTip(&label));
}
