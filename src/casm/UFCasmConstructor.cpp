#include "casm/UFCasmConstructor.h"

#include "casm/UFBrevanto.h"
#include "model/SaveList.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TFormCasmConstructor* FormCasmConstructor = nullptr;

namespace {

constexpr int kGrey = 0xF3F3F3;
constexpr int kGreyText = 0xC0C0C0;
const QSize kTileSize(149, 25);

struct TileDesign {
    const char* Caption;
    int Left;
    int Top;
    TTileColors Colors;
};

constexpr TileDesign kTiles[kConstructorTileCount] = {
    {"Intro A", 48, 56, {0x80FFFF, 0x000000}},     {"Main A", 48, 96, {0xFFDFBF, 0x000000}},
    {"Fill In AA", 48, 136, {0xB9B9FF, 0x000000}}, {"Fill In AB", 48, 176, {0x80FF80, 0x000000}},
    {"Break AA", 48, 216, {0xFF80FF, 0x000000}},   {"Ending A", 48, 256, {0x379BFF, 0x000000}},
    {"Intro B", 212, 56, {0x5FAFAF, 0x000000}},    {"Main B", 212, 96, {0xFFFFFF, 0x000000}},
    {"Fill In BB", 212, 136, {0xB900B9, 0xFFFFFF}}, {"Fill In BA", 212, 176, {0x808040, 0xFFFFFF}},
    {"Break BB", 212, 216, {0x0000FF, 0xFFFFFF}},  {"Ending B", 212, 256, {0xFF0000, 0xFFFFFF}},
    {"Intro C", 380, 56, {0x00FF00, 0x0000FF}},    {"Main C", 380, 96, {0x00FFFF, 0x0000FF}},
    {"Fill In CC", 380, 136, {0x808080, 0xFFFFFF}}, {"Break CC", 380, 216, {0x000080, 0xFFFFFF}},
    {"Ending C", 380, 256, {0xC08000, 0xFFFFFF}},  {"Intro D", 548, 56, {0x008000, 0xFFFFFF}},
    {"Main D", 548, 96, {0x0080FF, 0xFFFFFF}},     {"Fill In DD", 548, 136, {0x00FF80, 0x000000}},
    {"Break DD", 548, 216, {0x800040, 0xFFFFFF}},  {"Ending D", 548, 256, {0x400040, 0xFFFFFF}},
};

void Paint(QLabel& tile, const TTileColors& colors)
{
    QPalette palette = tile.palette();
    palette.setColor(QPalette::Window, WinToColor(colors.Background));
    palette.setColor(QPalette::WindowText, WinToColor(colors.Text));
    tile.setPalette(palette);
}

QLabel* NewTile(QWidget* parent, const QString& caption, QPoint at)
{
    auto* tile = new QLabel(caption, parent);
    tile->setFrameStyle(QFrame::Box | QFrame::Plain);
    tile->setAlignment(Qt::AlignCenter);
    tile->setAutoFillBackground(true);
    tile->setGeometry(QRect(at, kTileSize));
    return tile;
}

QPixmap TrashPicture()
{
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 3));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(24, 10, 48, 8);   // lid
    painter.drawRect(40, 4, 16, 6);    // handle
    painter.drawRect(28, 22, 40, 66);  // can
    for (int x = 38; x <= 58; x += 10)
        painter.drawLine(x, 30, x, 80);
    return picture;
}

// Left, top, right and bottom as the touch test counts them.
struct Edges {
    int Left, Top, Right, Bottom;
    explicit Edges(const QRect& r) : Left(r.x()), Top(r.y()), Right(r.x() + r.width()), Bottom(r.y() + r.height()) {}
    bool Holds(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
};

}  // namespace

TTileColors TileColorsOfGroup(int group)
{
    if (group < 1 || group > kConstructorTileCount)
        return {kGrey, kGreyText};
    return kTiles[group - 1].Colors;
}

bool RectTouches(const QRect& r, const QRect& control)
{
    const Edges e(r);
    const Edges c(control);
    const int points[5][2] = {{(e.Left + e.Right) / 2, (e.Top + e.Bottom) / 2},
                              {e.Left, e.Top},
                              {e.Right, e.Top},
                              {e.Right, e.Bottom},
                              {e.Left, e.Bottom}};
    for (const auto& p : points)
        if (c.Holds(p[0], p[1]))
            return true;
    return false;
}

TTileDrop DecideTileDrop(const QRect& dragged, int draggedIndex, const QRect& trash, const std::vector<QRect>& tiles)
{
    TTileDrop drop;
    drop.DeleteSection = RectTouches(dragged, trash);
    for (int i = 0; i < int(tiles.size()); ++i)
        if (i != draggedIndex && RectTouches(dragged, tiles[size_t(i)])) {
            drop.CopyOnto = i;
            break;
        }
    return drop;
}

TFormCasmConstructor::TFormCasmConstructor(TFormBrevanto& editor)
    : TCasmDialog(&editor, "FormCasmConstructor"), editor_(editor)
{
    setWindowTitle("Casm Constructor");
    setFixedSize(801, 510);
    Trash = new QLabel(this);
    Trash->setObjectName("Trash");
    Trash->setPixmap(TrashPicture());
    Trash->setGeometry(40, 320, 96, 96);
    TmpText = NewTile(this, "Tmp", QPoint(548, 312));
    TmpText->setObjectName("TmpText");
    Paint(*TmpText, {kGrey, 0x000000});
    TmpText->hide();
    for (int i = 0; i < kConstructorTileCount; ++i) {
        QLabel* tile = NewTile(this, kTiles[i].Caption, QPoint(kTiles[i].Left, kTiles[i].Top));
        tile->setObjectName(QString("Tile%1").arg(i + 1));
        filtered_.Watch(tile);
        Tiles.push_back(tile);
    }
    ButtonOK = NewResultButton("ButtonOK", Lang(80, "&OK"), mrOk);
    ButtonOK->setDefault(true);
    ButtonOK->move((width() - ButtonOK->width()) / 2, height() - ButtonOK->height() - 12);
    ScaleWhenAsked();
}

QLabel* TFormCasmConstructor::Tile(const QString& caption) const
{
    for (QLabel* tile : Tiles)
        if (tile->text() == caption)
            return tile;
    return nullptr;
}

void TFormCasmConstructor::ColorTiles()
{
    for (QLabel* tile : Tiles)
        Paint(*tile, TileColorsOfGroup(0));
    CasmSaveList.Clear();
    editor_.CollectRows(this);
    CasmSaveList.Group();
    for (int i = 0; i < CasmSaveList.Count(); ++i) {
        const SAVE_LIST_ITEM* item = CasmSaveList.Item(i);
        if (QLabel* tile = Tile(QString::fromStdString(item->Name)))
            Paint(*tile, TileColorsOfGroup(item->Group));
    }
}

// ---------------------------------------------------------------- dragging

void TFormCasmConstructor::TilePressed(QLabel* tile, QPoint at)
{
    pressOffset_ = at - tile->pos();
    TmpText->setText(tile->text());
    TmpText->setPalette(tile->palette());
    TmpText->setGeometry(tile->geometry());
    TmpText->show();
    TmpText->lower();
    dragged_ = tile;
    tile->raise();
}

void TFormCasmConstructor::TileMoved(QPoint at)
{
    if (dragged_)
        dragged_->move(at - pressOffset_);
}

void TFormCasmConstructor::TileReleased()
{
    if (!dragged_)
        return;
    std::vector<QRect> tiles;
    int draggedIndex = -1;
    for (QLabel* tile : Tiles) {
        if (tile == dragged_)
            draggedIndex = int(tiles.size());
        tiles.push_back(tile->geometry());
    }
    const TTileDrop drop = DecideTileDrop(dragged_->geometry(), draggedIndex, Trash->geometry(), tiles);
    const std::string section = dragged_->text().toStdString();
    if (drop.DeleteSection)
        editor_.DeleteSectionRows(section);
    if (drop.CopyOnto >= 0)
        editor_.CopySection(Tiles[size_t(drop.CopyOnto)]->text().toStdString(), section);
    dragged_->move(TmpText->pos());
    TmpText->hide();
    dragged_ = nullptr;
    if (drop.Changes()) {
        editor_.RefreshAll();
        ColorTiles();
    }
}

bool TFormCasmConstructor::eventFilter(QObject* watched, QEvent* event)
{
    auto* tile = qobject_cast<QLabel*>(watched);
    const QEvent::Type type = event->type();
    if (!tile || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return TCasmDialog::eventFilter(watched, event);
    const QPoint at = tile->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (type == QEvent::MouseButtonPress)
        TilePressed(tile, at);
    else if (type == QEvent::MouseMove)
        TileMoved(at);
    else
        TileReleased();
    return true;
}
