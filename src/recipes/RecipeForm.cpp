/*
 * Builds the fields of one recipe as children of the window, moves values between them and the
 * recipe structs, and keeps the marks, colours and servings hint in step. NaplneniKategoriiRead
 * and NaplneniNarocnostiRead must run before fill, which looks the category up in the list and
 * tests the difficulty against the list's length. After that fill or clearForNew sets the values,
 * setEditable picks the mode and read collects what the save needs. The mode is kept in m_edits,
 * which decides whether the servings hint may show. A change of rating or check box runs on
 * through klikHodnoceni and obnovitIkony.
 */
#include "recipes/RecipeForm.h"

#include "core/Categories.h"
#include "core/Colours.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"
#include "recipes/RatingControl.h"
#include "recipes/ReadWidgets.h"
#include "recipes/RecipeSave.h"
#include "toolkit/CategoryList.h"
#include "toolkit/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// What the user may type into the one-line fields.
constexpr int kDelkaNazvu = 100;
constexpr int kDelkaAutora = 100;
constexpr int kDelkaPoznamky = 255;

// Typing stops at `limit` characters; a longer stored text is shown whole all the same.
void textSLimitem(QLineEdit* edit, const QString& text, int limit)
{
    // The limit goes in before the text, because QLineEdit cuts a text longer than its maxLength.
    // With a limit of 100, a stored name of 130 characters raises it to 130, and the next fill
    // with a short name brings it back to 100.
    edit->setMaxLength(qMax(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// The servings hint beside the recipe's own number.
QString porceText(int n)
{
    // The whole number decides the word form: 1 takes RW002, 2 to 4 take RW003, and the rest, 5 or
    // 22 alike, take RW004.
    const char* key = n == 1 ? "RW002" : (n >= 2 && n <= 4) ? "RW003" : "RW004";
    return TextLokalizace(QStringLiteral("RW001")) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
           + TextLokalizace(QString::fromLatin1(key));
}
}

RecipeForm::RecipeForm(QWidget* window) : QObject(window)
{
    // Room for five digits in the window's font, so the number boxes grow with the font size.
    const int narrow = window->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24;
    const int medium = 190;

    nazev = new QLineEdit(window);
    nazev->setObjectName(QStringLiteral("FTNazev"));
    nazev->setMaxLength(kDelkaNazvu);
    QFont nameFont = nazev->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.15);
    nazev->setFont(nameFont);
    // Validace acts on these codes: rule "1" refuses an empty text, "S" demands a choice from the
    // list and "0" demands nothing, while format "0" wants a whole number. The text key is the
    // same as that of the field's label below, so a message built from it names the field as the
    // user sees it.
    kody(nazev, "91401", "1", "");

    kategorie = new QComboBox(window);
    kategorie->setObjectName(QStringLiteral("FTKategorie"));
    OmezeniSeznamu(kategorie, 20);
    kategorie->setMinimumWidth(280);
    kody(kategorie, "91402", "S", "");

    pocetOsob = new QLineEdit(window);
    pocetOsob->setObjectName(QStringLiteral("FTPocetOsob"));
    pocetOsob->setFixedWidth(narrow);
    pocetOsob->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kody(pocetOsob, "91428", "1", "0");

    prepocitavani = new QCheckBox(window);
    prepocitavani->setObjectName(QStringLiteral("FPrepocitavani"));
    pPrepocitavani = new QLabel(window);
    pPrepocitavani->setObjectName(QStringLiteral("FPPrepocitavani"));
    prepocetPorci = new QLabel(window);
    prepocetPorci->setObjectName(QStringLiteral("FLPrepocetPorci"));
    QPalette quiet = prepocetPorci->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        quiet.setColor(group, QPalette::WindowText,
                       TlumenyText(quiet.color(group, QPalette::Window), quiet.color(group, QPalette::WindowText)));
    prepocetPorci->setPalette(quiet);

    cas = new QLineEdit(window);
    cas->setObjectName(QStringLiteral("FTCasovaNarocnost"));
    cas->setFixedWidth(narrow);
    cas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kody(cas, "91403", "0", "0");

    narocnost = new QComboBox(window);
    narocnost->setObjectName(QStringLiteral("FTNarocnost"));
    narocnost->setFixedWidth(medium);
    kody(narocnost, "91405", "S", "");

    rating = new RatingControl(window);
    // A click goes to klikHodnoceni alone; a rating set by the program comes through
    // vybratHodnoceni, which also sets the control.
    connect(rating, &RatingControl::chosen, this, [this](int n) { klikHodnoceni(n); });

    puvod = new QLineEdit(window);
    puvod->setObjectName(QStringLiteral("FTPuvod"));
    puvod->setFixedWidth(medium);
    puvod->setEnabled(false);
    kody(puvod, "91409", "0", "");

    vyzkouseno = new QCheckBox(window);
    vyzkouseno->setObjectName(QStringLiteral("FVyzkouseno"));
    pVyzkouseno = new QLabel(window);
    pVyzkouseno->setObjectName(QStringLiteral("FPVyzkouseno"));

    datum = new QLineEdit(window);
    datum->setObjectName(QStringLiteral("FTDatum"));
    datum->setFixedWidth(medium);
    kody(datum, "91449", "1", "dd.MM.yyyy");

    autor = new QLineEdit(window);
    autor->setObjectName(QStringLiteral("FTAutor"));
    autor->setMaxLength(kDelkaAutora);
    kody(autor, "91408", "0", "");

    poznamka = new QLineEdit(window);
    poznamka->setObjectName(QStringLiteral("FTPoznamka"));
    poznamka->setMaxLength(kDelkaPoznamky);
    kody(poznamka, "91445", "0", "");

    // Carries the recipe's ID from fill to read without showing it. An empty ID means a new
    // recipe, which UlozeniReceptu inserts instead of updating.
    id = new QLineEdit(window);
    id->setObjectName(QStringLiteral("FID"));
    id->setVisible(false);

    // The grid: labels and fields on the left, the picture on the right (setPicturePanel).
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(7);
    auto addLabel = [&](QLabel* l, int row, int col) { m_grid->addWidget(l, row, col, Qt::AlignLeft | Qt::AlignVCenter); };

    addLabel(popisek(window, "FLNazev", "91401", QStringLiteral("Název:")), 0, 0);
    // The name runs across columns 1 to 5 and so over the picture, which starts one row lower.
    m_grid->addWidget(nazev, 0, 1, 1, 5);

    addLabel(popisek(window, "FLKategorie", "91402", QStringLiteral("Kategorie:")), 1, 0);
    m_grid->addWidget(kategorie, 1, 1, 1, 3, Qt::AlignLeft);

    addLabel(popisek(window, "FLPocetOsob", "91428", QStringLiteral("Počet porcí:")), 2, 0);
    m_grid->addWidget(pocetOsob, 2, 1, Qt::AlignLeft);
    addLabel(popisek(window, "FLPrepocitavani", "91446", QStringLiteral("Přepočítávat:")), 2, 2);
    auto* recalc = new QHBoxLayout;
    recalc->setSpacing(6);
    recalc->addWidget(prepocitavani);
    recalc->addWidget(pPrepocitavani);
    recalc->addWidget(prepocetPorci);
    recalc->addStretch(1);
    m_grid->addLayout(recalc, 2, 3);

    addLabel(popisek(window, "FLCas", "91403", QStringLiteral("Doba přípravy:")), 3, 0);
    auto* time = new QHBoxLayout;
    time->setSpacing(6);
    time->addWidget(cas);
    time->addWidget(popisek(window, "FLMinut", "91404", QStringLiteral("min")));
    time->addStretch(1);
    m_grid->addLayout(time, 3, 1);

    addLabel(popisek(window, "FLNarocnost", "91405", QStringLiteral("Náročnost:")), 4, 0);
    m_grid->addWidget(narocnost, 4, 1, Qt::AlignLeft);
    addLabel(popisek(window, "FLHodnoceni", "91410", QStringLiteral("Hodnocení:")), 4, 2);
    m_grid->addWidget(rating, 4, 3, Qt::AlignLeft | Qt::AlignVCenter);

    addLabel(popisek(window, "FLPuvod", "91409", QStringLiteral("Původ:")), 5, 0);
    m_grid->addWidget(puvod, 5, 1, Qt::AlignLeft);
    addLabel(popisek(window, "FLVyzkouseno", "91435", QStringLiteral("Vyzkoušeno:")), 5, 2);
    auto* tried = new QHBoxLayout;
    tried->setSpacing(6);
    tried->addWidget(vyzkouseno);
    tried->addWidget(pVyzkouseno);
    tried->addStretch(1);
    m_grid->addLayout(tried, 5, 3);

    addLabel(popisek(window, "FLDatum", "91449", QStringLiteral("Přidáno:")), 6, 0);
    m_grid->addWidget(datum, 6, 1, Qt::AlignLeft);

    addLabel(popisek(window, "FLAutor", "91408", QStringLiteral("Autor:")), 7, 0);
    m_grid->addWidget(autor, 7, 1, 1, 3);

    addLabel(popisek(window, "FLPoznamka", "91445", QStringLiteral("Poznámka:")), 8, 0);
    m_grid->addWidget(poznamka, 8, 1, 1, 3);

    // Column 3 takes the spare width, and the empty column 4 keeps a gap of at least 12 pixels
    // before the picture in column 5.
    m_grid->setColumnStretch(3, 1);
    m_grid->setColumnMinimumWidth(4, 12);

    // The signal comes from setChecked as well as from a click, so the marks also follow fill and
    // clearForNew. It is not sent when the state stays the same, so the first marks need a direct
    // call of obnovitIkony.
    connect(prepocitavani, &QCheckBox::toggled, this, [this] { obnovitIkony(); });
    connect(vyzkouseno, &QCheckBox::toggled, this, [this] { obnovitIkony(); });
    for (QWidget* w : {static_cast<QWidget*>(pocetOsob), static_cast<QWidget*>(cas), static_cast<QWidget*>(datum)})
        w->installEventFilter(this);
}

void RecipeForm::setPicturePanel(QWidget* panel)
{
    // The panel spans rows 1 to 8, the last being the note's row; a further row of fields needs a
    // longer span here if the picture is to stand beside it.
    m_grid->addWidget(panel, 1, 5, 8, 1, Qt::AlignRight | Qt::AlignTop);
}

void RecipeForm::NaplneniKategoriiRead()
{
    // Keys: "S10" and the two-digit number for the main categories and the groups; "S11",
    // "S12", "S13", "S14" and the two-digit position for the sub-categories of groups 3, 7, 8, 9.
    auto text = [](const QString& prefix, int n) {
        // The number is padded to two digits: prefix S10 with 3 gives S1003, and S11 with 12 gives
        // S1112.
        const QString key = prefix + DoplneniZleva(QString::number(n), QStringLiteral("0"), 2);
        return TextLokalizace(key);
    };
    const QString main = QStringLiteral("S10");
    QStringList polozky;
    // Numbers that JeSkupina takes for groups are left out here and come back below as headings
    // over their sub-categories.
    for (int n = 1; n <= 18; ++n)
        if (!JeSkupina(n))
            polozky << text(main, n);
    const struct {
        int group;
        const char* prefix;
        int count;
    } groups[] = {{3, "S11", 24}, {7, "S12", 11}, {8, "S13", 3}, {9, "S14", 2}};
    for (const auto& g : groups) {
        // The equals signs mark a heading. Validace refuses a choice that starts with two of them,
        // so a heading cannot be saved as a category; change the two places together.
        polozky << QStringLiteral("===") + text(main, g.group).toUpper() + QStringLiteral("===");
        for (int i = 1; i <= g.count; ++i)
            polozky << text(QString::fromLatin1(g.prefix), i);
    }
    kategorie->clear();
    NaplnitSeznamKategorii(kategorie, polozky);
    // Refilling drops the current choice, so a recipe on show has to be filled in again
    // afterwards.
    kategorie->setCurrentIndex(-1);
}

void RecipeForm::NaplneniNarocnostiRead()
{
    const QString prefix = QStringLiteral("L000");
    narocnost->clear();
    // The position in the list is the difficulty itself: fill sets the index from the stored
    // number and read hands the index back. The items must therefore stay in the order 0 to 3,
    // without gaps.
    for (int i = 0; i <= 3; ++i) {
        const QString key = prefix + QString::number(i);
        narocnost->addItem(QString::number(i) + QStringLiteral(" - ") + TextLokalizace(key));
    }
    narocnost->setCurrentIndex(0);
}

void RecipeForm::fill(const UlozenyRecept& r)
{
    id->setText(r.id);
    textSLimitem(nazev, r.nazev, kDelkaNazvu);
    // A category without a name in the list leaves the list without a choice.
    const QString category = NazevKategorie(r.kategorie).toString();
    kategorie->setCurrentIndex(category.isEmpty() ? -1 : kategorie->findText(category, Qt::MatchExactly));
    // A recipe without an origin counts as the user's own.
    puvod->setText(NazevPuvodu(r.puvod.isNull() ? QVariant(0) : r.puvod).toString());
    textSLimitem(autor, r.autor, kDelkaAutora);
    pocetOsob->setText(VariantText(r.pocetOsob));
    // A time saved as 0 was not given: the box stays empty, as it was typed.
    const QString minuty = VariantText(r.casovaNarocnost);
    // DoplneniVychozichHodnot turns the empty box back into 0 on saving.
    cas->setText(minuty == QLatin1String("0") ? QString() : minuty);
    const int stars = r.hodnoceni.toInt();
    // A stored rating outside 1 to 3 is shown as no rating: 5 becomes 0, not 3.
    vybratHodnoceni(stars >= 1 && stars <= 3 ? stars : 0);
    const int difficulty = r.narocnost.isNull() ? 0 : r.narocnost.toInt();
    // No stored difficulty counts as 0, while a number beyond the list, such as 7, leaves it
    // without a choice.
    narocnost->setCurrentIndex(difficulty >= 0 && difficulty < narocnost->count() ? difficulty : -1);
    // This must come after the rating, since vybratHodnoceni may tick the box by itself; the
    // stored value then has the last word.
    vyzkouseno->setChecked(r.vyzkouseno);
    // The record keeps the opposite of this box; ZaznamUlozeni turns it round again on the way
    // back.
    prepocitavani->setChecked(BoolNaCisloOpacne(r.neprepocitavat) == 1);
    textSLimitem(poznamka, r.poznamka, kDelkaPoznamky);
    datum->setText(VariantText(r.datum).isEmpty() ? QString() : PrevodData(r.datum));
}

void RecipeForm::clearForNew()
{
    vybratHodnoceni(0);
    vyzkouseno->setChecked(false);
    for (QLineEdit* e : {nazev, pocetOsob, cas, puvod, datum, autor, poznamka})
        e->clear();
    // A long stored text may have raised these limits in fill, so a new recipe needs them put
    // back.
    nazev->setMaxLength(kDelkaNazvu);
    autor->setMaxLength(kDelkaAutora);
    poznamka->setMaxLength(kDelkaPoznamky);
    narocnost->setCurrentIndex(narocnost->count() > 0 ? 0 : -1);
    kategorie->setCurrentIndex(-1);
    puvod->setText(TextLokalizace(QStringLiteral("L1000")));
    // Without this the save would update the recipe shown before instead of adding one.
    id->clear();
    prepocitavani->setChecked(true);
    datum->setText(Region::formatDate(QDate::currentDate()));
}

// Hands over the texts as typed; checking is left to Validace and tidying to UpravaHodnot. The
// ingredients, method, picture and favourite members of the struct are not touched, so the caller
// has to fill them.
void RecipeForm::read(FormularReceptu* f) const
{
    f->id = id->text();
    f->nazev = nazev->text();
    // A list without a choice gives an empty category, and the difficulty index is then -1, which
    // UpravaHodnot would raise to 0.
    f->kategorie = kategorie->currentIndex() >= 0 ? kategorie->currentText() : QString();
    f->pocetOsob = pocetOsob->text();
    f->casovaNarocnost = cas->text();
    f->narocnost = narocnost->currentIndex();
    f->puvod = puvod->text();
    f->hodnoceni = rating->rating();
    f->vyzkouseno = vyzkouseno->isChecked();
    f->prepocitavat = prepocitavani->isChecked();
    f->datum = datum->text();
    f->autor = autor->text();
    f->poznamka = poznamka->text();
}

// The fields that setEditable locks and that both colouring methods paint. A new text field left
// out of this list would stay open to typing in view mode. The check boxes, the rating and the
// hidden ID are handled apart.
QList<QWidget*> RecipeForm::fields() const
{
    return {nazev, kategorie, pocetOsob, cas, narocnost, puvod, datum, autor, poznamka};
}

void RecipeForm::setEditable(bool edits)
{
    // Only remembered here: the servings hint follows the new mode when obnovitIkony or
    // aktualizovatPrepocet next runs.
    m_edits = edits;
    prepocitavani->setVisible(edits);
    vyzkouseno->setVisible(edits);
    rating->setEditable(edits);
    const QList<QWidget*> all = fields();
    for (QWidget* w : all)
        w->setEnabled(edits && w != puvod);
    for (QWidget* w : all)
        obarvit(w, edits ? kEditBack : kViewBack, !edits);
}

void RecipeForm::colourFocus(const QWidget* focus, const QColor& active)
{
    // Every field is painted afresh at each move of the focus, so the one that lost it needs no
    // remembering. When no field here has the focus, all of them get the edit colour.
    for (QWidget* w : fields())
        obarvit(w, w == focus ? active : kEditBack, false);
    // Option and check boxes get an invalid colour when they lose the focus, which leaves them
    // without a back of their own.
    for (QWidget* w : {static_cast<QWidget*>(rating->option(0)), static_cast<QWidget*>(rating->option(1)),
                       static_cast<QWidget*>(rating->option(2)), static_cast<QWidget*>(rating->option(3)),
                       static_cast<QWidget*>(vyzkouseno), static_cast<QWidget*>(prepocitavani)})
        obarvit(w, w == focus ? active : QColor(), false);
}

void RecipeForm::obnovitIkony()
{
    pVyzkouseno->setPixmap(anoNe(vyzkouseno->isChecked()));
    pPrepocitavani->setPixmap(anoNe(prepocitavani->isChecked()));
    // The property says in a letter which mark is shown, as a pixmap cannot be asked; both must be
    // set from the same state.
    pVyzkouseno->setProperty("Ikona", vyzkouseno->isChecked() ? "A" : "N");
    pPrepocitavani->setProperty("Ikona", prepocitavani->isChecked() ? "A" : "N");
    aktualizovatPrepocet();
}

void RecipeForm::aktualizovatPrepocet()
{
    const int servings = PocetPorci();
    // The hint needs all four: view mode, the setting on, this recipe's own box ticked and a
    // number of servings above 0. With 3 servings it reads RW001, the number 3 and RW003.
    const bool show = !m_edits && SettingOn(Setting::PouzivatPrepocitaniReceptu) && prepocitavani->isChecked()
                      && servings > 0;
    prepocetPorci->setText(show ? porceText(servings) : QString());
    prepocetPorci->setToolTip(show ? TextLokalizace(QStringLiteral("RW006")) : QString());
    prepocetPorci->setVisible(show);
}

// Runs the click's consequences too, so a rating set by the program shows its stars and may tick
// the tried box.
void RecipeForm::vybratHodnoceni(int n)
{
    rating->setRating(n);
    klikHodnoceni(n);
}

void RecipeForm::klikHodnoceni(int n)
{
    rating->showStars(n);
    // The rating only ever ticks the box. Going back to 0 leaves it ticked, as the recipe may have
    // been tried without being rated.
    if (n >= 1 && Konfigurace(Setting::AutomatVyzkouseno) == QLatin1String("1"))
        vyzkouseno->setChecked(true);
}

bool RecipeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == pocetOsob || watched == cas)) {
        // Number fields take digits only from the keyboard.
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys without a text, such as the arrows, and shortcuts such as Ctrl+V go through. Pasted
        // letters can therefore reach the box, and the format check in Validace catches them at
        // saving.
        if (!key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QChar c = key->text().at(0);
            // Backspace and Enter carry control characters, which are not printable, so they pass;
            // a letter, a space or a minus sign is swallowed.
            if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
                return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == datum) {
        // T puts in today's date. It acts on the release, when the press has already typed the
        // letter, so setText replaces that letter along with the rest.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_T)
            datum->setText(Region::formatDate(QDate::currentDate()));
    }
    return QObject::eventFilter(watched, event);
}
