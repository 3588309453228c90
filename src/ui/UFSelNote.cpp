#include "ui/UFSelNote.h"

#include "model/NoteFunc.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

TFormSelNote* FormSelNote = nullptr;

namespace {

constexpr int kOctaveWidth = 56;
constexpr int kWhiteKeyPitch = 8;  // a white key and its separating line
constexpr int kKeyWidth = 7;
constexpr int kBandBottom = 18;  // rows 0..18: the octave band
constexpr int kKeysTop = 19;
constexpr int kBlackKeyBottom = 63;
constexpr int kHitHeight = 40;
constexpr int kMarkerHeight = 35;
constexpr int kHighestNote = 127;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kTeal(0, 128, 128);
const QColor kRed(255, 0, 0);

// One row per pitch class, C first: the key's left edge within its octave
// and the top of its clickable and marker area.
struct KEY_PLACE {
    int X;
    int Y;
    bool Black;
};
constexpr std::array<KEY_PLACE, 12> kKeys = {{
    {1, 64, false}, {5, 20, true}, {9, 64, false}, {13, 20, true}, {17, 64, false}, {25, 64, false},
    {29, 20, true}, {33, 64, false}, {37, 20, true}, {41, 64, false}, {45, 20, true}, {49, 64, false},
}};

// The white key whose columns hold c, whatever the row; -1 for none.
int WhiteKeyAt(int c)
{
    for (int pitch = 0; pitch < 12; ++pitch) {
        const KEY_PLACE& key = kKeys[size_t(pitch)];
        if (!key.Black && key.X <= c && c < key.X + kWhiteKeyPitch)
            return pitch;
    }
    return -1;
}

// The key whose clickable area holds (c, y); -1 for none.
int KeyAreaAt(int c, int y)
{
    for (int pitch = 0; pitch < 12; ++pitch) {
        const KEY_PLACE& key = kKeys[size_t(pitch)];
        if (key.X <= c && c < key.X + kWhiteKeyPitch && key.Y <= y && y < key.Y + kHitHeight)
            return pitch;
    }
    return -1;
}

void DrawOctaveBand(QPainter& painter)
{
    painter.fillRect(0, 0, TFormSelNote::kPictureWidth, kBandBottom + 1, kTeal);
    painter.setPen(kBlack);
    painter.drawLine(0, 0, TFormSelNote::kPictureWidth - 1, 0);
    painter.drawLine(0, kBandBottom, TFormSelNote::kPictureWidth - 1, kBandBottom);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int octave = 0; octave * kOctaveWidth < TFormSelNote::kPictureWidth; ++octave) {
        const int left = octave * kOctaveWidth;
        painter.setPen(kBlack);
        painter.drawLine(left, 0, left, kBandBottom);
        painter.setPen(kWhite);
        painter.drawText(QRect(left + 1, 1, kOctaveWidth - 1, kBandBottom - 1), Qt::AlignCenter,
                         QString::number(octave - 2));
    }
}

void DrawKeys(QPainter& painter)
{
    const int width = TFormSelNote::kPictureWidth;
    const int bottom = TFormSelNote::kPictureHeight - 1;
    painter.fillRect(0, kKeysTop, width, bottom - kKeysTop, kWhite);
    painter.setPen(kBlack);
    for (int x = 0; x < width; x += kWhiteKeyPitch)
        painter.drawLine(x, kKeysTop, x, bottom);
    painter.drawLine(0, bottom, width - 1, bottom);
    for (int note = 0; note <= kHighestNote; ++note) {
        const KEY_PLACE& key = kKeys[size_t(note % 12)];
        if (key.Black)
            painter.fillRect(kOctaveWidth * (note / 12) + key.X, kKeysTop, kKeyWidth,
                             kBlackKeyBottom - kKeysTop + 1, kBlack);
    }
}

}  // namespace

QImage DrawKeyboardPicture()
{
    QImage picture(TFormSelNote::kPictureWidth, TFormSelNote::kPictureHeight, QImage::Format_RGB32);
    picture.fill(kWhite);
    QPainter painter(&picture);
    DrawOctaveBand(painter);
    DrawKeys(painter);
    return picture;
}

// ------------------------------------------------------------------ picture

TKeyboardPicture::TKeyboardPicture(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture)
{
    setObjectName("Image1");
    setFixedSize(picture.size());
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TKeyboardPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void TKeyboardPicture::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->position().toPoint());
}

void TKeyboardPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint());
}

// ------------------------------------------------------------------- window

TFormSelNote::TFormSelNote(QWidget* owner) : TSmallDialog(owner, "FormSelNote"), picture_(DrawKeyboardPicture())
{
    setWindowTitle(LangQ(311, "Select Note"));
    Image1 = new TKeyboardPicture(picture_, Client);
    Image1->OnMouseDown = [this](QPoint point) { PictureMouseDown(point); };
    Image1->OnMouseMove = [this](QPoint point) { PictureMouseMove(point); };
    LabelNote = new QLabel(Client);
    LabelNote->setObjectName("LabelNote");
    LabelNote->setAlignment(Qt::AlignCenter);
    QFont bold = LabelNote->font();
    bold.setBold(true);
    LabelNote->setFont(bold);
    auto* layout = new QVBoxLayout(Client);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(LabelNote);
    setMouseTracking(true);
    Client->setMouseTracking(true);
    ApplyWindowScale(*this);
}

QString TFormSelNote::NoteLabel(int note)
{
    return QString::fromLatin1(NoteNames[note % 12]) + QString::number(note / 12 - 2);
}

void TFormSelNote::SetNote(int note)
{
    note &= kHighestNote;
    setWindowTitle(LangQ(311, "Select Note") + " (" + NoteLabel(note) + ")");
    DrawMarker(true);
    Note = note;
    DrawMarker(false);
}

int TFormSelNote::HitTest(int x, int y)
{
    if (y <= kBandBottom || x < 0 || x >= kPictureWidth || y >= kPictureHeight)
        return -1;
    const int octave = x / kOctaveWidth;
    const int c = x % kOctaveWidth;
    int pitch = KeyAreaAt(c, y);
    // The last octave ends with the white key G: the area of a black key
    // beyond it belongs to the white key drawn there.
    if (pitch < 0 || octave * 12 + pitch > kHighestNote)
        pitch = WhiteKeyAt(c);
    if (pitch < 0 || octave * 12 + pitch > kHighestNote)
        return -1;
    return octave * 12 + pitch;
}

void TFormSelNote::DrawMarker(bool erase)
{
    const KEY_PLACE& key = kKeys[size_t(Note % 12)];
    const QColor colour = !erase ? kRed : key.Black ? kBlack : kWhite;
    QPainter painter(&picture_);
    painter.fillRect(key.X + kOctaveWidth * (Note / 12), key.Y, kKeyWidth, kMarkerHeight, colour);
    painter.end();
    Image1->update();
}

void TFormSelNote::FormShow()
{
    DrawMarker(false);
}

void TFormSelNote::mouseMoveEvent(QMouseEvent* event)
{
    LabelNote->clear();
    TSmallDialog::mouseMoveEvent(event);
}

void TFormSelNote::PictureMouseDown(QPoint point)
{
    const int note = HitTest(point.x(), point.y());
    if (note >= 0)
        SetNote(note);
}

void TFormSelNote::PictureMouseMove(QPoint point)
{
    const int note = HitTest(point.x(), point.y());
    LabelNote->setText(note >= 0 ? NoteLabel(note) : QString());
}

bool PickNote(QWidget* owner, int& note)
{
    auto* picker = new TFormSelNote(owner);
    FormSelNote = picker;
    picker->SetNote(note);
    const bool chosen = Dialogs().ExecModal(*picker) == mrOk;
    if (chosen)
        note = picker->GetNote();
    delete picker;
    FormSelNote = nullptr;
    return chosen;
}
