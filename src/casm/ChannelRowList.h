#pragma once
// The rows of one section frame with their header: the list owns the rows
// (children of the frame's right-hand panel) and makes the header there.
// Rows and headers are named with their kind's prefix and one counter that
// the kind's rows and headers share and that only counts up.
#include "casm/ChannelRow.h"

#include <QString>
#include <vector>

class QWidget;

template <class Row, class Record, class Header>
class TChannelRowList {
public:
    TChannelRowList() = default;
    TChannelRowList(const TChannelRowList&) = delete;
    TChannelRowList& operator=(const TChannelRowList&) = delete;
    ~TChannelRowList() { Clear(); }

    int Count() const { return int(rows_.size()); }
    Row* Get(int index) const { return index >= 0 && index < Count() ? rows_[size_t(index)] : nullptr; }
    void Delete(int index)
    {
        if (index < 0 || index >= Count())
            return;
        Row* row = rows_[size_t(index)];
        rows_.erase(rows_.begin() + index);
        delete row;
    }
    void Clear()
    {
        while (!rows_.empty())
            Delete(0);
    }
    Row* Add(QWidget* parent, Record* record) { return Insert(parent, record, Count()); }
    Row* Insert(QWidget* parent, Record* record, int index)
    {
        if (index < 0 || index > Count())
            index = Count();
        auto* row = new Row(parent);
        row->setObjectName(QString("%1%2").arg(Row::NamePrefix).arg(Row::NextFrameNumber()));
        rows_.insert(rows_.begin() + index, row);
        row->SetRecord(record);
        row->setParent(parent);
        row->show();
        return row;
    }
    Header* CreateHeader(QWidget* parent, QWidget* sectionFrame)
    {
        parent_ = parent;
        header_ = new Header(parent, sectionFrame);
        header_->setObjectName(QString("%1Header%2").arg(Row::NamePrefix).arg(Row::NextFrameNumber()));
        header_->setParent(parent);
        return header_;
    }
    Header* GetHeader() const { return header_; }
    QWidget* Parent() const { return parent_; }

    bool IsModified() const
    {
        for (Row* row : rows_)
            if (row->IsModified())
                return true;
        return false;
    }
    void AcceptChanges()
    {
        for (Row* row : rows_)
            row->AcceptChanges();
    }
    void RepaintMutes()
    {
        for (Row* row : rows_)
            row->RepaintMutes();
    }
    void Assign(int channel, int kind, const TRowAssignment& value)
    {
        for (Row* row : rows_)
            row->Assign(channel, kind, value);
    }
    // Removes and destroys the first row whose record has the source channel.
    bool DeleteChannel(int channel)
    {
        for (int i = 0; i < Count(); ++i) {
            if (rows_[size_t(i)]->GetSrcChannel() == channel) {
                Delete(i);
                return true;
            }
        }
        return false;
    }

protected:
    std::vector<Row*> rows_;
    QWidget* parent_ = nullptr;
    Header* header_ = nullptr;
};
