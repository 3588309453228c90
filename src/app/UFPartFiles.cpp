#include "app/UFPartFiles.h"

#include "app/UMain.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <filesystem>

namespace {

struct BrowseText {
    const char* Title;
    const char* Filter;
    const char* Extension;  // default extension, without the dot
};

// Index: [export / import][part]. The texts are not translated.
const std::array<std::array<BrowseText, 3>, 2> kBrowse = {{
    {{{"MIDI filename to export style midi part to ...", "Standart MIDI File 0 (*.mid )", "mid"},
      {"CASM filename to export style CASM part to ...", "Yamaha CASM section (*.csm)", "csm"},
      {"CASM filename to export style CASM part to ...", "Additional data (*.add)", "add"}}},
    {{{"MIDI filename to import in style ...", "Standart MIDI File 0 (*.mid )", "mid"},
      {"CASM filename to import to style ...", "Yamaha CASM section (*.csm)", "csm"},
      {"CASM filename to import to style ...", "Additional data (*.add)", "add"}}},
}};

}  // namespace

TFormPartFiles::TFormPartFiles(QWidget* owner, Kind kind) : QDialog(owner), kind_(kind)
{
    const bool exporting = kind == Kind::Export;
    setObjectName(exporting ? "FormExport" : "FormImport");
    setWindowTitle(exporting ? LangQ(264, "Export to ...") : LangQ(265, "Import from ..."));

    auto group = [this](const char* name, int number, const char* english, QLineEdit*& edit, Part part) {
        auto* box = new QGroupBox(LangQ(number, english), this);
        box->setObjectName(name);
        edit = new QLineEdit(box);
        edit->setMinimumWidth(380);
        auto* browse = new QPushButton(". . .", box);
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, part] { Browse(part); });
        auto* row = new QHBoxLayout(box);
        row->addWidget(edit, 1);
        row->addWidget(browse);
        return box;
    };
    GroupMidi = group("GroupMidi", 262, "MIDI filename (*.mid)", EditMidi, MidiPart);
    GroupCasm = group("GroupCasm", 263, "CASM section filename (*.csm)", EditCasm, CasmPart);
    GroupAdd = group("GroupAdd", 382, "Additional data filename (*.add)", EditAdd, AddPart);
    EditMidi->setObjectName("EditMidi");
    EditCasm->setObjectName("EditCasm");
    EditAdd->setObjectName("EditAdd");

    ActionButton = new QPushButton(exporting ? LangQ(261, "&Export") : LangQ(266, "&Import"), this);
    ActionButton->setObjectName("ButtonAction");
    ActionButton->setDefault(true);
    CancelButton = new QPushButton(LangQ(81, "&Cancel"), this);
    CancelButton->setObjectName("ButtonCancel");
    CancelButton->setAutoDefault(false);
    connect(ActionButton, &QPushButton::clicked, this, &TFormPartFiles::ActionClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ActionButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupMidi);
    layout->addWidget(GroupCasm);
    layout->addWidget(GroupAdd);
    layout->addLayout(buttons);
    ApplyWindowScale(*this);
}

bool TFormPartFiles::Browse(Part part)
{
    const bool exporting = kind_ == Kind::Export;
    const BrowseText& text = kBrowse[exporting ? 0 : 1][part];
    QLineEdit* edit = part == MidiPart ? EditMidi : part == CasmPart ? EditCasm : EditAdd;

    TFileDialogRequest request;
    request.Title = text.Title;
    request.Folder = Folder ? QString::fromStdString(*Folder) : QString();
    request.Filters = {text.Filter};
    request.FilterIndex = 1;
    request.MustExist = !exporting;
    request.AskOverwrite = exporting;
    bool chosen = exporting ? Dialogs().SaveFile(this, request) : Dialogs().OpenFile(this, request);
    if (!chosen)
        return false;
    std::string name = request.FileName.toStdString();
    // A name typed without extension gets the part's own.
    if (exporting && std::filesystem::path(name).extension().empty())
        name += std::string(".") + text.Extension;
    if (Folder) {
        std::string folder = std::filesystem::path(name).parent_path().string();
        *Folder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    }
    edit->setText(QString::fromStdString(name));
    return true;
}

void TFormPartFiles::ActionClick()
{
    if (EditMidi->text().isEmpty())
        Browse(MidiPart);
    else if (EditCasm->text().isEmpty())
        Browse(CasmPart);
    done(mrOk);
}

void TFormPartFiles::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QDialog::showEvent(event);
}

void TFormPartFiles::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}
