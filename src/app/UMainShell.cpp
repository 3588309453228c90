// The command line with its batch conversion, and the help commands.
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "ui/ChosenFile.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/StyleLayout.h"
#include "services/CommandLine.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"
#include "ui/Opener.h"
#include "ui/UserGuide.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

const char* const kVideoEnglish = "https://www.youtube.com/results?search_query=brevanto+style+editor+tutorial";
const char* const kVideoRussian = "https://www.youtube.com/results?search_query=brevanto+редактор+стилей+урок";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A batch run has nobody to answer a dialog: every message goes to the
// error output and every question is answered No, the answer that changes
// nothing.
class TBatchDialogs : public TDialogService {
public:
    TBatchDialogs()
    {
        // Tells an installed service from the real dialogs, to put it back after.
        TDialogService* current = &Dialogs();
        SetDialogService(nullptr);
        previous_ = current == &Dialogs() ? nullptr : current;
        SetDialogService(this);
    }
    ~TBatchDialogs() override { SetDialogService(previous_); }

    int ExecModal(QDialog& dialog) override
    {
        QString text = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                text += ": " + label->text();
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return mrNo;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool ChooseFont(QWidget*, QFont&) override { return false; }

private:
    TDialogService* previous_ = nullptr;
};

// The path from the root: the current folder before a relative one, "."
// and ".." taken out where that names the same file.
std::string WholePath(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(name, error);
    if (error)
        return name;
    const std::filesystem::path tidy = whole.lexically_normal();
    return SameFile(tidy.string(), whole.string()) ? tidy.string() : whole.string();
}

// Where the MIDI part of a file ends, when it reads without error.
bool ReadMidiPartEnd(const std::string& fileName, std::vector<uint8_t>& bytes, size_t& end, std::string& error)
{
    if (!FileExists(fileName) || !ReadWholeFile(fileName, bytes) || bytes.empty()) {
        error = UnableToOpenText(fileName);
        return false;
    }
    TMemStream stream(bytes);
    MIDI_EVENT_LIST scratch;
    int code = scratch.LoadFromStream(stream);
    if (code != SMF_OK) {
        error = MidiReadResultText(code, stream.Position()) + "\n" + fileName;
        return false;
    }
    end = MidiPartEnd(bytes, stream.Position(), scratch);
    return true;
}

}  // namespace

bool TMain::ReadCommandLine()
{
    COMMAND_LINE_FILE found = FindCommandLineFile(Args);
    if (found.FileName.empty()) {
        if (found.BatchWithoutFile) {
            // A conversion was asked for but no parameter names a file.
            std::string named;
            for (const std::string& arg : Args)
                named += (named.empty() ? "" : " ") + arg;
            std::fprintf(stderr, "%s\n", UnableToOpenText(named).c_str());
            ExitCode = 1;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return false;
        }
        // A file that is not there, or a folder: named with the reason, as
        // File > Open names a file it cannot read; nothing changes.
        if (!found.Unopened.empty())
            OpenStyleFile(WholePath(found.Unopened));
        return true;
    }
    std::unique_ptr<TBatchDialogs> batchDialogs;
    if (found.Batch)
        batchDialogs = std::make_unique<TBatchDialogs>();
    // The whole path: a recent file of a name relative to the folder the
    // program started in would name nothing from another folder.
    const std::string name = WholePath(found.FileName);
    OpenDialogFolder = FolderWithSlashOf(name);
    if (OpenStyleFile(name))
        AddRecentFile(name);
    if (!found.Batch)
        return true;
    return RunBatchConversion(name);
}

bool TMain::RunBatchConversion(const std::string& fileName)
{
    // The window closes after the conversion whatever its outcome, without
    // a question: the conversion is the run's only output.
    askSaveOnClose_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    ExitCode = 1;

    // Only a file whose MIDI part was read whole is converted; a ".sty"
    // takes only its own CASM, never one an earlier style left behind.
    std::vector<uint8_t> bytes;
    size_t midiEnd = 0;
    std::string error;
    if (!ReadMidiPartEnd(fileName, bytes, midiEnd, error)) {
        ShowErrorMessage(this, error, LangText(366, "Error"));
        return false;
    }
    const bool ownCasm = bytes.size() >= midiEnd + 4 && std::memcmp(bytes.data() + midiEnd, "CASM", 4) == 0 &&
                         WorkFileHeld(CasmWorkFileName);
    const std::string casm = CasmWorkFilePath();
    const std::string folder = std::filesystem::current_path().string();
    const bool sty = Lower(std::filesystem::path(fileName).extension().string()) == ".sty";
    if (sty && !ownCasm) {
        ShowErrorMessage(this, UnableToOpenText(casm), LangText(104, "The CASM section is not found..."));
        return false;
    }

    std::string output, reason;
    BatchResult result = BatchConvert(*StyleEvents, fileName, folder, casm, &output, &reason);
    RefreshEventGrid();
    switch (result) {
    case BatchResult::Written:
        ExitCode = 0;
        return true;
    case BatchResult::NoMidiPart:
        ShowErrorMessage(this, LangText(102, "Write error"), output);
        return false;
    case BatchResult::CasmUnreadable: {
        std::string text = UnableToOpenText(casm);
        if (!reason.empty())
            text += "\n" + reason;
        ShowErrorMessage(this, text, LangText(104, "The CASM section is not found..."));
        return false;
    }
    case BatchResult::WriteFailed:
        ShowErrorMessage(this, SaveFailedText(output, reason), LangText(102, "Write error"));
        return false;
    }
    return false;
}

void TMain::mContentsClick()
{
    // The menu opens the guide at its start. F1, shown beside it, is taken
    // by the guide key (TGuideKey) before it comes here, and opens the guide
    // at the section of the window it is pressed in; should another window
    // be active, it is that window's section here too.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this)
        OpenGuideFor(active);
    else
        OpenGuide(this, {});
}

void TMain::mVideoClick()
{
    const bool russian = Lower(std::filesystem::path(Language).filename().string()) == "russian.lng";
    OpenOrTell(this, QUrl(QString::fromUtf8(russian ? kVideoRussian : kVideoEnglish)));
}
