#pragma once
// The MDB editor: a modal editor of the style's music-database records on a
// copy of its own. The caller copies the records in with SetList and takes
// Records back after OK; Cancel drops every change.
//
// The fields write into their record only what was changed in them, so
// clicking through the records leaves each one as stored, byte for byte.
#include "model/Fnr.h"
#include "ui/FilteredControls.h"
#include "ui/SmallDialog.h"

#include <QTreeWidget>

class QAction;
class QLineEdit;
class QMenu;
class QSpinBox;

class TFormMdbEditor : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormMdbEditor(QWidget* owner);

    // Copies of the list's records; the first row is selected and shown.
    void SetList(const FNRP_LIST& list);
    // Stores what was changed in the fields into the bound record.
    void StoreFields();
    // Shows the selected record (or the defaults) after storing the fields.
    void ListViewClick();
    void AddClick();
    void DeleteClick();
    // The row the fields are bound to; -1 for none.
    int BoundIndex() const { return bound_; }

    void done(int result) override;

    FNRP_LIST Records;
    QTreeWidget* ListView;
    QMenu* PopupMenu;
    QAction* pmDelete;
    QAction* pmAdd;
    QLineEdit* EditTitle;
    QLineEdit* EditGenre;
    QLineEdit* EditKeyword1;
    QLineEdit* EditKeyword2;
    QSpinBox* EditNumerator;
    QSpinBox* EditDenominator;
    QSpinBox* EditBpm;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The fields, in the order of the "changed" flags.
    enum Field { Title, Genre, Keyword1, Keyword2, Numerator, Denominator, Bpm, FieldCount };
    void BuildFields();
    // Refills the list and selects the row when it exists.
    void FillList(int row);
    int SelectedRow() const;
    void SelectRow(int row);
    void ShowRecord(const FNRP* record);
    void MarkChanged(Field field);
    // A text field's edit (Title .. Keyword2).
    QLineEdit* TextEdit(Field field) const;
    // The bytes the text would be stored as in the bound record.
    std::string StoredBytes(Field field, const QString& text) const;
    // An edited text is taken when its bytes fit what a record's reader
    // takes (kFnrpMaxText), whether typed or pasted; a longer one is refused
    // with a message and the field goes back to its last text. False then.
    bool TakeEditedText(Field field);
    static std::string TextFieldName(Field field);

    int bound_ = -1;
    bool showing_ = false;  // the program, not the user, sets the fields
    bool filling_ = false;  // the list is being refilled
    bool changed_[FieldCount] = {};
    QString accepted_[Numerator];  // each text field's last taken text

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormMdbEditor* FormMdbEditor;
