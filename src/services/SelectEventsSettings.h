#pragma once
// The Select Events filter of the run, kept in section "Select" of the
// settings so the dialog opens with the last choice.
#include "model/SelectEvents.h"

extern SELECT_EVENTS_FILTER SelectEventsFilter;

// SelectEventsFilter from the settings (defaults for missing keys; a kind
// row or channel out of range falls back to its default). Nothing while the
// settings are closed.
void LoadSelectEventsFilter();
// The nine keys of SelectEventsFilter into the settings.
void SaveSelectEventsFilter();
