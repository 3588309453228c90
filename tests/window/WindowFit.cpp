#include "WindowFit.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// The widget's name as a fault names it: its object name, else its class.
QString NameOf(const QWidget& widget)
{
    const QString name = widget.objectName();
    return name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name;
}

QString PathOf(const QWidget& widget, const QWidget& window)
{
    QString path = NameOf(widget);
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith("qt_"))
            path = up->objectName() + "/" + path;
    return NameOf(window) + "/" + path;
}

// A button's or label's text as it is drawn: mnemonic marks removed.
QString WithoutMnemonics(QString text)
{
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString Cut(const QString& text, int needed, int available)
{
    return QString("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(available);
}

// A child of a scroll area's contents is meant to be scrolled to; its place
// is measured against the area, not the window.
bool InsideScrolledContents(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (area && area->viewport() == up)
            return true;
    }
    return false;
}

void CheckLabel(const QLabel& label, const QString& path, QStringList& faults)
{
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return;
    QString text = label.text();
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    if (label.hasSelectedText() == false && label.buddy())
        text = WithoutMnemonics(text);
    const QFontMetrics metrics = label.fontMetrics();
    const QRect contents = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                                         -label.margin());
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            faults << path + ": wrapped " + Cut(text, needed, label.height()) + " (height)";
        return;
    }
    int available = contents.width();
    if (label.indent() > 0)
        available -= label.indent();
    else if (label.indent() < 0 && label.frameWidth() > 0 && !(label.alignment() & Qt::AlignHCenter))
        available -= metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const int needed = WidestLine(metrics, text);
    if (needed > available)
        faults << path + ": " + Cut(text, needed, available);
    const int lines = int(text.count('\n')) + 1;
    const int height = lines == 1 ? metrics.height() : lines * metrics.lineSpacing();
    if (height > contents.height() + 2)
        faults << path + ": " + Cut(text, height, contents.height()) + " (height)";
}

int IconRoom(const QAbstractButton& button)
{
    return button.icon().isNull() ? 0 : button.iconSize().width() + 4;
}

QStyleOptionButton ButtonOption(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return option;
}

void CheckPushButton(const QPushButton& button, const QString& path, QStringList& faults)
{
    const QString text = WithoutMnemonics(button.text());
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option = ButtonOption(button);
    if (button.autoDefault() || button.isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.menu())
        option.features |= QStyleOptionButton::HasMenu;
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    int needed = button.fontMetrics().horizontalAdvance(text) + IconRoom(button);
    if (button.menu())
        needed += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    if (needed > contents.width())
        faults << path + ": " + Cut(text, needed, contents.width());
    if (button.fontMetrics().height() > contents.height())
        faults << path + ": " + Cut(text, button.fontMetrics().height(), contents.height()) + " (height)";
}

// A dialog's answer (OK, Cancel, Yes, No, Close, or a button of a picture
// only) has the platform's button size: stretched far past it, it looks
// like a panel, not a button.
void CheckAnswerButtonSize(const QPushButton& button, const QString& path, QStringList& faults)
{
    static const QStringList answers = {"ok", "cancel", "yes", "no", "close", "apply", ""};
    const QString text = WithoutMnemonics(button.text()).trimmed();
    if (!answers.contains(text.toLower()))
        return;
    QPushButton probe(text.isEmpty() ? QString("OK") : text);
    probe.setFont(button.font());
    const QSize standard = probe.sizeHint();
    if (button.height() > standard.height() * 3 / 2 || button.width() > std::max(2 * standard.width(), 160))
        faults << path + QString(": button %1 x %2 px, the standard is %3 x %4")
                             .arg(button.width())
                             .arg(button.height())
                             .arg(standard.width())
                             .arg(standard.height());
}

// A row of tabs wider than its bar hides tabs behind scroll arrows.
void CheckTabBar(const QTabBar& tabs, const QString& path, QStringList& faults)
{
    const int needed = tabs.sizeHint().width();
    if (needed > tabs.width())
        faults << path + QString(": tabs need %1 px, have %2").arg(needed).arg(tabs.width());
}

void CheckIndicatorButton(const QAbstractButton& button, QStyle::SubElement element, const QString& path,
                          QStringList& faults)
{
    const QString text = WithoutMnemonics(button.text());
    if (text.isEmpty())
        return;
    const QStyleOptionButton option = ButtonOption(button);
    const QRect contents = button.style()->subElementRect(element, &option, &button);
    const int needed = button.fontMetrics().horizontalAdvance(text) + IconRoom(button);
    if (needed > contents.width())
        faults << path + ": " + Cut(text, needed, contents.width());
}

void CheckToolButton(const QToolButton& button, const QString& path, QStringList& faults)
{
    const bool showsText = button.toolButtonStyle() != Qt::ToolButtonIconOnly || button.icon().isNull();
    if (!showsText || button.text().isEmpty())
        return;
    const int needed = button.sizeHint().width();
    if (needed > button.width())
        faults << path + ": " + Cut(WithoutMnemonics(button.text()), needed, button.width());
}

void CheckLineEdit(const QLineEdit& edit, const QString& path, QStringList& faults)
{
    if (edit.text().isEmpty() || edit.echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = edit.textMargins();
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const int available = contents.width() - margins.left() - margins.right() - 4;  // 2 px each side
    const int needed = edit.fontMetrics().horizontalAdvance(edit.text()) + 1;  // and the cursor
    if (needed > available)
        faults << path + ": " + Cut(edit.text(), needed, available);
}

void CheckComboBox(const QComboBox& combo, const QString& path, QStringList& faults)
{
    if (combo.isEditable() || combo.currentText().isEmpty())
        return;  // an editable box's text is its line edit's
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    option.currentIcon = combo.itemIcon(combo.currentIndex());
    option.iconSize = combo.iconSize();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    int needed = combo.fontMetrics().horizontalAdvance(combo.currentText());
    if (!option.currentIcon.isNull())
        needed += combo.iconSize().width() + 4;
    if (needed > field.width())
        faults << path + ": " + Cut(combo.currentText(), needed, field.width());
}

void CheckHeader(const QHeaderView& header, const QString& path, QStringList& faults)
{
    const QAbstractItemModel* model = header.model();
    if (!model)
        return;
    QStyleOptionHeader option;
    option.initFrom(&header);
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, &option, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) <= 0)
            continue;
        const QString text = model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QFont font = header.font();
        const QVariant fontData = model->headerData(section, header.orientation(), Qt::FontRole);
        if (fontData.canConvert<QFont>())
            font = fontData.value<QFont>().resolve(font);
        int needed = WidestLine(QFontMetrics(font), text) + 2 * margin;
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
            needed += header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, &header);
        const int available = header.orientation() == Qt::Horizontal ? header.sectionSize(section) : header.width();
        if (needed > available)
            faults << path + QString(": section %1 ").arg(section) + Cut(text, needed, available);
    }
}

int CellAvailable(const QAbstractItemView& view, const QModelIndex& index)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->columnWidth(index.column());
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        int width = tree->columnWidth(index.column());
        if (index.column() == tree->header()->logicalIndex(0) && tree->rootIsDecorated())
            width -= tree->indentation();
        return width;
    }
    return view.viewport()->width();
}

bool ColumnShown(const QAbstractItemView& view, int column)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return !table->isColumnHidden(column) && table->columnWidth(column) > 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return !tree->isColumnHidden(column) && tree->columnWidth(column) > 0;
    if (const auto* list = qobject_cast<const QListView*>(&view))
        return column == list->modelColumn();
    return column == 0;
}

void CheckCells(const QAbstractItemView& view, const QString& path, int maxRows, QStringList& faults)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const int margin = (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) * 2;
    const int rows = std::min(model->rowCount(view.rootIndex()), maxRows);
    const int columns = model->columnCount(view.rootIndex());
    for (int column = 0; column < columns; ++column) {
        if (!ColumnShown(view, column))
            continue;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = view.font();
            const QVariant fontData = index.data(Qt::FontRole);
            if (fontData.canConvert<QFont>())
                font = fontData.value<QFont>().resolve(font);
            int needed = WidestLine(QFontMetrics(font), text) + margin;
            if (!index.data(Qt::DecorationRole).isNull())
                needed += view.iconSize().isValid() ? view.iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                needed += view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 4;
            const int available = CellAvailable(view, index);
            if (needed > available) {
                faults << path + QString(": cell %1,%2 ").arg(row).arg(column) + Cut(text, needed, available);
                break;  // one cut cell names its column
            }
        }
    }
}

// A widget that is not wholly inside its window, or inside the parent
// that clips it, is cut.
void CheckPlace(const QWidget& widget, const QWidget& window, const QString& path, QStringList& faults)
{
    if (InsideScrolledContents(widget, window))
        return;
    const QRect inWindow(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    if (!window.rect().contains(inWindow)) {
        faults << path + QString(": lies outside its window (%1,%2 %3x%4 in %5x%6)")
                             .arg(inWindow.x())
                             .arg(inWindow.y())
                             .arg(inWindow.width())
                             .arg(inWindow.height())
                             .arg(window.width())
                             .arg(window.height());
        return;
    }
    const QWidget* parent = widget.parentWidget();
    if (parent && parent != &window && !parent->rect().contains(widget.geometry()))
        faults << path + QString(": lies outside its parent %1 (%2,%3 %4x%5 in %6x%7)")
                             .arg(NameOf(*parent))
                             .arg(widget.x())
                             .arg(widget.y())
                             .arg(widget.width())
                             .arg(widget.height())
                             .arg(parent->width())
                             .arg(parent->height());
}

// A window that lies partly outside its screen's available area has its
// title bar, close button, scroll bars or buttons out of reach. Both the
// window (without its frame) and its frame, where the platform has one,
// are measured.
void CheckOnScreen(const QWidget& window, QStringList& faults)
{
    if (!window.isWindow() || !window.isVisible())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const auto describe = [&](const char* what, const QRect& rect) {
        return NameOf(window) + QString(": %1 %2,%3 %4x%5 lies partly outside the screen's %6x%7")
                                    .arg(what)
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())
                                    .arg(area.width())
                                    .arg(area.height());
    };
    if (!area.contains(window.geometry()))
        faults << describe("window", window.geometry());
    else if (!area.contains(window.frameGeometry()))
        faults << describe("frame", window.frameGeometry());
}

// Lets the window's layouts and the work they post run to the end.
void Settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace

QStringList WindowFitFaults(QWidget& window, const TFitOptions& options)
{
    QStringList faults;
    CheckOnScreen(window, faults);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->objectName().startsWith("qt_scrollarea"))
            continue;
        if (qobject_cast<QScrollBar*>(widget))
            continue;
        const QString path = PathOf(*widget, window);
        CheckPlace(*widget, window, path, faults);
        if (auto* label = qobject_cast<QLabel*>(widget))
            CheckLabel(*label, path, faults);
        else if (auto* push = qobject_cast<QPushButton*>(widget)) {
            CheckPushButton(*push, path, faults);
            CheckAnswerButtonSize(*push, path, faults);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            CheckTabBar(*tabs, path, faults);
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            CheckIndicatorButton(*check, QStyle::SE_CheckBoxContents, path, faults);
        else if (auto* radio = qobject_cast<QRadioButton*>(widget))
            CheckIndicatorButton(*radio, QStyle::SE_RadioButtonContents, path, faults);
        else if (auto* tool = qobject_cast<QToolButton*>(widget))
            CheckToolButton(*tool, path, faults);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            CheckLineEdit(*edit, path, faults);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            CheckComboBox(*combo, path, faults);
        else if (auto* header = qobject_cast<QHeaderView*>(widget))
            CheckHeader(*header, path, faults);
        else if (auto* view = qobject_cast<QTableView*>(widget)) {
            if (!options.GridsWithCutCells.contains(NameOf(window) + "/" + widget->objectName()))
                CheckCells(*view, path, options.MaxRows, faults);
        }
    }
    return faults;
}

QStringList ShownWindowFitFaults(QWidget& window, const TFitOptions& options)
{
    if (!window.isVisible())
        window.show();
    Settle();
    QStringList faults = WindowFitFaults(window, options);
    // Every page of every tab set, each as the user turns to it.
    for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
        if (!pages->isVisible())
            continue;
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            if (page == shown || !pages->isTabEnabled(page))
                continue;
            pages->setCurrentIndex(page);
            Settle();
            faults += WindowFitFaults(window, options);
        }
        pages->setCurrentIndex(shown);
    }
    faults.removeDuplicates();
    return faults;
}
