#include "events/UFSelPatch.h"

#include "events/FamilyPictures.h"
#include "events/PickerControls.h"
#include "services/Lang.h"
#include "services/MidiControls.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormSelPatch* FormSelPatch = nullptr;

const char* const PatchFamilyNames[TFormSelPatch::kFamilies] = {
    "PIANO", "CHROMATIC PERCUSSION", "ORGAN", "GUITAR", "BASS", "STRINGS", "ENSEMBLE", "BRASS",
    "REED", "PIPE", "SYNTH LEAD", "SYNTH PAD", "SYNTH EFFECTS", "ETHNIC", "PERCUSSIVE", "SOUND EFFECTS"};

namespace {

// The tree shows shorter names for these programs than the General MIDI list.
struct ShortName {
    int Program;
    const char* Name;
};
constexpr ShortName kShortNames[] = {
    {0, "Acoustic Grand"},   {1, "Bright Acoustic"},  {2, "Electric Grand"},
    {3, "Honky-Tonk"},       {4, "Electric Piano 1"}, {5, "Electric Piano 2"},
    {7, "Clav"},             {62, "SynthBrass 1"},    {63, "SynthBrass 2"}};

}  // namespace

const char* SelPatchProgramName(int program)
{
    for (const ShortName& entry : kShortNames)
        if (entry.Program == program)
            return entry.Name;
    return GmPatchNames[program & 0x7F];
}

TFormSelPatch::TFormSelPatch(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormSelPatch");
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumSize(260, 360);
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName("ButtonCancel");
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelPatch::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(CentredButtonRow(*ButtonOK, *ButtonCancel));
    FillTree();

    // With "FontScale" on only the tree is scaled, as the program always did.
    if (!WindowSettings().FontScale())
        ScaleByScreen(*this);
    else
        ScaleByScreen(*TreeView1);
    setWindowTitle(QString::fromStdString(LangText(312, "Patch selection")));
    ButtonOK->setText(QString::fromStdString(LangText(80, "OK")));
    ButtonCancel->setText(QString::fromStdString(LangText(81, "Cancel")));
}

void TFormSelPatch::FillTree()
{
    for (int family = 0; family < kFamilies; ++family) {
        const QIcon picture = FamilyPicture(family);
        auto* familyNode = new QTreeWidgetItem(TreeView1, {QString::fromLatin1(PatchFamilyNames[family])});
        familyNode->setIcon(0, picture);
        for (int i = 0; i < kFamilySize; ++i) {
            auto* programNode = new QTreeWidgetItem(familyNode, {QString::fromLatin1(SelPatchProgramName(family * 8 + i))});
            programNode->setIcon(0, picture);
        }
    }
    TreeView1->expandAll();
}

QTreeWidgetItem* TFormSelPatch::Node(int index) const
{
    if (index < 0 || index >= kFamilies * (kFamilySize + 1))
        return nullptr;
    QTreeWidgetItem* family = TreeView1->topLevelItem(index / 9);
    return index % 9 == 0 ? family : family->child(index % 9 - 1);
}

int TFormSelPatch::NodeIndex(QTreeWidgetItem* node) const
{
    if (!node)
        return -1;
    if (QTreeWidgetItem* family = node->parent())
        return TreeView1->indexOfTopLevelItem(family) * 9 + family->indexOfChild(node) + 1;
    return TreeView1->indexOfTopLevelItem(node) * 9;
}

void TFormSelPatch::FormShow()
{
    LoadFormPos(*this);
    if (QTreeWidgetItem* node = Node(NodeOfProgram(Program))) {
        TreeView1->setCurrentItem(node);
        TreeView1->scrollToItem(node);
    }
}

void TFormSelPatch::ButtonOKClick()
{
    int index = NodeIndex(TreeView1->currentItem());
    if (index > 0 && index % 9 != 0)
        Program = (index % 9 - 1) + (index / 9) * 8;
    done(mrOk);
}

void TFormSelPatch::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormSelPatch::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}
