#pragma once
// The self-closing notice moved to ui, where the event list editor shows it
// too; the main window's modules keep including it from here.
#include "ui/UFMess.h"
