// The main window opens the section player and the Style Instruments
// window on the style's events, and answers what those windows ask of it.
#include "app/UFMessage.h"
#include "app/UFMess.h"
#include "app/UMain.h"
#include "events/UFInstr.h"
#include "events/UFMPlayer.h"
#include "model/MidiEvent.h"
#include "model/SectionEvents.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/InstrumHost.h"
#include "ui/PlayerHost.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace {

// What the player asks of the main window, answered from its list.
class TMainPlayerHost : public TPlayerHost {
public:
    explicit TMainPlayerHost(TMain& main) : main_(main) {}

    uint16_t GetTicksPerQuarter() override { return main_.StyleEvents->Division; }
    uint32_t StyleTempo() override { return main_.StyleEvents->Tempo; }
    uint8_t StyleBeatsPerBar() override { return main_.StyleEvents->Numerator; }
    bool GetSectionChannels(const std::string& name) override { return main_.GetSectionChannels(name); }
    void CollectSectionEvents(TMidiEventList& events, const std::optional<std::string>& name,
                              uint8_t channel) override
    {
        ::CollectSectionEvents(*main_.StyleEvents, events, name, channel);
    }
    void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title) override
    {
        ::ShowErrorMessage(owner, text, title);
    }
    void ApplyFontScale(QWidget& window) override { ApplyWindowScale(window); }

private:
    TMain& main_;
};

// What the instruments window asks of the main window's grid.
class TMainInstrumHost : public TInstrumHost {
public:
    explicit TMainInstrumHost(TMain& main) : main_(main) {}
    void SetEventGridRow(int index) override
    {
        if (index >= 0 && index < main_.GridModel->RowCount())
            main_.SetEventGridRow(index);
    }
    void RefreshCurrentRow() override { main_.RefreshCurrentRow(); }
    void RefreshEventGrid() override { main_.RefreshEventGrid(); }

private:
    TMain& main_;
};

bool IsLayoutMarkerName(const QString& name)
{
    return name == "SFF1" || name == "SFF2" || name == "SInt";
}

}  // namespace

void TMain::ConnectWindowCommands()
{
    connect(mPlayer, &QAction::triggered, this, &TMain::mPlayerClick);
    connect(mInstruments, &QAction::triggered, this, &TMain::mInstrumentsClick);
}

void TMain::ShowNoSectionNotice()
{
    TFormMess notice(this);
    notice.setWindowTitle(QString::fromStdString(LangText(120, "Player message")));
    notice.Label->setText(QString::fromStdString(LangText(121, "No section to play...")));
    FormMess = &notice;
    Dialogs().ExecModal(notice);
    FormMess = nullptr;
}

void TMain::mPlayerClick()
{
    if (!IsMainActive())
        return;
    if (MarkersList->count() == 0) {
        ShowNoSectionNotice();
        return;
    }
    TMainPlayerHost host(*this);
    auto player = std::make_unique<TFormMMPlayer>(this, host, ChannelInfo.data());
    for (int i = 0; i < MarkersList->count(); ++i) {
        const QString name = MarkersList->item(i)->text();
        if (!IsLayoutMarkerName(name))
            player->AddSection(name.toStdString());
    }
    if (player->SectionCount() == 0) {
        player.reset();
        ShowNoSectionNotice();
        return;
    }
    host.CollectSectionEvents(player->InitEvents, std::nullopt, 255);
    Dialogs().ExecModal(*player);
}

void TMain::mInstrumentsClick()
{
    if (!IsMainActive())
        return;
    TMainInstrumHost host(*this);
    TFormInstrum window(this, ChannelInfo.data(), StyleEvents.get(), &host);
    if (MarkersList->count() > 0) {
        for (int i = 0; i < MarkersList->count(); ++i)
            window.ComboBox->addItem(MarkersList->item(i)->text());
        window.ComboBox->setCurrentIndex(0);
    } else {
        window.ComboBox->hide();
    }
    // The window has no OK: what it changes it changes through the host.
    Dialogs().ExecModal(window);
}
