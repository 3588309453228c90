#pragma once
// The download window: fetches the installer of a newer version into the
// data folder and says where it lies. The program never starts it.
#include "app/UpdateHttp.h"
#include "services/Func.h"

#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QSaveFile;

class TFormUpgradeLoad : public QDialog {
    Q_OBJECT
public:
    // Non-modal, always on top, centred on the screen; it frees itself when
    // it closes.
    explicit TFormUpgradeLoad(QWidget* owner);
    ~TFormUpgradeLoad() override;

    // Appends two blanks and the text to the information label.
    void SetVersionText(const std::string& text);
    // Starts the download; the window closes when it ended, after its message.
    void Download();
    // The installer's place: the data folder.
    static std::string TargetFileName();

    QLabel* InfoLabel;
    QLabel* ProgressLabel;
    QProgressBar* ProgressBar;
    QPushButton* BreakButton;
    bool BreakFlag = false;
    qint64 Total = 0;  // the size the server announced; 0 while unknown

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnProgress(qint64 received, qint64 total);
    void OnBody(const QByteArray& bytes);
    void OnFinished(const HTTPS_RESULT& result);
    void BreakClick();
    // Shows the outcome and closes the window.
    void Report(const HTTPS_RESULT& result);
    void SaveFile();
    void SetBarPosition(qint64 bytes);

    THttpsGet http_;
    std::unique_ptr<QSaveFile> file_;  // the installer being written; renamed into place at the end
    bool bodyArrived_ = false;
    QString writeError_;  // why the installer could not be written; empty while it can
};

extern TFormUpgradeLoad* FormUpgradeLoad;

// Opens the download window for the newest version and starts the download.
void StartDownload(QWidget* owner, const ProgramVersion& newest);
