#include "casm/UFChords.h"

#include "ui/ButtonPanel.h"
#include "model/NoteFunc.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>
#include <string>

TFormChords* FormChords = nullptr;

namespace {

// The marked keys of each chord type, as note names.
struct ChordDots {
    const char* Red;
    const char* Blue;
};
const ChordDots kChordDots[kChordTypeCount] = {
    {"C E G", "D A"},        {"C E G A", "D B"},      {"C E G B", "D A"},     {"C E F# G B", "D A"},
    {"C D E G", "A"},        {"C D E G B", "A"},      {"C D E G A", "B"},     {"C E G#", "D F# A#"},
    {"C D# G", "D F"},       {"C D# G A", "D F"},     {"C D# G A#", "F"},     {"C D# F# A#", "C# F G#"},
    {"C D D# G", "F"},       {"C D D# G A#", "F"},    {"C D# F G A#", "D"},   {"C D# G B", "D F"},
    {"C D D# G B", "F"},     {"C D# F#", "F G#"},     {"C D# F# A", "D F G# B"}, {"C E G A#", ""},
    {"C F G A#", ""},        {"C E F# A#", "D"},      {"C D E G A#", "A"},    {"C E F# G A#", "D A"},
    {"C E G A A#", "D"},     {"C C# E G A#", ""},     {"C E G G# A#", "C# F"}, {"C D# E G A#", "C# F# A"},
    {"C E G# B", "D F A"},   {"C E G# A#", "D F#"},   {"C", ""},              {"C G", ""},
    {"C F G", "D"},          {"C D G", "E A"},
};

uint16_t NoteMask(const char* names)
{
    uint16_t mask = 0;
    std::istringstream words(names);
    std::string word;
    while (words >> word)
        for (int note = 0; note < 12; ++note)
            if (word == NoteNames[note])
                mask = uint16_t(mask | 1u << note);
    return mask;
}

constexpr bool kSharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
constexpr int kWhiteIndex[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};  // white key at or left of the note
constexpr int kWhiteWidth = 11;
constexpr int kBlackWidth = 7;
constexpr int kBlackHeight = 21;
constexpr int kDotSize = 5;

// Picture layout: six columns, rows 64 pixels apart, each box 40 below its picture.
constexpr int kColumns = 6;
constexpr int kFirstColumnX = 24;
constexpr int kColumnStep = 96;
constexpr int kFirstRowY = 16;
constexpr int kRowStep = 64;
constexpr int kLastRowY = 344;
constexpr int kBoxBelowPicture = 40;

QPoint PictureOrigin(int type)
{
    const int row = type / kColumns;
    const int y = row == 5 ? kLastRowY : kFirstRowY + row * kRowStep;
    return {kFirstColumnX + (type % kColumns) * kColumnStep, y};
}

}  // namespace

TChordPictureKeys ChordPictureKeys(int type)
{
    if (type < 0 || type >= kChordTypeCount)
        return {};
    return {NoteMask(kChordDots[type].Red), NoteMask(kChordDots[type].Blue)};
}

TChordPicture::TChordPicture(int type, QWidget* parent) : QWidget(parent), type_(type)
{
    setFixedSize(PictureWidth, PictureHeight);
}

QPoint TChordPicture::DotCentre(int note)
{
    const int white = kWhiteIndex[note];
    if (kSharp[note])
        return {(white + 1) * kWhiteWidth, kBlackHeight - 5};
    return {white * kWhiteWidth + kWhiteWidth / 2, PictureHeight - 7};
}

void TChordPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    for (int white = 0; white < 7; ++white) {
        painter.setBrush(Qt::white);
        painter.drawRect(white * kWhiteWidth, 0, kWhiteWidth, PictureHeight - 1);
    }
    painter.setBrush(Qt::black);
    for (int note = 0; note < 12; ++note)
        if (kSharp[note])
            painter.drawRect(DotCentre(note).x() - kBlackWidth / 2, 0, kBlackWidth - 1, kBlackHeight);
    const TChordPictureKeys keys = ChordPictureKeys(type_);
    painter.setPen(Qt::NoPen);
    for (int note = 0; note < 12; ++note) {
        const bool red = (keys.Red >> note) & 1;
        if (!red && !((keys.Blue >> note) & 1))
            continue;
        painter.setBrush(red ? Qt::red : Qt::blue);
        const QPoint centre = DotCentre(note);
        painter.drawEllipse(centre, kDotSize / 2 + 1, kDotSize / 2 + 1);
    }
}

TFormChords::TFormChords(QWidget* owner) : TCasmDialog(owner, "FormChords")
{
    setWindowTitle(Lang(213, "Chords from Root C"));
    auto* area = new QWidget(this);
    area->setFixedSize(603, 420);
    for (int type = 0; type < kChordTypeCount; ++type) {
        const QPoint origin = PictureOrigin(type);
        auto* picture = new TChordPicture(type, area);
        picture->setObjectName(QString("Image%1").arg(type + 1));
        picture->move(origin);
        auto* box = new QCheckBox(ChordTypeNames[type], area);
        box->setObjectName(QString("CheckBox%1").arg(type + 1));
        box->setProperty("Tag", type);
        box->move(origin.x(), origin.y() + kBoxBelowPicture);
        box->adjustSize();
        CheckBoxes[size_t(type)] = box;
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    }
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border
    ScaleWhenAsked();
}

void TFormChords::CheckBoxClick(QCheckBox* sender)
{
    if (!SingleChoice || !sender->isChecked())
        return;
    const int tag = sender->property("Tag").toInt();
    for (int type = 0; type < kChordTypeCount; ++type)
        if (type != tag)
            CheckBoxes[size_t(type)]->setChecked(false);
}

int TFormChords::FirstTicked() const
{
    for (int type = 0; type < kChordTypeCount; ++type)
        if (CheckBoxes[size_t(type)]->isChecked())
            return type;
    return -1;
}

void TFormChords::TickOnly(int type)
{
    const int ticked = type < 0 || type >= kChordTypeCount ? 0 : type;
    for (int i = 0; i < kChordTypeCount; ++i)
        CheckBoxes[size_t(i)]->setChecked(i == ticked);
}

QPixmap SmallKeyboardPicture()
{
    QPixmap picture(30, 15);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 30, 3, Qt::red);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (int white = 0; white < 7; ++white)
        painter.drawRect(1 + white * 4, 4, 4, 10);
    painter.setBrush(Qt::black);
    for (int white : {0, 1, 3, 4, 5})
        painter.drawRect(4 + white * 4, 4, 2, 6);
    return picture;
}
