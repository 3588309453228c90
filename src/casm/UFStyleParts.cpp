#include "casm/UFStyleParts.h"

#include "model/CasmStruct.h"
#include "ui/ButtonPanel.h"
#include "ui/CasmHost.h"
#include "ui/DisplayText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFormStyleParts* FormStyleParts = nullptr;

TFormStyleParts::TFormStyleParts(QWidget* owner) : TCasmDialog(owner, "FormStyleParts")
{
    setWindowTitle(Lang(476, "CASM segment Style Parts"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    for (const char* name : StylePartNames) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    PopupMenu1 = new QMenu(this);
    pmCheckAll = PopupMenu1->addAction(Lang(251, "&Check All"), this, [this] { pmCheckAllClick(); });
    pmUncheckAll = PopupMenu1->addAction(Lang(252, "U&ncheck All"), this, [this] { pmUncheckAllClick(); });
    pmCheckUnused = PopupMenu1->addAction(Lang(478, "Check Unused"), this, [this] { pmCheckUnusedClick(); });
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(CheckListBox1->viewport()->mapToGlobal(pos)); });

    LabelUnused = new QLabel(Lang(477, "Unused Style Parts"), this);
    ListBoxUnused = new QListWidget(this);
    ListBoxUnused->setObjectName("ListBoxUnused");
    // The parts the style's markers name that no group serves.
    Unused = STYLE_PARTS(CasmHost().StyleMarkerParts().Bits & ~CasmList.GetAllParts().Bits);
    std::vector<std::string> names;
    Unused.ToStrings(names);
    for (const std::string& name : names)
        ListBoxUnused->addItem(QString::fromStdString(name));

    auto* right = new QVBoxLayout;
    right->addWidget(LabelUnused);
    right->addWidget(ListBoxUnused, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(CheckListBox1, 1);
    lists->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(NewOkCancelPanel(ButtonOK, ButtonCancel));
    resize(337, 436);
    ScaleWhenAsked();
}

void TFormStyleParts::SetParts(const STYLE_PARTS& parts)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(parts.Has(i) ? Qt::Checked : Qt::Unchecked);
}

STYLE_PARTS TFormStyleParts::GetParts() const
{
    STYLE_PARTS parts;
    for (int i = 0; i < kStylePartCount && i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            parts.Set(i, true);
    return parts;
}

void TFormStyleParts::SetOtherNames(const std::vector<std::string>& names)
{
    while (CheckListBox1->count() > kStylePartCount)
        delete CheckListBox1->takeItem(kStylePartCount);
    for (const std::string& name : names) {
        // The name's bytes ride along: the text shown need not give them back.
        auto* item = new QListWidgetItem(DisplayText(name), CheckListBox1);
        item->setData(Qt::UserRole, QByteArray(name.data(), qsizetype(name.size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
}

std::vector<std::string> TFormStyleParts::GetOtherNames() const
{
    std::vector<std::string> names;
    for (int i = kStylePartCount; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        if (item->checkState() == Qt::Checked)
            names.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
    }
    return names;
}

void TFormStyleParts::pmCheckUnusedClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (Unused.Has(i))
            CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TFormStyleParts::TickAll(bool ticked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TFormStyleParts::FormShow()
{
    SizeListRows(*CheckListBox1, 0);
}
