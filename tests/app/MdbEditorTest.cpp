// The MDB editor on a list of records, and the style-parts frame.
#include "AppTestSupport.h"

#include "app/UFMdbEditor.h"
#include "app/UFrStyleParts.h"
#include "ui/AlphaColors.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Each test starts from two records bound to a fresh editor: the first with tempo 461500, 3/4, a
// title and genre Pop, the second with tempo 500000, 6/8 and a title but no genre.
class MdbEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        FNRP* first = records.Add();
        first->Tempo = 461500;  // 130 BPM, not 60000000 / 130 exactly
        first->SetTimeSig(3, 4);
        first->SongTitle = "First";
        first->Genre = "Pop";
        FNRP* second = records.Add();
        second->Tempo = 500000;
        second->SetTimeSig(6, 8);
        second->SongTitle = "Second";
        editor = std::make_unique<TFormMdbEditor>(nullptr);
        editor->SetList(records);
    }
    // Changing the list's current item is what rebinds the editor, so the fields of the row being
    // left are stored before the new row's are shown.
    void Click(int row) { editor->ListView->setCurrentItem(editor->ListView->topLevelItem(row)); }
    // Selecting all first makes the key clicks replace the text instead of appending to it.
    void Type(QLineEdit* edit, const char* text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // In the order numerator, denominator, BPM, matching the vectors the tests compare against.
    std::vector<int> Numbers() const
    {
        return {editor->EditNumerator->value(), editor->EditDenominator->value(), editor->EditBpm->value()};
    }

    FNRP_LIST records;
    std::unique_ptr<TFormMdbEditor> editor;
};

TEST_F(MdbEditorTest, ClickingThroughKeepsEveryRecordAsStored)
{
    // SetList binds row 0 at once; 60000000 / 461500 is about 130.01, which the BPM box shows as
    // 130.
    EXPECT_EQ(editor->BoundIndex(), 0);
    EXPECT_EQ(editor->EditTitle->text(), "First");
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 4, 130}));
    Click(1);
    Click(0);
    Click(1);
    editor->StoreFields();
    // The box shows 130, but 60000000 / 130 would give 461538, so the tempo stays 461500 only if
    // rebinding does not recompute it from an untouched BPM box.
    EXPECT_EQ(editor->Records.Get(0)->Tempo, 461500u);
    EXPECT_EQ(editor->Records.Get(1)->TimeSig, records.Get(1)->TimeSig);

    // What was typed is stored into the record it was typed for.
    Click(0);
    Type(editor->EditTitle, "Changed");
    editor->EditBpm->setValue(90);
    Click(1);
    EXPECT_EQ(editor->Records.Get(0)->SongTitle, "Changed");
    // A changed BPM does recompute the tempo: 60000000 / 90 is 666666 in integer division.
    EXPECT_EQ(editor->Records.Get(0)->Tempo, 60000000u / 90);
    EXPECT_EQ(editor->Records.Get(0)->Genre, "Pop");
    EXPECT_EQ(editor->ListView->topLevelItem(0)->text(3), "Changed");
}

TEST_F(MdbEditorTest, DeletingEveryRecordShowsTheDefaultsAndAddStartsEmpty)
{
    Click(0);
    editor->DeleteClick();
    EXPECT_EQ(editor->EditTitle->text(), "Second");  // the row at the same index
    editor->DeleteClick();
    EXPECT_EQ(editor->Records.Count(), 0);
    EXPECT_EQ(editor->BoundIndex(), -1);
    EXPECT_EQ(editor->EditTitle->text(), "");
    // With nothing bound the numbers fall back to 4/4 at 100 BPM, yet the record added next gets
    // zero tempo and time signature, not these shown defaults.
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 4, 100}));
    editor->AddClick();
    ASSERT_EQ(editor->Records.Count(), 1);
    const FNRP* added = editor->Records.Get(0);
    EXPECT_EQ(added->SongTitle, "New song title");
    EXPECT_EQ(added->Tempo, 0u);
    EXPECT_EQ(added->TimeSig, 0);
    EXPECT_EQ(editor->BoundIndex(), 0);
    EXPECT_EQ(editor->ListView->topLevelItem(0)->text(2), "");
}

TEST_F(MdbEditorTest, AddCopiesTheStoredValuesAndStoresWhatWasTyped)
{
    Click(0);
    Type(editor->EditGenre, "Typed");
    // Add stores the typed genre into record 0, yet the appended copy still has genre Pop, as
    // record 0 held it before that store; the new row is bound at index 2.
    editor->AddClick();
    ASSERT_EQ(editor->Records.Count(), 3);
    const FNRP* added = editor->Records.Get(2);
    EXPECT_EQ(added->SongTitle, "New song title");
    EXPECT_EQ(added->Genre, "Pop");
    EXPECT_EQ(added->Tempo, 461500u);
    EXPECT_EQ(editor->Records.Get(0)->Genre, "Typed");
    EXPECT_EQ(editor->BoundIndex(), 2);
    EXPECT_EQ(editor->EditTitle->text(), "New song title");
}

TEST_F(MdbEditorTest, OkStoresTheFieldsAndTheBpmKeepsTheTempoInThreeBytes)
{
    // At the lowest BPM, 60000000 / 4 = 15000000 microseconds, below 16777216, so the tempo fits
    // in three bytes.
    EXPECT_EQ(editor->EditBpm->minimum(), 4);
    EXPECT_EQ(editor->EditBpm->maximum(), 1000);
    Click(1);
    editor->EditDenominator->setValue(16);
    editor->ButtonOK->click();
    EXPECT_EQ(editor->result(), mrOk);
    EXPECT_EQ(editor->Records.Get(1)->Numerator(), 6);
    EXPECT_EQ(editor->Records.Get(1)->Denominator(), 16);
    // The BPM was not touched, so the tempo stays 500000 (120 BPM) while the new denominator is
    // stored.
    EXPECT_EQ(editor->Records.Get(1)->Tempo, 500000u);
    EXPECT_LT(60000000u / uint32_t(editor->EditBpm->minimum()), 1u << 24);
}

TEST_F(MdbEditorTest, ClickOnTheEmptyPartShowsTheDefaultsWithoutChangingARecord)
{
    Click(0);
    editor->show();
    editor->ListView->resize(400, 300);
    // Five pixels above the viewport's bottom, below both rows after the resize, so the click hits
    // no item and unbinds the editor.
    const QPoint below(10, editor->ListView->viewport()->height() - 5);
    QTest::mouseClick(editor->ListView->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(editor->BoundIndex(), -1);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 4, 100}));
    Click(1);
    EXPECT_EQ(editor->EditTitle->text(), "Second");
    EXPECT_EQ(editor->Records.Get(0)->Tempo, 461500u);
    editor->ButtonCancel->click();
    EXPECT_EQ(editor->result(), mrCancel);
}

TEST_F(MdbEditorTest, EachTextTakesOnlyWhatARecordsReaderTakes)
{
    // A style saved with a longer text would not read back whole: the field
    // refuses it with a message, pasted or typed, and keeps what it had.
    TScriptedDialogs dialogs;
    std::vector<std::string> told;
    // Joins the box's title and every label text with "|" so one search covers the whole message,
    // then closes the box with mrOk.
    auto answer = [&told](QDialog& box) {
        std::string text = box.windowTitle().toStdString();
        for (const QLabel* label : box.findChildren<QLabel*>())
            text += "|" + label->text().toStdString();
        told.push_back(text);
        return int(mrOk);
    };
    Click(0);
    for (QLineEdit* edit : {editor->EditTitle, editor->EditGenre, editor->EditKeyword1, editor->EditKeyword2}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString before = edit->text();
        QApplication::clipboard()->setText(QString(5000, 'x'));
        edit->selectAll();
        // One scripted answer per expected refusal; the size check below shows exactly one box was
        // raised.
        dialogs.Then(answer);
        QTest::keySequence(edit, QKeySequence::Paste);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told.back().find("takes at most 4095 bytes; the text entered has 5000"), std::string::npos)
            << told.back();
        EXPECT_EQ(edit->text(), before);
        told.clear();

        // The most it takes is taken; one more typed letter is not.
        QApplication::clipboard()->setText(QString(int(kFnrpMaxText), 'y'));
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
        // No answer was queued for this paste, so an empty list means no message box appeared.
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(edit->text().size(), int(kFnrpMaxText));
        dialogs.Then(answer);
        QTest::keyClick(edit, Qt::Key_Z);
        EXPECT_EQ(told.size(), 1u);
        EXPECT_EQ(edit->text(), QString(int(kFnrpMaxText), 'y'));
        told.clear();
    }
    editor->ButtonOK->click();
    const FNRP& stored = *editor->Records.Get(0);
    for (const std::string* text : {&stored.SongTitle, &stored.Genre, &stored.Keyword1, &stored.Keyword2})
        EXPECT_EQ(*text, std::string(kFnrpMaxText, 'y'));
}

TEST(StylePartsFrameTest, ColoursTheRowsOfTheGroups)
{
    TFrameStyleParts frame(nullptr);
    for (QLabel* box : frame.Boxes)
        EXPECT_EQ(box->palette().color(QPalette::Window), GetFormColor());
    frame.SetParts(STYLE_PARTS(STYLE_PARTS::kAllBits));
    const QColor rows[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(128, 255, 255), QColor(255, 196, 255)};
    // Group boundaries: boxes 0 to 5, 6 to 11, 12 to 15 and 16 to 17, eighteen in all, each group
    // in its own colour and row.
    const int firsts[] = {0, 6, 12, 16, 18};
    for (int row = 0; row < 4; ++row) {
        for (int part = firsts[row]; part < firsts[row + 1]; ++part) {
            QLabel* box = frame.Boxes[size_t(part)];
            EXPECT_EQ(box->palette().color(QPalette::Window), rows[row]) << part;
            // Boxes of one group share a row.
            EXPECT_EQ(box->y(), frame.Boxes[size_t(firsts[row])]->y()) << part;
        }
    }
    // The columns: own fill-in under Fill In AA, Ending C under Ending A.
    EXPECT_EQ(frame.Boxes[8]->x(), frame.Boxes[1]->x());
    EXPECT_EQ(frame.Boxes[15]->x(), frame.Boxes[4]->x());
    // The frame ends 4 pixels below the last row, measured from box 16, the first box of the last
    // group.
    EXPECT_EQ(frame.height(), frame.Boxes[16]->y() + frame.Boxes[16]->height() + 4);
}

}  // namespace
