/*
 * Runs the floating "Text search" window: its text is read from the [Search] "Text" setting when
 * it is built and written back on each search and on close. Esc, Enter and F3 are caught by
 * TakeKey, whether pressed in the text, on the button or on the window itself. A search stores the
 * text first and then runs the callback handed in by the owner. FormTextSearch points to the open
 * window and is cleared on close and on destruction.
 */
#include "app/UFTextSearch.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/FormPersist.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormTextSearch* FormTextSearch = nullptr;

TFormTextSearch::TFormTextSearch(QWidget* owner, std::function<void()> search)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), search_(std::move(search))
{
    setObjectName("FormTextSearch");
    // Closing deletes the window, so each open builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LangQ(436, "Text search"));
    EditText = new QLineEdit(this);
    if (SettingsIni)
        EditText->setText(QString::fromStdString(SettingsIni->ReadString("Search", "Text", "")));
    ButtonSearch = new QPushButton(LangQ(437, "Search"), this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(EditText, 1);
    row->addWidget(ButtonSearch);
    row->addWidget(new QLabel(LangQ(438, "F3 - next"), this));
    connect(ButtonSearch, &QPushButton::clicked, this, &TFormTextSearch::ButtonSearchClick);
    // Both controls are watched so their keys reach eventFilter before the control itself handles
    // them.
    for (QWidget* control : {static_cast<QWidget*>(EditText), static_cast<QWidget*>(ButtonSearch)})
        filtered_.Watch(control);
    ApplyWindowScale(*this);
    FormTextSearch = this;
}

TFormTextSearch::~TFormTextSearch()
{
    if (FormTextSearch == this)
        FormTextSearch = nullptr;
}

void TFormTextSearch::StoreText()
{
    if (SettingsIni)
        SettingsIni->WriteString("Search", "Text", EditText->text().toStdString());
}

void TFormTextSearch::ButtonSearchClick()
{
    // An empty text is neither stored nor searched.
    if (EditText->text().isEmpty())
        return;
    // Stored before the callback runs, since the search reads the stored text.
    StoreText();
    if (search_)
        search_();
}

void TFormTextSearch::ShowForTyping()
{
    show();
    raise();
    activateWindow();
    EditText->setFocus(Qt::ShortcutFocusReason);
    EditText->selectAll();
}

bool TFormTextSearch::TakeKey(int key)
{
    switch (key) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3: ButtonSearchClick(); return true;
    default: return false;
    }
}

bool TFormTextSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps a taken key from the control.
    if (event->type() == QEvent::KeyPress && TakeKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TFormTextSearch::keyPressEvent(QKeyEvent* event)
{
    if (!TakeKey(event->key()))
        QWidget::keyPressEvent(event);
}

void TFormTextSearch::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QWidget::showEvent(event);
}

void TFormTextSearch::closeEvent(QCloseEvent* event)
{
    StoreText();
    SaveFormPos(*this);
    // Cleared now, not on deletion, so no caller finds a closed window.
    if (FormTextSearch == this)
        FormTextSearch = nullptr;
    QWidget::closeEvent(event);
}
