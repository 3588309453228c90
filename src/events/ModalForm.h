#pragma once
// How the event commands run a modal dialog of theirs: created into its
// global pointer, preset, shown through the dialog service, read only after
// OK, then deleted and the pointer cleared.
#include "ui/DialogService.h"

// Returns what read gives after OK, else cancelled.
template <typename Form, typename Preset, typename Read, typename Result>
Result RunModalForm(Form*& global, Form* form, Preset preset, Read read, Result cancelled)
{
    global = form;
    preset(*form);
    Result result = cancelled;
    if (Dialogs().ExecModal(*form) == mrOk)
        result = read(*form);
    delete form;
    global = nullptr;
    return result;
}
