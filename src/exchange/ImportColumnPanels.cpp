/*
 * Builds two panels around the same kind of preview grid: one gathers the start row and the
 * separator, the other ties columns to fields. Neither opens the file itself: a NahledImportu is
 * handed in through zobrazitNahled, and naplnit copies it into the panel's grid. The first panel
 * answers a user's change with zmena and leaves making the new preview to whoever listens. In the
 * second, m_prirazeni holds the assignment, while header texts and button states are derived from
 * it by obnovitZahlavi, which has to run after a change to it.
 */
#include "exchange/ImportColumnPanels.h"

#include "core/Colours.h"
#include "toolkit/Localisation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Every column 2000 twips wide, every record row 500 twips high.
constexpr int kSirkaSloupce = 133;
// A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel: 2000 / 15 gives 133 and 500
// / 15 gives 33.
constexpr int kVyskaRadku = 33;
constexpr int kNejvicePrvniRadek = 20;

QLabel* popisek(QWidget* parent, const char* name, const char* key, const char* design)
{
    auto* l = new QLabel(QString::fromUtf8(design), parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    return l;
}

QGroupBox* ramec(QWidget* parent, const char* key, const char* design)
{
    auto* g = new QGroupBox(QString::fromUtf8(design), parent);
    NastavTag(g, QString::fromLatin1(key));
    return g;
}

QTableWidget* mrizka(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    // The cells are copies of the preview's values, so an edit made here would reach nothing.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(true);
    g->setTextElideMode(Qt::ElideRight);
    g->verticalHeader()->setDefaultSectionSize(kVyskaRadku);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setDefaultSectionSize(kSirkaSloupce);
    g->horizontalHeader()->setMinimumSectionSize(40);
    g->setMinimumHeight(120);
    return g;
}

// The records of a preview into a grid: record r in row r, field f in column f. The header
// row is the grid's own and is left as it is.
void naplnit(QTableWidget* g, const NahledImportu& n)
{
    const PoleImportu& z = n.zaznamy;
    // A preview without columns still gets one, so the grid keeps a header to show and a column to
    // select.
    const int sloupcu = qMax(1, n.pocetSloupcu);
    // Painting is held back while the cells are replaced and has to be switched on again at the
    // end.
    g->setUpdatesEnabled(false);
    // clearContents drops the cells but keeps the header items; clear would take the field names
    // of step 3 with them.
    g->clearContents();
    g->setColumnCount(sloupcu);
    g->setRowCount(z.pocetZaznamu());
    for (int r = 0; r < z.pocetZaznamu(); ++r)
        for (int f = 0; f < sloupcu; ++f)
            g->setItem(r, f, new QTableWidgetItem(z.hodnota(f, r)));
    // Columns the user dragged wider or narrower go back to the standard width with each new
    // preview.
    for (int c = 0; c < sloupcu; ++c)
        g->setColumnWidth(c, kSirkaSloupce);
    g->setUpdatesEnabled(true);
}

void nastavitCervenou(QLabel* l)
{
    QPalette p = l->palette();
    // Red on a light window; a red that reads on a dark one.
    const QColor ground = p.color(QPalette::Window);
    const QColor red = TmavaPaleta(p) ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0, 0);
    // WindowText is the colour a label draws its text with; the rest of the palette stays as it
    // was.
    p.setColor(QPalette::WindowText, CitelnyText(ground, red));
    l->setPalette(p);
    l->setWordWrap(true);
}
}

// ---- step 2 ----

PanelNahleduImportu::PanelNahleduImportu(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FF2"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    auto* radek = new QHBoxLayout;
    auto* startLabel = popisek(this, nullptr, "IM006", "_Od řádku");
    m_start = new QComboBox(this);
    m_start->setObjectName(QStringLiteral("FSStartRadek"));
    for (int i = 1; i <= kNejvicePrvniRadek; ++i)
        m_start->addItem(QString::number(i));
    startLabel->setBuddy(m_start);
    radek->addWidget(startLabel);
    radek->addWidget(m_start);
    radek->addStretch(1);
    outer->addLayout(radek);

    auto* separators = ramec(this, "IM007", "_Oddělovač");
    auto* volby = new QHBoxLayout(separators);
    volby->setSpacing(14);
    m_oddelovace = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* key;
        const char* design;
    } options[5] = {{"FOOTabulator", "IM008", "_Tabulátor"},
                    {"FOOStrednik", "IM009", "_Středník"},
                    {"FOOCarka", "IM010", "_Čárka"},
                    {"FOOMezera", "IM011", "_Mezera"},
                    {"FOOJine", "IM012", "_Jiný"}};
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(options[i].design), separators);
        o->setObjectName(QString::fromLatin1(options[i].name));
        NastavTag(o, QString::fromLatin1(options[i].key));
        // Ids run from 1, so an id is also the code that is stored: the semicolon at index 1 gets
        // id 2 and is kept as "2". Id 5 is the option with its own text box.
        m_oddelovace->addButton(o, i + 1);
        volby->addWidget(o);
    }
    m_jiny = new QLineEdit(separators);
    m_jiny->setObjectName(QStringLiteral("FTJinyOddelovac"));
    m_jiny->setMaxLength(1);
    m_jiny->setFixedWidth(m_jiny->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2 + 14);
    volby->addWidget(m_jiny);
    volby->addStretch(1);
    outer->addWidget(separators);

    m_chyba1 = popisek(this, "FIChyba1", "IM015", "_Chyba");
    m_chyba2 = popisek(this, "FIChyba2", "IM016", "_Chyba");
    m_sloupce = new QLabel(this);
    m_sloupce->setObjectName(QStringLiteral("FISloupce"));
    // All three start hidden; zobrazitNahled decides what is shown for each preview that was made.
    for (QLabel* l : {m_chyba1, m_chyba2, m_sloupce}) {
        nastavitCervenou(l);
        l->hide();
        outer->addWidget(l);
    }
    QFont tucne = m_chyba1->font();
    tucne.setBold(true);
    m_chyba1->setFont(tucne);

    auto* preview = ramec(this, "IM014", "_Náhled");
    auto* pl = new QVBoxLayout(preview);
    m_grid = mrizka(preview, "FGrid");
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    pl->addWidget(m_grid);
    outer->addWidget(preview, 1);

    // The three signals connected here come from the user's actions, not from setCurrentIndex,
    // setChecked or setText, so obnoveni can fill the panel without emitting zmena. An entry that
    // is not a number puts the list back on its first row and announces nothing.
    connect(m_start, &QComboBox::activated, this, [this] {
        bool cislo = false;
        m_start->currentText().toInt(&cislo);
        if (cislo)
            emit zmena();
        else
            m_start->setCurrentIndex(0);
    });
    // The fifth option with an empty box names no separator yet, so the preview waits until a
    // character is typed.
    connect(m_oddelovace, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != 5 || !m_jiny->text().isEmpty())
            emit zmena();
    });
    // Typing into the box also chooses its option. With the semicolon chosen, typing "|" clicks
    // option 5, and the handler above emits zmena once; emitting here as well would make the
    // preview twice.
    connect(m_jiny, &QLineEdit::textEdited, this, [this] {
        QAbstractButton* jine = m_oddelovace->button(5);
        if (jine->isChecked())
            emit zmena();
        else
            jine->click();
    });
}

void PanelNahleduImportu::obnoveni(const VolbyImportu& v)
{
    // findText gives -1 for a row the list does not offer: a stored "25" is not among 1 to 20, so
    // the first row is chosen.
    const int radek = m_start->findText(v[SlotImportu::PrvniZaznam]);
    m_start->setCurrentIndex(radek >= 0 ? radek : 0);
    bool ok = false;
    // A code that is no number, or has no button, leaves the option chosen before as it is.
    const int kod = v[SlotImportu::KodOddelovace].toInt(&ok);
    if (QAbstractButton* o = ok ? m_oddelovace->button(kod) : nullptr)
        o->setChecked(true);
    // With another code the box keeps its text, which does no harm while option 5 is not chosen.
    if (kod == 5)
        m_jiny->setText(v[SlotImportu::JinyOddelovac]);
}

QString PanelNahleduImportu::prvniZaznam() const
{
    return m_start->currentText();
}

QString PanelNahleduImportu::kodOddelovace() const
{
    // checkedId is -1 when no option is chosen, which becomes an empty string.
    const int id = m_oddelovace->checkedId();
    return id > 0 ? QString::number(id) : QString();
}

QString PanelNahleduImportu::jinyOddelovac() const
{
    return m_jiny->text();
}

QString PanelNahleduImportu::oddelovac() const
{
    return OddelovacZKodu(kodOddelovace(), m_jiny->text());
}

void PanelNahleduImportu::zobrazitNahled(const NahledImportu& n, const QString& cesta)
{
    if (!n.proveden)
        return;
    m_chyba1->setVisible(n.chyba);
    m_chyba2->setVisible(n.chyba);
    // One label serves two messages: trouble with the file itself comes first, and surplus columns
    // are mentioned only when there is none.
    QString zprava = ZpravaOSouboru(n.soubor, cesta);
    if (zprava.isEmpty())
        zprava = ZpravaSloupcuNavic(n.sloupcuNavic);
    m_sloupce->setText(zprava);
    m_sloupce->setVisible(!zprava.isEmpty());
    naplnit(m_grid, n);
}

// ---- step 3 ----

PanelPrirazeniImportu::PanelPrirazeniImportu(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FF3"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    auto* fields = ramec(this, "IM103", "_Pole");
    auto* grid = new QGridLayout(fields);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const QVector<PrirazeniPoli::Pole>& pole = PrirazeniPoli::tlacitka();
    for (int i = 0; i < pole.size(); ++i) {
        const QString nazev = QLatin1String(pole.at(i).nazev);
        auto* b = new QPushButton(nazev, fields);
        b->setObjectName(QStringLiteral("FBP") + nazev);
        NastavTag(b, QLatin1String(pole.at(i).klic));
        // In a dialog a push button is auto-default unless told otherwise, and Enter could then
        // assign a field by accident.
        b->setAutoDefault(false);
        b->setMinimumWidth(150);
        // The buttons run down columns of four: index 5 lands in row 1 of column 1.
        grid->addWidget(b, i % 4, i / 4);
        m_tlacitka.insert(nazev, b);
        connect(b, &QPushButton::clicked, this, [this, nazev] { PrirazeniPolozky(nazev); });
    }
    outer->addWidget(fields);

    auto* preview = ramec(this, "IM014", "_Náhled");
    auto* pl = new QVBoxLayout(preview);
    m_grid = mrizka(preview, "FGrid1");
    m_grid->setSelectionBehavior(QAbstractItemView::SelectColumns);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setHighlightSections(true);
    pl->addWidget(m_grid);
    outer->addWidget(preview, 1);
    // The grid has no columns before the first preview, so this first call sets only the states of
    // the buttons.
    m_prirazeni.setPocetSloupcu(1);
    obnovitZahlavi();
}

void PanelPrirazeniImportu::zobrazitNahled(const NahledImportu& n)
{
    if (!n.proveden)
        return;
    naplnit(m_grid, n);
    // The count is read back from the grid, after naplnit has raised it to at least one, so the
    // assignment and the grid agree. The header comes last because added columns have no text yet.
    m_prirazeni.setPocetSloupcu(m_grid->columnCount());
    obnovitZahlavi();
}

void PanelPrirazeniImportu::zobrazeni(const QString& poradiPoli)
{
    m_prirazeni.obnoveni(poradiPoli);
    obnovitZahlavi();
    // The current cell and the selection are both moved to column 0, since vybranySloupec looks at
    // the selection first and at the current cell after it.
    if (m_grid->rowCount() > 0 && m_grid->columnCount() > 0) {
        m_grid->setCurrentCell(0, 0);
        m_grid->selectColumn(0);
    }
}

int PanelPrirazeniImportu::vybranySloupec() const
{
    if (m_grid->columnCount() == 0)
        return -1;
    // selectedColumns lists only columns selected in full; without one, the current column is
    // used, which is -1 when there is no current cell.
    const QModelIndexList sloupce = m_grid->selectionModel()->selectedColumns();
    if (!sloupce.isEmpty())
        return sloupce.last().column();
    return m_grid->currentColumn();
}

void PanelPrirazeniImportu::PrirazeniPolozky(const QString& nazev)
{
    // The header and buttons are redone only when the assignment reports success.
    if (m_prirazeni.prirazeni(vybranySloupec(), nazev))
        obnovitZahlavi();
}

void PanelPrirazeniImportu::obnovitZahlavi()
{
    QStringList zahlavi;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        zahlavi << PrirazeniPoli::popisek(m_prirazeni.pole(c));
    m_grid->setHorizontalHeaderLabels(zahlavi);
    // The buttons are keyed by field name, the same name m_prirazeni is asked about.
    for (auto it = m_tlacitka.constBegin(); it != m_tlacitka.constEnd(); ++it)
        it.value()->setEnabled(m_prirazeni.povoleno(it.key()));
}
