// The main window as owner of the XG windows: they insert XG parameter
// changes into the style before the current row and delete them again.
#include "app/UMain.h"
#include "model/MidiEvent.h"
#include "ui/EventGridModel.h"
#include "xg/UFXg.h"

#include <algorithm>

bool TMain::InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length)
{
    if (length == 0)
        return false;
    const int row = std::max(0, CurrentRow());
    if (!StyleEvents->InsertSysEx(body, length, row))
        return false;
    RefreshEventGrid();
    SetEventGridRow(row);
    return true;
}

void TMain::SelectNextRow()
{
    const int row = CurrentRow();
    if (row >= 0 && row + 1 < GridModel->RowCount())
        SetEventGridRow(row + 1);
}

void TMain::DeleteXgBlockEvents(const XGEFFECT* effect)
{
    if (effect && StyleEvents->DeleteXgParams(effect, 255) > 0)
        RefreshEventGrid();
}

void TMain::DeleteXgParamEvents(int device, uint32_t address)
{
    if (StyleEvents->DeleteXgParamsAt(uint8_t(device), address) > 0)
        RefreshEventGrid();
}

void TMain::mXGEffectsClick()
{
    ShowXgWindowFor(this);
}

void TMain::mSysExClick()
{
    OpenSysExMessagesFor(this);
}

void TMain::CloseXgWindow()
{
    if (!FormXg)
        return;
    TFormXg* window = FormXg;
    window->close();
    // The window frees itself later; it must not outlive the model it shows.
    delete window;
    FormXg = nullptr;
}
