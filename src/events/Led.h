#pragma once
// A lamp: a small round light in its on or off colour, outlined in black.
#include <QColor>
#include <QWidget>
#include <functional>

class TLED : public QWidget {
public:
    explicit TLED(QWidget* parent = nullptr);

    bool State() const { return state_; }
    void SetState(bool state);
    QColor OnColor() const { return onColor_; }
    void SetOnColor(const QColor& color);
    QColor OffColor() const { return offColor_; }
    void SetOffColor(const QColor& color);
    // The colour the lamp is filled with: the one of its state.
    QColor BrushColor() const { return state_ ? onColor_ : offColor_; }

    // Runs when a mouse button goes down on the lamp.
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool state_ = false;
    QColor onColor_{Qt::green};
    QColor offColor_{Qt::red};
};
