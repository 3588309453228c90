#include "ui/DialogService.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

TDialogService* installedService = nullptr;

QString JoinedFilters(const QStringList& filters)
{
    return filters.join(";;");
}

QString SelectedFilter(const TFileDialogRequest& request)
{
    int index = request.FilterIndex - 1;
    if (index >= 0 && index < request.Filters.size())
        return request.Filters[index];
    return {};
}

void TakeFilterIndex(TFileDialogRequest& request, const QString& chosen)
{
    int index = request.Filters.indexOf(chosen);
    if (index >= 0)
        request.FilterIndex = index + 1;
}

}  // namespace

int TDialogService::ExecModal(QDialog& dialog)
{
    return dialog.exec();
}

bool TDialogService::OpenFile(QWidget* owner, TFileDialogRequest& request)
{
    QString chosenFilter = SelectedFilter(request);
    QString start = request.FileName.isEmpty() ? request.Folder : request.FileName;
    QString name = QFileDialog::getOpenFileName(owner, request.Title, start, JoinedFilters(request.Filters),
                                                &chosenFilter);
    if (name.isEmpty())
        return false;
    request.FileName = name;
    TakeFilterIndex(request, chosenFilter);
    return true;
}

bool TDialogService::SaveFile(QWidget* owner, TFileDialogRequest& request)
{
    QString chosenFilter = SelectedFilter(request);
    QString start = request.FileName.isEmpty() ? request.Folder : request.FileName;
    QFileDialog::Options options;
    if (!request.AskOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    QString name = QFileDialog::getSaveFileName(owner, request.Title, start, JoinedFilters(request.Filters),
                                                &chosenFilter, options);
    if (name.isEmpty())
        return false;
    request.FileName = name;
    TakeFilterIndex(request, chosenFilter);
    return true;
}

bool TDialogService::ChooseFont(QWidget* owner, QFont& font)
{
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, owner);
    if (ok)
        font = chosen;
    return ok;
}

namespace {
TDialogService* fallbackService = nullptr;
}

TDialogService& Dialogs()
{
    static TDialogService realDialogs;
    if (installedService)
        return *installedService;
    return fallbackService ? *fallbackService : realDialogs;
}

void SetFallbackDialogService(TDialogService* service)
{
    fallbackService = service;
}

void SetDialogService(TDialogService* service)
{
    installedService = service;
}
