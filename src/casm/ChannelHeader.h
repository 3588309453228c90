#pragma once
// The header above the channel rows of a section frame: one standalone
// header view whose sections line up with the controls of the first row.
#include <QFrame>
#include <QHeaderView>
#include <QStringList>
#include <vector>

class QStandardItemModel;

// A header view that remembers the keyboard modifiers of the last press,
// so a section click can tell a Ctrl click from a plain one.
class THeaderControl : public QHeaderView {
public:
    explicit THeaderControl(QWidget* parent);
    Qt::KeyboardModifiers PressModifiers = Qt::NoModifier;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TChannelHeader : public QFrame {
    Q_OBJECT
public:
    static constexpr int DesignedHeight = 17;

    THeaderControl* HeaderControl1;
    // The section frame that owns the header (not owned).
    QWidget* SectionFrame() const { return sectionFrame_; }
    void SetSectionText(int section, const QString& text);
    QString SectionText(int section) const;
    // Section i spans from lefts[i] to lefts[i + 1], the last to width.
    void SizeSections(const std::vector<int>& lefts, int width);

protected:
    TChannelHeader(QWidget* owner, QWidget* sectionFrame, const QStringList& captions,
                   const std::vector<int>& widths);

private:
    QWidget* sectionFrame_;
    QStandardItemModel* model_;
};
