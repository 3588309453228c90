#pragma once
// The import dialog: which files become the parts of the style.
#include "app/UFPartFiles.h"

class TFormImport : public TFormPartFiles {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* owner) : TFormPartFiles(owner, Kind::Import) {}
};

// The dialog while it is shown; null otherwise.
extern TFormImport* FormImport;
