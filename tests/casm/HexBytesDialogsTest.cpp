// The two dialogs of a channel table's extra bytes: the cells read as hex,
// the length changed through the pop-up menu, and what the rows write back.
#include "CasmTestSupport.h"

#include "casm/UFCtb2Unknown.h"
#include "casm/UFSpecialFeatures.h"
#include "casm/UFrCtb2.h"
#include "model/CasmStruct.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the error messages the dialogs show.
class THexCellErrors : public TWindowSettings {
public:
    THexCellErrors() { SetWindowSettings(this); }
    ~THexCellErrors() override { SetWindowSettings(nullptr); }
    void ShowErrorMessage(QWidget*, const std::string& text, const std::string&) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

class HexBytesDialogTest : public CasmWindowTest {
protected:
    // Shows the dialog as its caller does; drive runs while it is open.
    static int Show(THexBytesDialog& form, const std::function<void(THexBytesDialog&)>& drive,
                    TScriptedDialogs& dialogs)
    {
        dialogs.Then([&](QDialog& d) {
            d.show();
            drive(form);
            return d.result();
        });
        return Dialogs().ExecModal(form);
    }
    void AnswerLength(const char* text)
    {
        dialogs.Then([text](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(text);
            return 1;
        });
    }
    static QStringList Column(const QTableWidget& grid, int column)
    {
        QStringList texts;
        for (int row = 1; row < grid.rowCount(); ++row)
            texts << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        return texts;
    }
    Bytes HeldBytes(THexBytesDialog& form) { return Bytes(form.HeldBytes(), form.HeldBytes() + form.ByteCount()); }

    TFileScriptedDialogs dialogs;
};

}  // namespace

TEST_F(HexBytesDialogTest, CellsAreReadAsTwoHexDigits)
{
    struct Case {
        const char* cell;
        uint8_t stored;
    };
    const Case cases[] = {{"7F", 0x7F}, {" 0a ", 0x0A}, {"zz", 0x00}, {"", 0x11}, {"a5", 0xA5}};
    TFormSpecialFeatures form(nullptr);
    const uint8_t bytes[] = {0x11, 0x11, 0x11, 0x11, 0x11};
    form.SetData(5, bytes);
    THexCellErrors recorder;
    const int result = Show(form, [&](THexBytesDialog& f) {
        ASSERT_EQ(f.StringGrid1->rowCount(), 6);
        for (int i = 0; i < 5; ++i)
            f.StringGrid1->item(i + 1, 1)->setText(cases[i].cell);
        // A cell that is not two hex digits would store another byte than
        // typed: OK names it and the dialog stays open with every byte as
        // it was.
        for (const char* refused : {"zz", "7", "7F3"}) {
            f.StringGrid1->item(3, 1)->setText(refused);
            f.ButtonOKClick();
            EXPECT_TRUE(f.isVisible()) << refused;
            EXPECT_EQ(Bytes(form.Data, form.Data + 5), Bytes(bytes, bytes + 5)) << refused;
        }
        f.StringGrid1->item(3, 1)->setText("00");
        f.ButtonOKClick();
    }, dialogs);
    EXPECT_EQ(recorder.errors, (std::vector<std::string>{"Byte 3 is not a hex byte: \"zz\".", "Byte 3 is not a hex byte: \"7\".",
                                                "Byte 3 is not a hex byte: \"7F3\"."}));
    EXPECT_EQ(result, mrOk);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form.Data[i], cases[i].stored) << cases[i].cell;
}

TEST_F(HexBytesDialogTest, LabelsAndLengthOfBothDialogs)
{
    TFormSpecialFeatures features(nullptr);
    const uint8_t one = 0x42;
    features.SetData(1, &one);
    Show(features, [&](THexBytesDialog& f) {
        EXPECT_EQ(f.LabelLen->text(), "Length: 1");
        AnswerLength("3");
        f.pmLen->trigger();
        EXPECT_EQ(Column(*f.StringGrid1, 0), (QStringList{"Special features", "2", "3"}));
        EXPECT_EQ(Column(*f.StringGrid1, 1), (QStringList{"42", "00", "00"}));
        for (const char* refused : {"10", "0", ""}) {
            AnswerLength(refused);
            f.pmLen->trigger();
            EXPECT_EQ(f.ByteCount(), 3) << refused;
        }
        f.done(mrCancel);
    }, dialogs);

    TFormCtb2Unknown unknown(nullptr);
    const Bytes all(32, 0xEE);
    unknown.SetData(32, all.data());
    Show(unknown, [&](THexBytesDialog& f) {
        const QStringList labels = Column(*f.StringGrid1, 0);
        EXPECT_EQ(labels.front(), "40");
        EXPECT_EQ(labels.back(), "71");
        AnswerLength("33");
        f.pmLen->trigger();
        EXPECT_EQ(f.ByteCount(), 32);
        f.done(mrCancel);
    }, dialogs);
}

// A length that is no number would read as its leading digits ("1G" as 1,
// "x" as 0): "Change length" names the text, and the bytes and the grid stay
// as they were, in both twins.
TEST_F(HexBytesDialogTest, ALengthThatIsNoNumberIsNamedAndChangesNothing)
{
    THexCellErrors recorder;
    const char* const refused[] = {"1G", "2x", "x", "3 1", "0x3", "+"};
    std::vector<std::string> expected;
    for (const char* text : refused)
        expected.push_back(std::string("Length: \"") + text + "\" is not a number.");

    TFormSpecialFeatures features(nullptr);
    const uint8_t three[] = {0x42, 0x43, 0x44};
    features.SetData(3, three);
    TFormCtb2Unknown unknown(nullptr);
    const uint8_t five[] = {1, 2, 3, 4, 5};
    unknown.SetData(5, five);
    for (THexBytesDialog* form : std::initializer_list<THexBytesDialog*>{&features, &unknown}) {
        recorder.errors.clear();
        const Bytes before = HeldBytes(*form);
        Show(*form, [&](THexBytesDialog& f) {
            const QStringList shown = Column(*f.StringGrid1, 1);
            for (const char* text : refused) {
                AnswerLength(text);
                f.pmLen->trigger();
                EXPECT_EQ(HeldBytes(f), before) << text;
                EXPECT_EQ(Column(*f.StringGrid1, 1), shown) << text;
            }
            AnswerLength(" 2 ");
            f.pmLen->trigger();
            EXPECT_EQ(f.ByteCount(), 2);
            f.done(mrCancel);
        }, dialogs);
        EXPECT_EQ(recorder.errors, expected);
    }
}

TEST_F(HexBytesDialogTest, Ctb2BytesShortenedAndLengthenedKeepWhatStayed)
{
    TFormCtb2Unknown form(nullptr);
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    form.SetData(5, bytes);
    Show(form, [&](THexBytesDialog& f) {
        f.StringGrid1->item(1, 1)->setText("99");  // typed, then not taken over
        AnswerLength("2");
        f.pmLen->trigger();
        AnswerLength("5");
        f.pmLen->trigger();
        EXPECT_EQ(Column(*f.StringGrid1, 1), (QStringList{"01", "02", "00", "00", "00"}));
        f.ButtonOKClick();
    }, dialogs);
    EXPECT_EQ(form.Data, (Bytes{1, 2, 0, 0, 0}));
}

TEST_F(HexBytesDialogTest, ARecordWithoutExtraBytesOpensEmpty)
{
    Bytes record(40, 0);
    Ctb2_LIST list;
    QWidget panel;
    TFrameCtb2_List rows;
    rows.CreateHeader(&panel, &panel);
    TFrameCtb2* row = rows.Add(&panel, list.Add(record.data(), 40));
    EXPECT_FALSE(row->ShapeUnknown->isHidden()) << "not 7 extra bytes";

    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormCtb2Unknown&>(d);
        EXPECT_EQ(form.StringGrid1->rowCount(), 8) << "the designed empty rows";
        EXPECT_TRUE(form.LabelLen->text().isEmpty());
        form.ButtonOKClick();
        return d.result();
    });
    row->EditUnknownBytes();
    EXPECT_EQ(row->Record->Length(), 40);
    EXPECT_FALSE(row->Record->IsModified());

    dialogs.Then([this](QDialog& d) {
        auto& form = static_cast<TFormCtb2Unknown&>(d);
        AnswerLength("4");
        form.pmLen->trigger();
        EXPECT_EQ(Column(*form.StringGrid1, 1), (QStringList{"00", "00", "00", "00"}));
        form.ButtonOKClick();
        return d.result();
    });
    row->EditUnknownBytes();
    EXPECT_EQ(row->Record->Length(), 44);
    EXPECT_EQ(row->EditUnknown->text(), "00000000");
    EXPECT_FALSE(row->ImageChanged->isHidden());
}

TEST_F(HexBytesDialogTest, ColumnWidthsAreKeptInTheirSections)
{
    {
        TFormCtb2Unknown form(nullptr);
        form.StringGrid1->setColumnWidth(0, 77);
        Show(form, [](THexBytesDialog& f) { f.done(mrCancel); }, dialogs);
    }
    EXPECT_TRUE(SettingsIni->SectionExists("Ctb2UnknownSG"));
    EXPECT_FALSE(SettingsIni->SectionExists("SFStringGrid"));
    TFormCtb2Unknown again(nullptr);
    EXPECT_EQ(again.StringGrid1->columnWidth(0), 77);
}
