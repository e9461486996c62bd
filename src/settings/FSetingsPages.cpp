// The pages of the settings dialog other than the colours and the category conversion.
#include "settings/FSetings.h"

#include "settings/FSetingsParts.h"

#include "toolkit/DorvuBrowseFolder.h"
#include "toolkit/QuorixButton.h"
#include "core/Language.h"
#include "core/WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
// Builds eight of the dialog's pages, each by a method that creates the controls, keeps them in
// members, lays them out and connects their signals. The pages are returned without a parent and,
// apart from a starting port number, without values; filling and reading the controls is left to
// other methods of the dialog, which need the pages built first. The builders don't depend on one
// another's order. Rules between controls hang on click signals, so they run for the user's clicks
// and not when code sets a check box. Two fields also hand their events to the dialog's
// eventFilter.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(8);
    return l;
}

// The parent owns the new control. The minimum width keeps a usual folder path readable when the
// grid is squeezed.
DorvuBrowseFolder* browseFolder(const QString& name, const QString& tag, QWidget* parent)
{
    auto* b = new DorvuBrowseFolder(parent);
    b->setObjectName(name);
    NastavTag(b, tag);
    b->setMinimumWidth(320);
    return b;
}
}

// The list is left empty here, and it takes all the height of the page because it is the one
// stretching item.
QWidget* FSetings::buildLanguagePage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_lokal = new QListWidget(page);
    m_lokal->setObjectName(QStringLiteral("Flokal"));
    l->addWidget(m_lokal, 1);
    return page;
}

QWidget* FSetings::buildWebPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(popisek(QStringLiteral("SE013"), page, QStringLiteral("Label13"), false), 0, 0);
    grid->addWidget(popisek(QStringLiteral("SE014"), page, QStringLiteral("Label14"), false), 0, 1);
    // Counting from 1 serves the object names and the grid rows, where row 0 holds the headings;
    // the arrays take n - 1. The last pair is thus FTWN17 and FTWO17, in grid row 17 and at array
    // index 16.
    for (int n = 1; n <= 17; ++n) {
        QLineEdit* name = policko(QStringLiteral("FTWN%1").arg(n), 0, page);
        QLineEdit* link = policko(QStringLiteral("FTWO%1").arg(n), 0, page);
        name->setFixedWidth(170);
        link->setMinimumWidth(300);
        // The visible headings stand above the columns only, so a screen reader needs a name for
        // each field: the third name field gets the text of SE013, a space and 3. The text is
        // looked up once, while the page is built.
        name->setAccessibleName(TextLokalizace(QStringLiteral("SE013")) + QLatin1Char(' ') + QString::number(n));
        link->setAccessibleName(TextLokalizace(QStringLiteral("SE014")) + QLatin1Char(' ') + QString::number(n));
        m_webNazvy[static_cast<size_t>(n - 1)] = name;
        m_webOdkazy[static_cast<size_t>(n - 1)] = link;
        grid->addWidget(name, n, 0);
        grid->addWidget(link, n, 1);
    }
    // Spare width goes to the links, as the name fields are fixed at 170.
    grid->setColumnStretch(1, 1);
    l->addLayout(grid);
    l->addStretch(1);
    return page;
}

// Two of the check boxes made here never appear on the page, yet they must exist, because they
// carry their settings from loading to saving.
QWidget* FSetings::buildGeneralPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_zobrPruvodce = zaskrtavatko(QStringLiteral("FTZobrPruvodce"), QStringLiteral("SE020"), page);
    m_vsechnyRecepty = zaskrtavatko(QStringLiteral("FTVsechnyRecepty"), QStringLiteral("SE035"), page);
    m_automAktualizace = zaskrtavatko(QStringLiteral("FTAutomAktualizace"), QStringLiteral("SE114"), page);
    m_prepocetPorci = zaskrtavatko(QStringLiteral("FTPrepocetPorci"), QStringLiteral("SE021"), page);
    // Kept as read and written back unchanged: the user cannot change them here.
    m_zobrPomocnika = zaskrtavatko(QStringLiteral("FTZobrPomocnika"), QString(), page);
    m_prepocitavatPostup = zaskrtavatko(QStringLiteral("FTPrepocitavatMnPostup"), QStringLiteral("SE022"), page);
    // Both are children of the page but in no layout, so they take no room and are still destroyed
    // with it.
    m_zobrPomocnika->hide();
    m_prepocitavatPostup->hide();

    m_vychoziPocetPorci = cislice(QStringLiteral("FTVychoziPocetPorci"), 3, page);
    NastavTag(m_vychoziPocetPorci, QStringLiteral("SE012;"));
    m_vychoziPocetPorci->setFixedWidth(56);
    m_zakazaneSuroviny = policko(QStringLiteral("FTZakazaneSuroviny"), 255, page);
    m_zakazaneSuroviny->setMinimumWidth(320);
    m_hledaniBezDiakritiky = zaskrtavatko(QStringLiteral("FTHledaniBezDiakritiky"), QStringLiteral("SE116"), page);
    m_novyRecept = cislice(QStringLiteral("FTNovyRecept"), 4, page);
    m_novyRecept->setFixedWidth(56);
    m_adresarZalohy = browseFolder(QStringLiteral("FTAdresarZalohy"), QStringLiteral("SE034"), page);

    l->addWidget(m_zobrPruvodce);
    l->addWidget(m_vsechnyRecepty);
    l->addWidget(m_automAktualizace);
    l->addSpacing(6);
    l->addWidget(m_prepocetPorci);
    auto* servings = new QHBoxLayout;
    // The indent places the number of servings under the check box above it, whose click runs
    // pravidloPorci.
    servings->setContentsMargins(24, 0, 0, 0);
    servings->addWidget(popisek(QStringLiteral("SE012"), page, QStringLiteral("Label12")));
    servings->addWidget(m_vychoziPocetPorci);
    servings->addStretch(1);
    l->addLayout(servings);
    l->addSpacing(6);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(popisek(QStringLiteral("91436"), page, QStringLiteral("Label36")), 0, 0);
    grid->addWidget(m_zakazaneSuroviny, 0, 1);
    grid->addWidget(m_hledaniBezDiakritiky, 1, 0, 1, 2);
    grid->addWidget(popisek(QStringLiteral("SE034"), page, QStringLiteral("Label34")), 2, 0);
    grid->addWidget(m_adresarZalohy, 2, 1);
    grid->setColumnStretch(1, 1);
    l->addLayout(grid);

    auto* fresh = new QHBoxLayout;
    // The number field stands between two labels, so the three read as one line of text.
    fresh->addWidget(popisek(QStringLiteral("SE045"), page, QStringLiteral("Label45"), false));
    fresh->addWidget(m_novyRecept);
    fresh->addWidget(popisek(QStringLiteral("SE046"), page, QStringLiteral("Label46"), false));
    fresh->addStretch(1);
    l->addLayout(fresh);
    l->addStretch(1);

    // Code that sets this box while loading has to call pravidloPorci itself, as no click is sent
    // then.
    connect(m_prepocetPorci, &QCheckBox::clicked, this, [this] { pravidloPorci(); });
    // Unlike a click, this signal also comes when code sets the text, so loaded values pass
    // through the same correction as typed ones.
    connect(m_vychoziPocetPorci, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = UpravaPoctuPorci(text);
        // Setting the text calls this handler again; it ends there as long as UpravaPoctuPorci
        // leaves its own result unchanged. The comparison also keeps the cursor in place while an
        // acceptable number is typed, since setText would move it to the end.
        if (kept != text)
            m_vychoziPocetPorci->setText(kept);
    });
    return page;
}

// Three of the captions, SE015, SE024 and SE016, are shared with the import page, but the boxes
// are separate members with separate names, so editing and import can be set differently.
QWidget* FSetings::buildEditingPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_editUprava = zaskrtavatko(QStringLiteral("FTUpravaFormatuSurovinEditace"), QStringLiteral("SE015"), page);
    m_editZlomky = zaskrtavatko(QStringLiteral("FTKonverzeZlomkuEditace"), QStringLiteral("SE024"), page);
    m_editMala = zaskrtavatko(QStringLiteral("FTPrevodNaMaleEditace"), QStringLiteral("SE016"), page);
    m_editDuplicitni = zaskrtavatko(QStringLiteral("FTDuplicitniReceptyEditace"), QStringLiteral("SE026"), page);
    m_automatVyzkouseno = zaskrtavatko(QStringLiteral("FTAutomatVyzkouseno"), QStringLiteral("SE017"), page);
    // The order of this list is the order on the screen.
    for (QCheckBox* c : {m_editUprava, m_editZlomky, m_editMala, m_editDuplicitni, m_automatVyzkouseno})
        l->addWidget(c);
    l->addStretch(1);
    return page;
}

// Follows the editing page without its last box. Duplicates have their own caption here, SE018
// instead of SE026, so a change to the shared captions touches both pages but a change to this one
// does not.
QWidget* FSetings::buildImportPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_importUprava = zaskrtavatko(QStringLiteral("FTUpravaFormatuSurovin"), QStringLiteral("SE015"), page);
    m_importZlomky = zaskrtavatko(QStringLiteral("FTKonverzeZlomkuImport"), QStringLiteral("SE024"), page);
    m_importMala = zaskrtavatko(QStringLiteral("FTPrevodNaMale"), QStringLiteral("SE016"), page);
    m_importDuplicitni = zaskrtavatko(QStringLiteral("FTDuplicitniRecepty"), QStringLiteral("SE018"), page);
    for (QCheckBox* c : {m_importUprava, m_importZlomky, m_importMala, m_importDuplicitni})
        l->addWidget(c);
    l->addStretch(1);
    return page;
}

// The controls are children of the group box rather than of the page, because the grid is the
// box's own layout.
QWidget* FSetings::buildTaggedTextPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("SE030"), page);
    frame->setObjectName(QStringLiteral("Frame3"));
    NastavTag(frame, QStringLiteral("SE030"));

    m_cestaTGX = policko(QStringLiteral("FTCestaTGX"), 255, frame);
    m_cestaTGX->setMinimumWidth(300);
    m_otevrit = new QuorixButton(frame);
    m_otevrit->setObjectName(QStringLiteral("FBOtevrit"));
    m_otevrit->setCaption(QString());
    m_otevrit->setBorderEdged(true);
    m_otevrit->setPictureSize(QuorixButton::Small);
    m_otevrit->setPicture(Ikona(QStringLiteral("Otevreni")));
    // The height is taken from the field beside it, so the button lines up with it whatever the
    // font or style.
    m_otevrit->setFixedSize(28, m_cestaTGX->sizeHint().height());
    NastavTag(m_otevrit, QStringLiteral("TA038"));
    m_obrazkyTGX = browseFolder(QStringLiteral("FTExportPicturTGX"), QStringLiteral("SE032"), frame);
    m_obrazkyPPC = policko(QStringLiteral("FTExportPictPPCTGX"), 255, frame);

    // The field and its button share one grid cell through this inner row; the field takes the
    // spare width and the button keeps its 28 pixels.
    auto* path = new QHBoxLayout;
    path->setSpacing(4);
    path->addWidget(m_cestaTGX, 1);
    path->addWidget(m_otevrit);

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(popisek(QStringLiteral("SE031"), frame, QStringLiteral("Label31")), 0, 0);
    grid->addLayout(path, 0, 1);
    grid->addWidget(popisek(QStringLiteral("SE032"), frame, QStringLiteral("Label32")), 1, 0);
    grid->addWidget(m_obrazkyTGX, 1, 1);
    grid->addWidget(popisek(QStringLiteral("SE033"), frame, QStringLiteral("Label33")), 2, 0);
    grid->addWidget(m_obrazkyPPC, 2, 1);
    grid->setColumnStretch(1, 1);
    l->addWidget(frame);
    l->addStretch(1);

    connect(m_otevrit, &QAbstractButton::clicked, this, [this] { volbaCestyTGX(); });
    // Lets the dialog's eventFilter see the field's events before the field does. Without this
    // line any handling there for this field would silently stop.
    m_cestaTGX->installEventFilter(this);
    return page;
}

// Lays the account out in three columns so that a short port field and long address fields can
// share one grid.
QWidget* FSetings::buildMailPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_email = policko(QStringLiteral("FTEmail"), 255, page);
    m_smtp = policko(QStringLiteral("FTSMTP"), 255, page);
    m_port = policko(QStringLiteral("FTSmtpPort"), 255, page);
    // The usual SMTP port, shown until another value is put in.
    m_port->setText(QStringLiteral("25"));
    m_port->setFixedWidth(70);
    m_prihlaseni = zaskrtavatko(QStringLiteral("FTSmtpAutentifikace"), QStringLiteral("SE037"), page);
    m_jmeno = policko(QStringLiteral("FTSmtpJmeno"), 255, page);
    m_heslo = policko(QStringLiteral("FTSmtpHeslo"), 255, page);
    // Hides the characters on the screen only; text() still returns what was typed, so reading the
    // field works as for the others.
    m_heslo->setEchoMode(QLineEdit::Password);
    // Asks input methods not to predict or remember the password. These are hints, which a
    // keyboard may ignore.
    m_heslo->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The port is left out, because its width is already fixed at 70.
    for (QLineEdit* e : {m_email, m_smtp, m_jmeno, m_heslo})
        e->setMinimumWidth(280);
    m_test = tlacitko(QStringLiteral("FBTest"), QStringLiteral("91444;SE110"), QStringLiteral("_Zkušební e-mail"),
                      QStringLiteral("SendEmail"), page);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(popisek(QStringLiteral("SE028"), page, QStringLiteral("Label28")), 0, 0);
    grid->addWidget(m_email, 0, 1, 1, 2);
    grid->addWidget(popisek(QStringLiteral("SE027"), page, QStringLiteral("Label27")), 1, 0);
    grid->addWidget(m_smtp, 1, 1, 1, 2);
    // The general page already has a Label36, and both pages belong to one dialog, so a search by
    // object name needs the two to differ.
    grid->addWidget(popisek(QStringLiteral("SE036"), page, QStringLiteral("Label36Port")), 2, 0);
    grid->addWidget(m_port, 2, 1);
    grid->addWidget(m_prihlaseni, 3, 0, 1, 3);
    grid->addWidget(popisek(QStringLiteral("SE038"), page, QStringLiteral("Label38")), 4, 0);
    grid->addWidget(m_jmeno, 4, 1, 1, 2);
    grid->addWidget(popisek(QStringLiteral("SE039"), page, QStringLiteral("Label39")), 5, 0);
    grid->addWidget(m_heslo, 5, 1, 1, 2);
    // Column 2 takes the spare width. The long fields span columns 1 and 2 and grow with the
    // window, while the port stays in column 1 alone.
    grid->setColumnStretch(2, 1);
    l->addLayout(grid);
    auto* test = new QHBoxLayout;
    // The stretch comes before the button and pushes it to the right edge.
    test->addStretch(1);
    test->addWidget(m_test);
    l->addSpacing(4);
    l->addLayout(test);
    l->addStretch(1);

    // The port's events go through the dialog's eventFilter too, as with the path field on the
    // tagged text page.
    m_port->installEventFilter(this);
    // As with the servings, loading code that sets this box must call pravidloPrihlaseni
    // afterwards.
    connect(m_prihlaseni, &QCheckBox::clicked, this, [this] { pravidloPrihlaseni(); });
    connect(m_test, &QAbstractButton::clicked, this, [this] { zkusebniPosta(); });
    return page;
}

QWidget* FSetings::buildPrintingPage()
{
    auto* page = new QWidget;
    QVBoxLayout* l = pageLayout(page);
    m_tiskEcek = zaskrtavatko(QStringLiteral("FCTiskEcek"), QStringLiteral("SE113"), page);
    m_sestava = tlacitko(QStringLiteral("FBTiskovaSestava"), QStringLiteral("SE019"),
                         QStringLiteral("_Upravit tiskovou sestavu"), QStringLiteral("Tisk"), page);
    l->addWidget(m_tiskEcek);
    l->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->addWidget(m_sestava);
    // The stretch after the button keeps it at its natural width on the left; added straight to
    // the page it would be spread across it.
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(1);
    // The report editor is opened by its registered name, so this page needs no header of that
    // window. The lambda captures nothing; the dialog is given as context so that the connection
    // ends with it.
    connect(m_sestava, &QAbstractButton::clicked, this, [] { Okna::otevrit(QStringLiteral("FEditorSestav")); });
    return page;
}
