#pragma once
// "CASM byte editor": the channel table of one table editor row, field by
// field, in decimal or hexadecimal. Every byte can be typed, the record
// length set between 27 and 35, and the table saved to or loaded from a
// ".ctab" text file. Only bytes 0..35 of the row are touched; the caller
// copies the row in before and out after OK.
#include "casm/CasmDialog.h"
#include "model/CtabRows.h"

#include <QString>

#include <cstdint>
#include <optional>

class QAction;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class TRadioGroup;

class TFormEdBin : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormEdBin(QWidget* owner);

    CTAB Row;

    void FillGrid();
    void SetLabels();
    QString FormatValue(uint8_t value) const;
    // The cell text as a byte of the format the grid shows; none for a text
    // that is no number of that format or lies outside 0..255.
    std::optional<uint8_t> ParseValue(const QString& text) const;
    // The grid into Row. A byte cell that does not read is named in a
    // message and nothing is stored: false.
    bool ReadGrid();
    void CtabSizeClick();
    void SaveAsClick();
    void OpenClick();

    QMenuBar* MainMenu1;
    QAction* mOpen;
    QAction* mSaveas;
    QAction* mExit;
    QAction* mCtabSize;
    QTableWidget* StringGrid1;
    TRadioGroup* RadioGroupFormat;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QStatusBar* StatusBar1;

    // OK takes the grid into Row first.
    void done(int result) override;

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormatClicked(int index);
    int GridLength() const;
    QString Cell(int row) const;
    void SetCell(int row, const QString& text);
    void ShowError(const std::string& text, const std::string& fileName);

    bool hexShown_ = false;  // the format the grid's cells are written in
    QString shownName_;      // the name cell as FillGrid wrote it
};

extern TFormEdBin* FormEdBin;
