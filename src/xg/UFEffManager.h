#pragma once
// The effects manager: edits the list of effect definition files that the
// XG model loads. Unchecked files leave the list on OK; added files are
// copied into the data folder first. Only the list in memory changes; the
// XG effects window writes it and has the model reloaded.
#include <QDialog>
#include <string>

class QAction;
class QListWidget;
class QPushButton;

class TFormEffManager : public QDialog {
public:
    explicit TFormEffManager(QWidget* owner);

    bool Changed = false;  // OK rewrote the list in memory

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QAction* pmAdd = nullptr;
    QAction* pmAddStandard = nullptr;

    void FormShow();
    void AddFile(const std::string& path);
    bool IsChanged() const;
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddFrom(const std::string& folder);
    bool Listed(const QString& fileName) const;
    void AppendLine(const QString& fileName, bool checked);
    QWidget* Panel1 = nullptr;
};

// The manager while it is shown.
extern TFormEffManager* FormEffManager;
