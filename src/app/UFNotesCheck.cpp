#include "app/UFNotesCheck.h"

#include "app/UFYesNo.h"
#include "model/NoteFunc.h"
#include "services/Lang.h"
#include "ui/FormPersist.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QKeyEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormNotesCheck* FormNotesCheck = nullptr;

TFormNotesCheck::TFormNotesCheck(QWidget* owner, std::function<void(int)> goTo, std::function<bool(int)> remove)
    : QWidget(owner, Qt::Window), goTo_(std::move(goTo)), remove_(std::move(remove))
{
    setObjectName("FormNotesCheck");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LangQ(426, "Notes check"));
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setHeaderLabels({QString(), "N", LangQ(289, "Note"), LangQ(431, "Error text")});
    ListView1->setColumnWidth(0, 24);
    ListView1->setColumnWidth(1, 60);
    ButtonDelete = new QPushButton(LangQ(425, "Delete events"), this);
    ButtonClose = new QPushButton(LangQ(399, "Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonDelete);
    buttons->addWidget(ButtonClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ListView1, 1);
    column->addLayout(buttons);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormNotesCheck::ButtonDeleteClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int index = ListView1->indexOfTopLevelItem(item);
        if (index >= 0 && goTo_)
            goTo_(findings_[size_t(index)].Row);
    });
    ApplyWindowScale(*this);
    FormNotesCheck = this;
}

TFormNotesCheck::~TFormNotesCheck()
{
    if (FormNotesCheck == this)
        FormNotesCheck = nullptr;
}

void TFormNotesCheck::SetFindings(const std::vector<NOTE_FINDING>& findings)
{
    findings_ = findings;
    ListView1->clear();
    for (const NOTE_FINDING& finding : findings) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(1, QString::number(finding.Row + 1));
        item->setText(2, QString::fromStdString(NoteName(finding.Note)));
        item->setText(3, QString::fromStdString(finding.Text));
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

void TFormNotesCheck::ButtonDeleteClick()
{
    if (!YesNoDialog(this, LangText(432, "Do you want to delete events ?..."), LangText(91, "Attention...")))
        return;
    // From the last up, so the rows of the earlier findings stay valid.
    while (!findings_.empty()) {
        if (!remove_ || !remove_(findings_.back().Row))
            return;
        findings_.pop_back();
        delete ListView1->takeTopLevelItem(ListView1->topLevelItemCount() - 1);
    }
    close();
}

void TFormNotesCheck::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QWidget::showEvent(event);
}

void TFormNotesCheck::closeEvent(QCloseEvent* event)
{
    SaveFormPos(*this);
    if (FormNotesCheck == this)
        FormNotesCheck = nullptr;
    QWidget::closeEvent(event);
}

void TFormNotesCheck::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
