#include "app/Application.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int runBrevanto(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevanto");

    // The main window arrives with its own module; until then the program
    // opens an empty window so the run command has something to show.
    QMainWindow window;
    window.setWindowTitle("Brevanto");
    window.setCentralWidget(new QLabel("Brevanto"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
