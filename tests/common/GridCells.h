#pragma once
// What an event grid model shows, cell by cell, and the check that a model
// kept up to date edit by edit shows what one built afresh over the same
// list shows.
#include "model/MidiEvent.h"
#include "ui/EventGridModel.h"

#include <QAbstractItemModel>
#include <QObject>
#include <string>
#include <vector>

namespace gridcells {

// Every cell, mark and strike-through of a model, one text a row.
inline std::vector<std::string> Shown(const TEventGridModel& model)
{
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        std::string line;
        for (int column = 0; column < model.columnCount(); ++column)
            line += model.data(model.index(row, column)).toString().toStdString() + "|";
        line += model.Mark(row) ? "marked|" : "|";
        line += model.IsDisabledSysEx(row) ? "struck" : "";
        rows.push_back(line);
    }
    return rows;
}

// What a model built afresh over the model's list shows.
inline std::vector<std::string> Rebuilt(const TEventGridModel& model, bool otsFlags)
{
    TEventGridModel rebuilt(model.List());
    rebuilt.SetOtsFlags(otsFlags);
    rebuilt.Refresh();
    return Shown(rebuilt);
}

// Counts the signals a model sends its views.
struct SignalCounts {
    explicit SignalCounts(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++Resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++Inserted; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++Removed; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++Moved; });
    }
    int Resets = 0, Inserted = 0, Removed = 0, Moved = 0;
};

}  // namespace gridcells
