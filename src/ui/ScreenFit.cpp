#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Windows a user moves and closes; menus, tool tips and combo lists place
// themselves next to what opened them.
bool IsUserWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The frame the window reports: the window manager gives it only once the
// window has been shown, so a hidden window reports none.
QMargins KnownFrameOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame to keep room for. A window being shown gets one, perhaps
// before the window manager reports it, so room for at least the assumed
// frame is kept. A hidden window (bounds just restored from the settings)
// keeps its stored place where it fits: it is fitted again when shown.
QMargins FrameOf(const QWidget& window)
{
    const QMargins known = KnownFrameOf(window);
    if (!window.isVisible())
        return known;
    return QMargins(std::max(known.left(), kAssumedWindowFrame.left()),
                    std::max(known.top(), kAssumedWindowFrame.top()),
                    std::max(known.right(), kAssumedWindowFrame.right()),
                    std::max(known.bottom(), kAssumedWindowFrame.bottom()));
}

// A start inside [low, high - length], the low end winning when the
// length does not fit.
int Clamped(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

// A window that nobody placed opens over the window it belongs to, else in
// the middle of the screen, rather than wherever the platform puts it.
QRect CentredGeometry(const QWidget& window, const QRect& area)
{
    QRect over = area;
    if (const QWidget* parent = window.parentWidget(); parent && parent->window()->isVisible())
        over = parent->window()->frameGeometry();
    QRect geometry = window.geometry();
    geometry.moveCenter(over.center());
    return geometry;
}

enum class TFit {
    SizeOnly,       // a dialog nobody placed: its own show handler centres it
    PlaceUnmoved,   // a window nobody placed opens centred, then fitted
    KeepPlace,      // fitted from where it is
};

void Fit(QWidget& window, TFit how)
{
    if (!IsUserWindow(window) || window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    const QRect area = AvailableScreenArea(window);
    const QMargins frame = FrameOf(window);
    QRect geometry = window.geometry();
    if (how == TFit::PlaceUnmoved && !window.testAttribute(Qt::WA_Moved))
        geometry = CentredGeometry(window, area);
    QRect fitted = FittedWindowGeometry(geometry, area, frame);
    if (fitted.size() != window.size()) {
        window.resize(fitted.size());
        // The window's minimum size may have kept it larger.
        geometry.setSize(window.size());
        fitted = FittedWindowGeometry(geometry, area, frame);
    }
    if (how != TFit::SizeOnly && fitted.topLeft() != window.geometry().topLeft())
        window.setGeometry(QRect(fitted.topLeft(), window.size()));
}

// Fits each window as it is shown, and once more after its own show
// handler and the work it posted have run (some windows set their size
// there).
class TScreenFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!IsUserWindow(*window))
            return false;
        // A dialog nobody placed is centred over its owner by its own show
        // handler, which keeps it on the screen once its size fits.
        const bool dialogPlacesItself = qobject_cast<QDialog*>(window) && !window->testAttribute(Qt::WA_Moved);
        Fit(*window, dialogPlacesItself ? TFit::SizeOnly : TFit::PlaceUnmoved);
        QTimer::singleShot(0, window, [shown = QPointer<QWidget>(window)] {
            if (shown && shown->isVisible())
                Fit(*shown, TFit::KeepPlace);
        });
        return false;
    }
};

}  // namespace

QRect AvailableScreenArea(const QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect FittedWindowGeometry(const QRect& geometry, const QRect& area, const QMargins& frame)
{
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));
    QRect fitted(geometry.topLeft(), geometry.size().boundedTo(room));
    const int outerWidth = fitted.width() + frame.left() + frame.right();
    const int outerHeight = fitted.height() + frame.top() + frame.bottom();
    const int left = Clamped(fitted.left() - frame.left(), outerWidth, area.left(), area.right() + 1);
    const int top = Clamped(fitted.top() - frame.top(), outerHeight, area.top(), area.bottom() + 1);
    fitted.moveTopLeft(QPoint(left + frame.left(), top + frame.top()));
    return fitted;
}

void FitWindowToScreen(QWidget& window)
{
    Fit(window, TFit::KeepPlace);
}

void GrowToWholeContents(QWidget& window)
{
    QLayout* layout = window.layout();
    if (!layout || !window.isWindow())
        return;
    layout->activate();
    const QRect area = AvailableScreenArea(window);
    const QMargins frame = FrameOf(window);
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));
    const auto heightAt = [&](int width) {
        const int least = std::max(window.minimumHeight(), layout->totalMinimumSize().height());
        return layout->hasHeightForWidth() ? std::max(least, layout->totalHeightForWidth(width)) : least;
    };
    int width = std::max(window.width(), std::min(room.width(), window.minimumSizeHint().width()));
    if (heightAt(width) > room.height() && width < room.width()) {
        // The narrowest width, up to the screen's, at which the text fits
        // the screen's height.
        int low = width, high = room.width();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (heightAt(middle) > room.height())
                low = middle + 1;
            else
                high = middle;
        }
        width = low;
    }
    const QSize needed(width, heightAt(width));
    if (needed.width() <= window.width() && needed.height() <= window.height())
        return;
    window.resize(window.size().expandedTo(needed));
    FitWindowToScreen(window);
}

void InstallScreenFit(QApplication& application)
{
    application.installEventFilter(new TScreenFitFilter(&application));
}
