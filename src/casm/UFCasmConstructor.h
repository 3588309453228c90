#pragma once
// "Casm Constructor": 22 tiles, one per section name, coloured so that
// sections of identical CASM content share a colour (grey without rows).
// A tile dragged onto the trash deletes its section; dragged onto another
// tile it copies its section over that tile's section.
#include "casm/CasmDialog.h"
#include "ui/FilteredControls.h"

#include <QRect>
#include <vector>

class QLabel;
class TFormBrevanto;

constexpr int kConstructorTileCount = 22;

// A tile's colours as Windows colour numbers (0x00BBGGRR).
struct TTileColors {
    int Background;
    int Text;
};
// The colours of a section group number; grey for 0 (no section) and for a
// number beyond the 22 colours.
TTileColors TileColorsOfGroup(int group);

// True when one of five points of r (its centre, then its corners) lies in
// the control's rectangle, both edges included. Rectangles are left, top,
// left + width, top + height.
bool RectTouches(const QRect& r, const QRect& control);

// What a dropped tile does: delete its section when it touches the trash;
// then copy its section over the first other tile (tile order) it touches.
struct TTileDrop {
    bool DeleteSection = false;
    int CopyOnto = -1;  // tile index, -1 for none
    bool Changes() const { return DeleteSection || CopyOnto >= 0; }
};
TTileDrop DecideTileDrop(const QRect& dragged, int draggedIndex, const QRect& trash, const std::vector<QRect>& tiles);

class TFormCasmConstructor : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormCasmConstructor(TFormBrevanto& editor);

    std::vector<QLabel*> Tiles;  // tile order
    QLabel* Trash;
    QLabel* TmpText;  // the placeholder of the dragged tile
    QPushButton* ButtonOK;

    // Collects the editor's rows by section and colours the tiles by group.
    void ColorTiles();
    QLabel* Tile(const QString& caption) const;

    // The drag, in the tiles' parent coordinates.
    void TilePressed(QLabel* tile, QPoint at);
    void TileMoved(QPoint at);
    void TileReleased();

protected:
    void FormShow() override { ColorTiles(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormBrevanto& editor_;
    QLabel* dragged_ = nullptr;
    QPoint pressOffset_;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormCasmConstructor* FormCasmConstructor;
