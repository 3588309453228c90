#pragma once
// The note picker: a piano keyboard of MIDI notes 0 to 127 on which the
// user clicks a key. The caller presets the note with SetNote, shows the
// picker modally and reads GetNote only after OK.
#include "ui/SmallDialog.h"

#include <QImage>
#include <functional>

class QLabel;
class TKeyboardPicture;

class TFormSelNote : public TSmallDialog {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 601;
    static constexpr int kPictureHeight = 100;

    explicit TFormSelNote(QWidget* owner);

    // Caption "Select Note (C3)"; the marker moves to note & 127.
    void SetNote(int note);
    int GetNote() const { return Note; }
    // The note under a point of the picture, or -1: nothing in the octave
    // band, on the line between two octaves or outside the picture.
    static int HitTest(int x, int y);
    // Paints the marker of Note in red, or erases it in the key's colour.
    void DrawMarker(bool erase);
    // The note's name with its octave: 60 is "C3", 0 "C-2".
    static QString NoteLabel(int note);

    const QImage& Picture() const { return picture_; }
    QLabel* LabelNote;
    TKeyboardPicture* Image1;

protected:
    void FormShow() override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PictureMouseDown(QPoint point);
    void PictureMouseMove(QPoint point);

    int Note = 0;
    QImage picture_;
};

// Shows the picture at its natural size and passes the mouse on.
class TKeyboardPicture : public QWidget {
public:
    TKeyboardPicture(const QImage& picture, QWidget* parent);
    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QImage& picture_;
};

extern TFormSelNote* FormSelNote;

// Draws the keyboard without a marker.
QImage DrawKeyboardPicture();

// Shows the picker on note (owner given); true after OK, and only then does
// note take the chosen note.
bool PickNote(QWidget* owner, int& note);
