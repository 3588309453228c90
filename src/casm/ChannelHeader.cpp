#include "casm/ChannelHeader.h"

#include "ui/WindowSettings.h"

#include <QMouseEvent>
#include <QStandardItemModel>

THeaderControl::THeaderControl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName("HeaderControl1");
    setDefaultAlignment(Qt::AlignCenter);
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void THeaderControl::mousePressEvent(QMouseEvent* event)
{
    PressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

TChannelHeader::TChannelHeader(QWidget* owner, QWidget* sectionFrame, const QStringList& captions,
                               const std::vector<int>& widths)
    : QFrame(owner), sectionFrame_(sectionFrame)
{
    model_ = new QStandardItemModel(0, int(captions.size()), this);
    model_->setHorizontalHeaderLabels(captions);
    HeaderControl1 = new THeaderControl(this);
    HeaderControl1->setModel(model_);
    int total = 0;
    for (size_t i = 0; i < widths.size() && int(i) < captions.size(); ++i) {
        HeaderControl1->resizeSection(int(i), widths[i]);
        total += widths[i];
    }
    resize(total, DesignedHeight);
    HeaderControl1->setGeometry(0, 0, total, DesignedHeight);
    ApplyWindowScale(*this);
}

void TChannelHeader::SetSectionText(int section, const QString& text)
{
    model_->setHeaderData(section, Qt::Horizontal, text);
}

QString TChannelHeader::SectionText(int section) const
{
    return model_->headerData(section, Qt::Horizontal).toString();
}

void TChannelHeader::SizeSections(const std::vector<int>& lefts, int width)
{
    for (size_t i = 0; i < lefts.size(); ++i) {
        const int right = i + 1 < lefts.size() ? lefts[i + 1] : width;
        HeaderControl1->resizeSection(int(i), std::max(0, right - lefts[i]));
    }
    resize(width, height());
    HeaderControl1->setGeometry(0, 0, width, height());
}
