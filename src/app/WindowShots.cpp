#include "app/WindowShots.h"

#include "app/UFStyleStruct.h"
#include "app/UMain.h"
#include "ui/DialogService.h"
#include "ui/UserGuide.h"
#include "services/Xg.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFViewDefault.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

namespace {

// Lets the windows lay themselves out and paint.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class TShooter : public TDialogService {
public:
    explicit TShooter(const QString& folder) : folder_(folder) {}

    // A modal dialog is shown without its own loop, pictured and cancelled.
    int ExecModal(QDialog& dialog) override
    {
        dialog.show();
        Settle();
        Shoot(dialog);
        dialog.hide();
        return mrCancel;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool ChooseFont(QWidget*, QFont&) override { return false; }

    void Shoot(QWidget& window)
    {
        const QString name = WindowKindName(&window);
        // A second window of a kind (the message box) gets a number.
        QString unique = name;
        for (int n = 2; written.contains(unique); ++n)
            unique = name + "-" + QString::number(n);
        if (window.grab().save(QDir(folder_).filePath(unique + ".png")))
            written << unique;
    }

    // Carries the command out and pictures every window it left open.
    void Run(const std::function<void()>& command)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        QSet<QWidget*> open;
        for (QWidget* w : before)
            if (w->isVisible())
                open.insert(w);
        command();
        Settle();
        // Closing a window may delete it and the windows it owns.
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !open.contains(w) && !w->inherits("QMenu"))
                opened << w;
        for (const QPointer<QWidget>& w : opened)
            if (w && w->isVisible()) {
                Shoot(*w);
                w->close();
                Settle();
            }
    }

    QStringList written;

private:
    QString folder_;
};

}  // namespace

QStringList ShootWindows(TMain& main, const QString& folder)
{
    QDir().mkpath(folder);
    TShooter shooter(folder);
    SetDialogService(&shooter);
    // The CASM editors run as modal windows of the main window.
    main.ModalWindowRunner = [&shooter](QWidget& window) {
        window.show();
        Settle();
        shooter.Shoot(window);
        window.hide();
    };
    Settle();
    shooter.Shoot(main);
    // The commands act for the active window; a bare X server has no window
    // manager to make it so.
    const auto activate = [&main] {
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        Settle();
    };
    const auto trigger = [&](QAction* action) {
        activate();
        if (action && action->isEnabled())
            shooter.Run([action] { action->trigger(); });
    };
    const auto click = [&](QPushButton* button) {
        activate();
        if (button && button->isEnabled())
            shooter.Run([button] { button->click(); });
    };
    // The style structure window stays open while its own editors are shot.
    activate();
    if (main.mStyleStruct->isEnabled()) {
        main.mStyleStruct->trigger();
        Settle();
        if (FormStyleStruct) {
            shooter.Shoot(*FormStyleStruct);
            if (QTreeWidgetItem* first = FormStyleStruct->ListOts->topLevelItem(0))
                first->setSelected(true);
            shooter.Run([] { FormStyleStruct->ButtonEditOTSClick(); });
            shooter.Run([] { FormStyleStruct->ButtonEditMDBClick(); });
            FormStyleStruct->close();
            Settle();
        }
    }
    // The XG effects window with a type chosen, so its knobs show.
    activate();
    if (main.mXGEffects->isEnabled()) {
        main.mXGEffects->trigger();
        Settle();
        if (FormXg) {
            if (TFrameEffect* frame = FormXg->ActiveFrame(); frame && frame->Effect)
                frame->SelectType(frame->Effect->GetType(1));
            Settle();
            shooter.Shoot(*FormXg);
            // The effect's defaults, as the effect editor's "View default" shows them.
            if (TFrameEffect* frame = FormXg->ActiveFrame(); frame && frame->Effect)
                shooter.Run([frame] { OpenDefaultsViewer(FormXg, frame->Effect); });
            FormXg->close();
            Settle();
        }
    }
    for (QAction* action : {main.mSysEx, main.mTextSearch, main.mCheckNoteEvents, main.mCASMHex,
                            main.mInstruments, main.mPlayer, main.mCreateCASM, main.mTranspose, main.mSelEvents,
                            main.mInsertEvent,
                            main.mControlChange, main.mExport, main.mSetup, main.mEditTick, main.mEditChannel,
                            main.mAbout})
        trigger(action);
    click(main.CasmButton);
    click(main.Casm2Button);
    shooter.Run([&main] { ManageXgTables(&main); });
    main.ModalWindowRunner = nullptr;
    SetDialogService(nullptr);
    return shooter.written;
}
