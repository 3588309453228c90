// What the main window's tool windows ask of its grid: marking controllers,
// deleting one event, the text search and transposing a channel's notes,
// and the note check's findings.
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "app/UFControllers.h"
#include "app/UFNotesCheck.h"
#include "app/UFTextSearch.h"
#include "app/UFTranspose.h"
#include "ui/DialogService.h"
#include "ui/RadioGroup.h"
#include "model/MidiEvent.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/EventGridModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QSpinBox>
#include "ui/EventGridView.h"

#include <algorithm>

void TMain::MarkControllerEvents(int controller)
{
    for (int row = 0; row < StyleEvents->Count(); ++row) {
        const MIDI_EVENT* event = StyleEvents->Get(row);
        if ((event->Status & 0xF0) == 0xB0 && event->Data1 == controller)
            GridModel->SetMark(row, true);
    }
    EventGrid->viewport()->update();
}

bool TMain::DeleteEventAtRow(int row)
{
    const MIDI_EVENT* event = StyleEvents->Get(row);
    if (!event)
        return false;
    if (event->Status >= 0x80 && event->Status <= 0x9F && !DelNote) {
        ShowErrorMessage(this, LangText(433, "Deleting notes is prohibited in the program settings"),
                         LangText(91, "Attention..."));
        return false;
    }
    const int current = CurrentRow();
    StyleEvents->DeleteRows({row});
    RefreshEventGrid();
    if (current >= 0)
        SetEventGridRow(std::min(current, GridModel->RowCount() - 1));
    return true;
}

bool TMain::FindTextNext()
{
    const std::string stored = SettingsIni ? SettingsIni->ReadString("Search", "Text", "") : std::string();
    if (stored.empty())
        return false;
    const QString text = QString::fromStdString(stored).toLower();
    const int rows = GridModel->RowCount();
    const int current = CurrentRow();
    auto matches = [&](int row) {
        for (int column = 0; column < TEventGridModel::ColumnCount; ++column)
            if (GridModel->index(row, column).data().toString().toLower().contains(text))
                return true;
        return false;
    };
    // From the row after the current one to the last, then from the top;
    // the current row itself is not tested.
    for (int step = 1; step <= rows; ++step) {
        const int row = (current + step) % rows;
        if (row == current)
            break;
        if (matches(row)) {
            SetEventGridRow(row);
            return true;
        }
    }
    return false;
}

int TMain::TransposeNotes(int channel, bool allSections, int amount)
{
    if (amount == 0)
        return 0;
    int start = 0;
    if (!allSections) {
        for (int row = CurrentRow(); row >= 0; --row) {
            const MIDI_EVENT* event = StyleEvents->Get(row);
            if (event && event->Status == 0xFF && event->Data1 == 0x06) {
                start = row + 1;
                break;
            }
        }
    }
    int count = 0, first = -1, last = -1;
    for (int row = start; row < StyleEvents->Count(); ++row) {
        MIDI_EVENT* event = StyleEvents->Get(row);
        if (!allSections && event->Status == 0xFF && event->Data1 == 0x06)
            break;
        if (event->Status < 0x80 || event->Status > 0x9F || (event->Status & 0x0F) != channel)
            continue;
        event->SetNote(uint8_t(std::clamp(event->Data1 + amount, 0, 127)));
        first = first < 0 ? row : first;
        last = row;
        ++count;
    }
    // Notes name no SysEx and keep their times: their rows are only
    // repainted, in one step however many there are.
    if (first >= 0)
        GridModel->RepaintRows(first, last);
    // A Note On and its Note Off count as one note.
    StatusPanels[6]->setText(
        QString::fromStdString(LangText(129, "Notes transposed:") + " " + std::to_string(count / 2)));
    return count / 2;
}

std::vector<NOTE_FINDING> TMain::CheckNoteEvents() const
{
    std::vector<NOTE_FINDING> findings;
    for (int row = 0; row < StyleEvents->Count(); ++row) {
        const MIDI_EVENT* event = StyleEvents->Get(row);
        const uint8_t kind = event->Status & 0xF0;
        if (kind == 0x90 && FindNoteOffFrom(*StyleEvents, row, event->Status & 0x0F, event->Data1) < 0)
            findings.push_back({row, event->Data1, LangText(429, "Note On event without Note Off")});
        else if (kind == 0x80 && FindNoteOnBefore(*StyleEvents, row, event->Status & 0x0F, event->Data1) < 0)
            findings.push_back({row, event->Data1, LangText(430, "Note Off event without Note On")});
    }
    return findings;
}

void TMain::ConnectToolCommands()
{
    ConnectCommand(mTranspose, &TMain::mTransposeClick);
    ConnectCommand(mControlChange, &TMain::mControlChangeClick);
    ConnectCommand(mCheckNoteEvents, &TMain::mCheckNoteEventsClick);
    ConnectCommand(mTextSearch, &TMain::mTextSearchClick);
    // F3 searches again from anywhere in the window while it is active.
    mSearchAgain = new QAction(this);
    mSearchAgain->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(mSearchAgain);
    // The search window passes its keys' short-cuts to this window, so with
    // a text in it, F3 searches with that text.
    connect(mSearchAgain, &QAction::triggered, this, [this] {
        if (FormTextSearch && !FormTextSearch->EditText->text().isEmpty())
            FormTextSearch->ButtonSearchClick();
        else if (IsMainActive())
            FindTextNext();
    });
}

void TMain::mTransposeClick()
{
    const MIDI_EVENT* event = StyleEvents->Get(CurrentRow());
    if (!event)
        return;
    TFormTranspose form(this);
    form.RadioGroupChan->SetItemIndex(event->Status < 0xF0 ? event->Status & 0x0F : 0);
    FormTranspose = &form;
    const bool confirmed = Dialogs().ExecModal(form) == mrOk;
    FormTranspose = nullptr;
    if (confirmed)
        TransposeNotes(form.Channel(), form.AllSections(), form.UpDown->value());
}

void TMain::mTextSearchClick()
{
    if (!IsMainActive())
        return;
    if (!FormTextSearch)
        new TFormTextSearch(this, [this] { FindTextNext(); });
    FormTextSearch->ShowForTyping();
}

bool TMain::PreviewSearchKey(QObject* watched, QKeyEvent* event)
{
    if (!FormTextSearch)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // A key not taken by its control travels up to the window: look at it
    // once, where it is first delivered.
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus && focus->window() == this ? focus : this))
        return false;
    if (!IsMainActive())
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        FormTextSearch->close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focused control still gets the Enter: in the grid the found
        // row's edit follows.
        FormTextSearch->ButtonSearchClick();
        return false;
    default:
        return false;
    }
}

void TMain::mControlChangeClick()
{
    TFormControllers form(this);
    FormControllers = &form;
    const bool confirmed = Dialogs().ExecModal(form) == mrOk;
    FormControllers = nullptr;
    if (!confirmed)
        return;
    for (int controller : form.CheckedControllers())
        MarkControllerEvents(controller);
    ShowMarkCount();
}

void TMain::mCheckNoteEventsClick()
{
    if (GridModel->RowCount() <= 1)
        return;
    const std::vector<NOTE_FINDING> findings = CheckNoteEvents();
    if (findings.empty()) {
        ShowInfoMessage(this, LangText(428, "Midi Notes problems are not found ..."), "OK");
        return;
    }
    if (FormNotesCheck)
        delete FormNotesCheck;
    auto* window = new TFormNotesCheck(
        this, [this](int row) { SetEventGridRow(row); }, [this](int row) { return DeleteEventAtRow(row); });
    window->SetFindings(findings);
    window->show();
}
