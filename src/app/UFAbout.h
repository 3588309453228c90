#pragma once
// The about box: the program's name, version and maker, and a hidden page
// for the author's notes.
#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* owner);

    // The maker's home page: one for the Russian language file, one for all others.
    static QString HomePage(const std::string& languageFile);

    QTabWidget* Pages;
    QLabel* TitleLabel;
    QLabel* VersionLabel;
    QLabel* TranslatorLabel;
    QLabel* LinkLabel;
    QPushButton* OkButton;
};

extern TFormAbout* FormAbout;

// "Version" followed by the program's version numbers.
QString VersionLine();
