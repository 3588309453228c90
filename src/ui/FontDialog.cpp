#include "ui/FontDialog.h"

#include "ui/DialogService.h"

#include <QFont>

bool ExecuteFontDialog(QFont& font, QWidget* owner)
{
    QFont chosen = font;
    if (!Dialogs().ChooseFont(owner, chosen))
        return false;
    font = chosen;
    return true;
}
