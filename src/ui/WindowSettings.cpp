#include "ui/WindowSettings.h"

#include "ui/DialogService.h"
#include "ui/FormPersist.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

TWindowSettings* installedSettings = nullptr;

TWindowSettings& DefaultSettings()
{
    static TWindowSettings defaults;
    return defaults;
}

}  // namespace

namespace {

void ShowPlainMessage(QMessageBox::Icon icon, QWidget* owner, const std::string& text, const std::string& title)
{
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setObjectName("MessageForm");
    box.setTextFormat(Qt::PlainText);
    Dialogs().ExecModal(box);
}

}  // namespace

void TWindowSettings::ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ShowPlainMessage(QMessageBox::Information, owner, text, title);
}

void TWindowSettings::ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ShowPlainMessage(QMessageBox::Critical, owner, text, title);
}

bool TWindowSettings::YesNoDialog(QWidget* owner, const std::string& text, const std::string& title)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName("FormYesNo");
    box.setTextFormat(Qt::PlainText);
    const int result = Dialogs().ExecModal(box);
    return result == QMessageBox::Yes || result == mrYes;
}

bool TWindowSettings::InputText(QWidget* owner, const std::string& caption, const std::string& prompt,
                                std::string& text)
{
    QInputDialog dialog(owner);
    dialog.setObjectName("FormInpText");
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(text));
    if (Dialogs().ExecModal(dialog) != mrOk)
        return false;
    text = dialog.textValue().toStdString();
    return true;
}

TWindowSettings& WindowSettings()
{
    return installedSettings ? *installedSettings : DefaultSettings();
}

void SetWindowSettings(TWindowSettings* settings)
{
    installedSettings = settings;
}

void ApplyWindowScale(QWidget& window)
{
    if (!WindowSettings().FontScale())
        ScaleByScreen(window);
}
