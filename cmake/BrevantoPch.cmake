# Precompiled headers: the standard, Qt and GoogleTest headers most files
# of a target include, parsed once per target instead of once per file.
# Under the sanitizers a Qt Widgets header set costs seconds per file, so
# the window layers and their tests compile in a fraction of the time.
# Only system headers go here: one of ours would rebuild the whole target
# on every edit of it. Each list names what the target's files really use
# (never <QtWidgets> whole, which costs more than it saves).
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which is how
# to check that every file includes what it uses.

set(BREVANTO_PCH_STD
  <algorithm> <array> <cstddef> <cstdint> <cstring> <functional> <memory>
  <string> <utility> <vector>)

# What every window layer shares.
set(BREVANTO_PCH_WIDGETS ${BREVANTO_PCH_STD}
  <QString> <QStringList> <QWidget> <QDialog> <QLabel> <QPushButton>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QHeaderView> <QPainter>
  <QFileInfo> <QFontMetrics> <QMouseEvent> <QKeyEvent>)

set(BREVANTO_PCH_model ${BREVANTO_PCH_STD} <cstdio>)
set(BREVANTO_PCH_services ${BREVANTO_PCH_STD}
  <cctype> <chrono> <cstdio> <cstdlib> <filesystem> <mutex> <system_error> <thread>)
set(BREVANTO_PCH_ui ${BREVANTO_PCH_WIDGETS} <QColor> <QFont> <QTableView> <QStyledItemDelegate>)
set(BREVANTO_PCH_events ${BREVANTO_PCH_WIDGETS}
  <QLineEdit> <QGroupBox> <QListWidget> <QComboBox> <QSpinBox> <QAction> <QToolButton>
  <QTimer> <QSlider>)
set(BREVANTO_PCH_casm ${BREVANTO_PCH_WIDGETS} <filesystem>
  <QCheckBox> <QListWidget> <QAction> <QMenu> <QComboBox> <QToolButton> <QLineEdit>
  <QTableWidget> <QMenuBar> <QTableView> <QSpinBox> <QPointer> <QFrame> <QCloseEvent>
  <QMainWindow>)
set(BREVANTO_PCH_xg ${BREVANTO_PCH_WIDGETS}
  <QTreeWidget> <QMenu> <QListWidget> <QComboBox> <QTabWidget> <QLineEdit> <QSplitter>
  <QStatusBar> <QMainWindow> <QGroupBox> <QAction> <QSlider> <QScrollBar> <QMenuBar>
  <QApplication>)
set(BREVANTO_PCH_app ${BREVANTO_PCH_WIDGETS} <filesystem>
  <QAction> <QListWidget> <QLineEdit> <QApplication> <QTreeWidget> <QMenu> <QGroupBox>
  <QComboBox> <QTimer> <QUrl> <QPointer> <QTabWidget> <QSpinBox> <QCloseEvent>)

# The test programs: GoogleTest, and QTest for the window tests.
set(BREVANTO_PCH_TESTS <gtest/gtest.h> <algorithm> <array> <cstdint> <cstring> <filesystem>
  <functional> <memory> <string> <vector>)
set(BREVANTO_PCH_WINDOW_TESTS ${BREVANTO_PCH_TESTS}
  <QTest> <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QAction>
  <QListWidget> <QComboBox>)
set(BREVANTO_PCH_tests_model ${BREVANTO_PCH_TESTS})
set(BREVANTO_PCH_tests_services ${BREVANTO_PCH_TESTS})
set(BREVANTO_PCH_tests_ui ${BREVANTO_PCH_WINDOW_TESTS})
set(BREVANTO_PCH_tests_events ${BREVANTO_PCH_WINDOW_TESTS} <QSpinBox> <QRadioButton> <QToolButton>)
set(BREVANTO_PCH_tests_casm ${BREVANTO_PCH_WINDOW_TESTS}
  <QCheckBox> <QTableWidget> <QMessageBox> <QToolButton> <QMenu> <QInputDialog> <QRadioButton>)
set(BREVANTO_PCH_tests_xg ${BREVANTO_PCH_WINDOW_TESTS} <QTreeWidget> <QTabWidget>)
set(BREVANTO_PCH_tests_app ${BREVANTO_PCH_WINDOW_TESTS}
  <QCoreApplication> <QMenu> <QTreeWidget> <QPointer> <QImage> <QHeaderView> <QToolButton>
  <QTabWidget> <QSpinBox> <QCheckBox>)

# Gives TARGET the list BREVANTO_PCH_<TARGET>, if there is one.
function(brevanto_precompile target)
  if(DEFINED BREVANTO_PCH_${target})
    target_precompile_headers(${target} PRIVATE ${BREVANTO_PCH_${target}})
  endif()
endfunction()
