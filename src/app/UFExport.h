#pragma once
// The export dialog: where the parts of the style are written.
#include "app/UFPartFiles.h"

class TFormExport : public TFormPartFiles {
    Q_OBJECT
public:
    explicit TFormExport(QWidget* owner) : TFormPartFiles(owner, Kind::Export) {}
};

// The dialog while it is shown; null otherwise.
extern TFormExport* FormExport;
