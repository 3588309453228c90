#include "events/UFText.h"

#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TFormTexts* FormTexts = nullptr;

namespace {

const QStringList kTextKinds = {"Text", "Copyright info", "Track name", "Track instrument",
                                "Lyric", "Marker", "Cue point"};
const QStringList kMarkerNames = {"SInt",       "SFF1",       "SFF2",       "Main A",     "Fill In AA", "Fill In AB",
                                  "Intro A",    "Ending A",   "Break AA",   "Main B",     "Fill In BA", "Fill In BB",
                                  "Intro B",    "Ending B",   "Break BB",   "Main C",     "Fill In CC", "Intro C",
                                  "Ending C",   "Main D",     "Fill In DD"};
constexpr int kMaxGenres = 256;

}  // namespace

QStringList ReadGenreNames()
{
    QStringList names;
    const std::string path = FindFileInFolder(GetExeFolder(), TFormTexts::kGenreFileName);
    if (path.empty())
        return names;
    const TFastIniFile genres(path);
    for (int key = 0; key < kMaxGenres; ++key) {
        const std::string name = genres.ReadString("Genre", std::to_string(key), "");
        if (name.empty())
            break;
        names << QString::fromStdString(name);
    }
    return names;
}

TFormTexts::TFormTexts(QWidget* owner) : TSmallDialog(owner, "FormTexts")
{
    setWindowTitle(LangQ(342, "Text Event"));
    Edit1 = new QLineEdit(Client);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(32767);
    Kind = new TRadioGroup(LangQ(344, "Text kind"), kTextKinds, Client);
    Kind->setObjectName("Kind");
    RgSFF = new TRadioGroup(LangQ(345, "SFF marker"), kMarkerNames, Client, 3);
    RgSFF->setObjectName("RgSFF");
    Label1 = new QLabel(LangQ(343, "Genre"), Client);
    Label1->setObjectName("Label1");
    ListBox1 = new QListWidget(Client);
    ListBox1->setObjectName("ListBox1");
    Label1->setBuddy(ListBox1);
    const int itemHeight = ListBox1->fontMetrics().horizontalAdvance("Yy") + 8;
    for (const QString& genre : ReadGenreNames())
        (new QListWidgetItem(genre, ListBox1))->setSizeHint(QSize(0, itemHeight));

    auto* genreColumn = new QVBoxLayout;
    genreColumn->addWidget(Label1);
    genreColumn->addWidget(ListBox1, 1);
    auto* layout = new QGridLayout(Client);
    layout->addWidget(Edit1, 0, 0, 1, 3);
    layout->addWidget(Kind, 1, 0);
    layout->addWidget(RgSFF, 1, 1);
    layout->addLayout(genreColumn, 1, 2);
    layout->setColumnStretch(2, 1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { UpdateMarkerChoice(); });
    connect(Kind, &TRadioGroup::Clicked, this, [this] { UpdateMarkerChoice(); });
    connect(RgSFF, &TRadioGroup::Clicked, this, [this](int index) { RgSFFClick(index); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    ApplyWindowScale(*this);
}

void TFormTexts::FormShow()
{
    UpdateMarkerChoice();
}

void TFormTexts::UpdateMarkerChoice()
{
    if (Kind->ItemIndex() != kMarkerKind) {
        RgSFF->SetItemIndex(-1);
        RgSFF->setEnabled(false);
        return;
    }
    RgSFF->setEnabled(true);
    RgSFF->SetItemIndex(int(kMarkerNames.indexOf(Edit1->text())));
}

void TFormTexts::RgSFFClick(int index)
{
    Edit1->setText(RgSFF->Item(index));
}

void TFormTexts::ListBox1Click()
{
    QListWidgetItem* genre = ListBox1->currentItem();
    if (!genre || !genre->isSelected())
        return;
    Kind->SetItemIndex(0);
    Edit1->setText("Genre:" + genre->text());
    UpdateMarkerChoice();
}
