/*
 * Shows a CASM file as a hex dump in a list window. ShowFile reads the file, has CasmHexDump
 * format it, writes the dump to the working folder's "#casm.txt" and fills the list with the
 * dump's lines. The first show restores the window position, sizes the list items to the
 * fixed-pitch font and shows the path given at construction; Open shows other files later.
 * ShownFile ties the commands together: Save as copies either that file's bytes or the dump file
 * to a chosen name, and Compare reads that file and another one and lists what CompareBytesLines
 * returns for them.
 */
#include "casm/UFBinCasm.h"

#include "casm/CasmDialog.h"
#include "casm/CasmHexDump.h"
#include "casm/UFCompare.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenuBar>
#include <QShowEvent>

// QPointer clears itself when the window it points to is destroyed, so a hex view that closed and
// deleted itself reads as null here rather than as a dangling pointer.
QPointer<TFormBinCasm> FormBinCasm;

namespace {

const QString kCasmFilter = "Yamaha CASM section (*.csm)";
const QString kTextFilter = "Text file (*.txt)";

// Splits at '\n' and drops one trailing '\r' per line. For example, "ab\r\ncd\n" gives {"ab",
// "cd"}: a final newline adds no empty line because the loop stops once start reaches the end.
// "a\n\nb" gives {"a", "", "b"}, and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Only the last '/' counts as a separator, so "dir/sub/x.csm" gives "x.csm" and a path without '/'
// comes back unchanged.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TFormBinCasm::TFormBinCasm(QWidget* owner, const std::string& path) : QMainWindow(owner), startPath_(path)
{
    setObjectName("FormBinCasm");
    // Every close deletes the window, which is why closeEvent saves the position before the window
    // goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle("CASM HEX View");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setUniformItemSizes(true);
    // A dump lines its columns up only in letters of one width.
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(ListBox1);
    QMenu* file = menuBar()->addMenu(Lang(1, "&File"));
    mSaveas = file->addAction(Lang(3, "&Save as ..."), this, &TFormBinCasm::mSaveasClick);
    mOpen = file->addAction(Lang(2, "&Open"), this, &TFormBinCasm::mOpenClick);
    mCompare = file->addAction(Lang(130, "&Compare"), this, &TFormBinCasm::mCompareClick);
    file->addSeparator();
    mExit = file->addAction(Lang(7, "&Exit"), this, &QWidget::close);
    resize(640, 480);
    ApplyWindowScale(*this);
}

std::string TFormBinCasm::DumpPath()
{
    return WorkFilePath("#casm.txt");
}

void TFormBinCasm::ReportUnableToOpen(const std::string& fileName)
{
    WindowSettings().ShowErrorMessage(this, LangText(103, "Unable to open the file...") + "\n" + fileName,
                                      LangText(366, "Error"));
}

bool TFormBinCasm::ShowFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // A failed read and an empty dump both end up as an empty string, and both are treated as a
    // failure to open.
    const std::string dump = ReadWholeFile(path, bytes) ? CasmHexDump(bytes) : std::string();
    if (dump.empty() || !WriteFileReplacing(DumpPath(), dump.data(), dump.size())) {
        // The lines and caption of the file shown before stay.
        ReportUnableToOpen(path);
        return false;
    }
    // The list is cleared only after the dump file was written, so a failure never leaves a
    // half-filled list.
    ListBox1->clear();
    for (const std::string& line : SplitLines(dump))
        ListBox1->addItem(DisplayText(line));
    ShownFile = path;
    setWindowTitle(QString::fromStdString(path));
    return true;
}

void TFormBinCasm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    LoadFormPos(*this);
    // The item height is the height of "Yg", which covers both ascenders and descenders, plus 4
    // px. A height of 15 px, for example, gives 19 px rows.
    const int itemHeight = QFontMetrics(ListBox1->font()).boundingRect("Yg").height() + 4;
    ListBox1->setStyleSheet(QString("QListWidget::item { height: %1px; }").arg(itemHeight));
    ShowFile(startPath_);
}

void TFormBinCasm::closeEvent(QCloseEvent* event)
{
    SaveFormPos(*this);
    event->accept();
}

void TFormBinCasm::mOpenClick()
{
    TFileDialogRequest request;
    request.Filters = {kCasmFilter};
    request.MustExist = true;
    if (Dialogs().OpenFile(this, request))
        ShowFile(request.FileName.toStdString());
}

void TFormBinCasm::mSaveasClick()
{
    TFileDialogRequest request;
    request.Filters = {kCasmFilter, kTextFilter};
    request.AskOverwrite = true;
    if (!Dialogs().SaveFile(this, request))
        return;
    // FilterIndex 2 is the second filter, the text filter, so that choice saves the dump from
    // "#casm.txt". Any other choice copies the shown CASM file's bytes.
    const std::string source = request.FilterIndex == 2 ? DumpPath() : ShownFile;
    const std::string target = request.FileName.toStdString();
    // A target equal to the source would copy the file onto itself, so the command ends quietly.
    if (target == source)
        return;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(source, bytes)) {
        ReportUnableToOpen(source);
        return;
    }
    // Written through a temporary file: a failed save leaves the old target whole.
    if (!WriteFileReplacing(target, bytes))
        WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + target, LangText(366, "Error"));
}

void TFormBinCasm::mCompareClick()
{
    TFileDialogRequest request;
    request.Filters = {kCasmFilter};
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string chosen = request.FileName.toStdString();
    std::vector<uint8_t> chosenBytes, shownBytes;
    if (!ReadWholeFile(chosen, chosenBytes)) {
        ReportUnableToOpen(chosen);
        return;
    }
    if (!ReadWholeFile(ShownFile, shownBytes)) {
        ReportUnableToOpen(ShownFile);
        return;
    }
    QStringList lines;
    // Only the chosen file's name goes to the comparison, while the shown file keeps its full
    // path.
    for (const std::string& line : CompareBytesLines(FileNameOf(chosen), ShownFile, chosenBytes, shownBytes))
        lines << QString::fromStdString(line);
    ShowCompareResults(this, lines);
}
