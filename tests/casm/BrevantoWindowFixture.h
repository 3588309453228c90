#pragma once
// The CASM table editor window as the tests open it: the working file
// written into a scratch folder, the grid driven by mouse and keys, and the
// bytes of its rows read back.
#include "CasmTestSupport.h"

#include "../model/CasmTestData.h"
#include "casm/UFBrevanto.h"
#include "casm/UFSName.h"
#include "services/FastIni.h"
#include "ui/AlphaColors.h"
#include "ui/Keyboard.h"
#include "ui/UFSelNote.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <fstream>

using namespace casmtest;

namespace {

// A record of 27 bytes with the defaults of a new channel.
inline Bytes DefaultRecord(uint8_t src, uint8_t dst, const std::string& name)
{
    CTAB row;
    InitCtabRecord(row);
    row.Bytes[ctSrc] = src;
    row.Bytes[ctDst] = dst;
    row.SetName(name);
    return Bytes(row.Bytes, row.Bytes + 27);
}

// "Main A,Main B" with four channels: eight rows, names "Bass" and "Pad".
inline Bytes EightRowCasm()
{
    return Chunk("CASM", Group("Main A,Main B", {Chunk("Ctab", DefaultRecord(8, 8, "Rhythm")),
                                                 Chunk("Ctab", DefaultRecord(9, 9, "Bass")),
                                                 Chunk("Ctab", DefaultRecord(10, 10, "Pad")),
                                                 Chunk("Ctab", DefaultRecord(11, 11, "Bass"))}));
}

class BrevantoWindowTest : public CasmWindowTest {
protected:
    void TearDown() override
    {
        SetModifierQuery({});
        window.reset();
        CasmWindowTest::TearDown();
    }

    std::string WriteCasm(const Bytes& casm)
    {
        std::string path = (temp / "#casm.csm").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(casm.data()), long(casm.size()));
        return path;
    }

    TFormBrevanto& Open(const Bytes& casm)
    {
        window = std::make_unique<TFormBrevanto>(nullptr, WriteCasm(casm));
        window->FormCreate();
        window->show();
        QApplication::processEvents();
        return *window;
    }

    QPoint CellCentre(int column, int gridRow)
    {
        QTableView& grid = *window->StringGrid1;
        grid.scrollTo(grid.model()->index(gridRow - 1, column));
        return grid.visualRect(grid.model()->index(gridRow - 1, column)).center();
    }

    void Click(int column, int gridRow, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        SetModifierQuery([held] { return held; });
        QTest::mouseClick(window->StringGrid1->viewport(), Qt::LeftButton, held, CellCentre(column, gridRow));
        SetModifierQuery([] { return Qt::KeyboardModifiers(); });
    }

    void DoubleClick(int column, int gridRow)
    {
        // As the mouse does it: a click, then the second press as a double click.
        QWidget* viewport = window->StringGrid1->viewport();
        const QPoint at = CellCentre(column, gridRow);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    static void Choose(QMenu* menu, int tag)
    {
        ASSERT_TRUE(menu->isVisible());
        for (QAction* action : menu->actions())
            if (action->data().toInt() == tag) {
                action->trigger();
                menu->close();
                return;
            }
        FAIL() << "no item with tag " << tag;
    }

    void Select(std::initializer_list<int> gridRows)
    {
        for (int g : gridRows)
            window->SetMark(g);
        window->ShowMarkedCount();
    }

    std::vector<int> Byte(int byte)
    {
        std::vector<int> values;
        for (auto& row : window->CtabRows)
            values.push_back(row->Bytes[byte]);
        return values;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (auto& row : window->CtabRows)
            names.push_back(row->Name());
        return names;
    }

    QString Status(int panel) { return window->StatusPanels[size_t(panel)]->text(); }

    TFileScriptedDialogs dialogs;
    std::unique_ptr<TFormBrevanto> window;
};

}  // namespace
