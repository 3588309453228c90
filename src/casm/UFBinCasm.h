#pragma once
// "CASM HEX View": a CASM file as a hex dump, one list line per 16 bytes.
// The file or its dump can be saved under another name, another file shown,
// and the shown file compared byte by byte with another. Every use of the
// main window's command opens a new one; each deletes itself when closed.
#include <QMainWindow>
#include <QPointer>
#include <string>

class QListWidget;
class QAction;

class TFormBinCasm : public QMainWindow {
    Q_OBJECT
public:
    TFormBinCasm(QWidget* owner, const std::string& path);

    // Writes the dump of the file to "#casm.txt" in the working folder and
    // shows it. A file that cannot be read keeps the lines and caption shown
    // and reports it; false then.
    bool ShowFile(const std::string& path);
    // "#casm.txt" of the working folder.
    static std::string DumpPath();

    void mOpenClick();
    void mSaveasClick();
    void mCompareClick();

    QListWidget* ListBox1;
    QAction* mOpen;
    QAction* mSaveas;
    QAction* mCompare;
    QAction* mExit;
    std::string ShownFile;  // empty until a file was shown

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReportUnableToOpen(const std::string& fileName);
    std::string startPath_;
    bool shownOnce_ = false;
};

// The newest hex view while it is open.
extern QPointer<TFormBinCasm> FormBinCasm;
