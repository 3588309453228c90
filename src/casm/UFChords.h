#pragma once
// The chord picture dialog: one check box per chord type under a keyboard
// picture of the chord on root C. It serves as a many-of-34 chord picker
// (chord mute) and, with SingleChoice, as a one-of-34 chord type picker.
#include "casm/CasmDialog.h"
#include "model/ChordMute.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

// The keys marked on a chord's picture, one octave, bit n = note n (C = 0):
// red for the chord's notes, blue for the notes it may add.
struct TChordPictureKeys {
    uint16_t Red = 0;
    uint16_t Blue = 0;
};
TChordPictureKeys ChordPictureKeys(int type);

// One octave of keys with the chord's red and blue dots, drawn by us.
class TChordPicture : public QWidget {
public:
    TChordPicture(int type, QWidget* parent);
    static constexpr int PictureWidth = 78;
    static constexpr int PictureHeight = 35;
    // Where the dot of a note sits in the picture.
    static QPoint DotCentre(int note);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int type_;
};

class TFormChords : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormChords(QWidget* owner);

    // Ticking one box unticks all others.
    bool SingleChoice = false;
    // Index = chord type; each box's "Tag" property holds its index.
    std::array<QCheckBox*, kChordTypeCount> CheckBoxes{};
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The first ticked box in index order; -1 when none is ticked.
    int FirstTicked() const;
    // Ticks exactly the box of the type (type 0 when it is out of range).
    void TickOnly(int type);

private:
    void CheckBoxClick(QCheckBox* sender);
};

extern TFormChords* FormChords;

// The 30 x 15 picture of the buttons that open the chord pictures: a small
// keyboard under a red bar.
QPixmap SmallKeyboardPicture();
