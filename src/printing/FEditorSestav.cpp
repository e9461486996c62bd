/*
 * Edits a print layout: which items are printed, in what order and in what format. The working
 * state has two parts: the rows of PoleSestavy() hold format and visibility, while the order
 * exists only in the list widget. vyberPolozky() puts the chosen row's format on a sample text and
 * points AktualI at that row; the tool bar handlers then change the sample and copy each value
 * into the row through ulozit(). Nothing reaches the database until Ulozit() goes through the list
 * and writes every item in one transaction. A text snapshot from stav(), taken after loading and
 * after a successful save, decides whether Zavrit() has to ask.
 */
#include "printing/FEditorSestav.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/Region.h"
#include "core/Startup.h"
#include "printing/FPolozky.h"
#include "printing/FormatToolbar.h"
#include "printing/PrintLayout.h"
#include "printing/PrintingWidgets.h"
#include "printing/RichDocument.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QShortcut>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The save button's caption as built; showEvent() runs inicializace() again as long as the button
// still carries this text.
const char* kDesignSave = "_Uložit";

QToolButton* maleTlacitko(QWidget* parent, const char* name, const char* tooltip, const char* picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(Ikona(QLatin1String(picture)));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(32, 28);
    NastavTag(b, QLatin1String(tooltip));
    return b;
}

// Colours are kept as the number with red in the lowest byte.
QColor zBarvySestavy(const QString& text)
{
    // 255 gives pure red and 16711680 pure blue. Text that is empty, not a whole number, negative
    // or above 0xFFFFFF gives black.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return Qt::black;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The inverse of zBarvySestavy(): red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha
// is dropped.
QString naBarvuSestavy(const QColor& c)
{
    return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The rows hold text, and the readers compare with exactly "True", so flags must be written in
// this spelling.
QString pravda(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Only a variant that really holds a bool counts; an invalid one or a number, even a non-zero one,
// is taken as failure.
bool proslo(const QVariant& r)
{
    return r.typeId() == QMetaType::Bool && r.toBool();
}

// The table keeps whole point sizes.
int celaVelikost(double points)
{
    // lround takes halves away from zero, so 8.5 becomes 9; anything that would round to 0 or
    // below becomes 1.
    return std::max(1, static_cast<int>(std::lround(points)));
}
}

void FEditorSestav::zobrazit()
{
    if (FEditorSestav* w = instance())
        spustit(w);
}

void FEditorSestav::unload()
{
    // The item picker goes first, because Pridat() gives it this window and its list. Deleting a
    // null pointer does nothing, so the call is also fine when no editor exists.
    FPolozky::unload();
    delete ukazatel().data();
}

// An open modal dialog becomes the parent, since Qt blocks input to windows that are not its
// children. Without one the main window's owner widget is used, or no parent when there is no main
// window.
FEditorSestav::FEditorSestav()
    : JedinyDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                     : (MainWindow() ? MainWindow()->ownerWidget() : nullptr))
{
    setObjectName(QStringLiteral("FEditorSestav"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Tisková sestava"));
    NastavTag(this, QStringLiteral("11313"));
    m_text = new RichDocument(this);
    m_text->setObjectName(QStringLiteral("FText"));
    QFont base(QStringLiteral("Noto Sans"));
    base.setPointSizeF(8.5);
    m_text->document()->setDefaultFont(base);
    m_text->setText(QStringLiteral("Ukázkový text"));
    // m_text must exist by now, because build() shares its document with the sample view;
    // inicializace() comes last, as it fills the widgets made here.
    build();
    PripojeniHorkychKlaves(this);
    inicializace();
}

FEditorSestav::~FEditorSestav()
{
    // The font box's editor gives up the focus as the children go and reports a choice then;
    // this window's part is already gone by that time.
    disconnect(m_format, nullptr, this, nullptr);
}

void FEditorSestav::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // prikaz() receives these keys and compares them by text, so a new button needs a branch
    // there. "NovyRadek" must stay in the list: vyberPolozky() and Ulozit() use its action without
    // a null check.
    m_format = new FormatToolbar(this,
                                 {QStringLiteral("ZvetsitPismo"), QStringLiteral("ZmensitPismo"), QStringLiteral("|"),
                                  QStringLiteral("Tucne"), QStringLiteral("Kurziva"), QStringLiteral("Podtrzene"),
                                  QStringLiteral("BarvaPisma"), QStringLiteral("|"), QStringLiteral("Pismo"),
                                  QStringLiteral("|"), QStringLiteral("ZarovnaniLevo"), QStringLiteral("ZarovnaniStred"),
                                  QStringLiteral("ZarovnaniPravo"), QStringLiteral("NovyRadek")});
    outer->addWidget(m_format->toolbar());

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(10);
    m_sample = new QTextEdit(body);
    m_sample->setObjectName(QStringLiteral("FText"));
    m_sample->setAccessibleName(TextLokalizace(QStringLiteral("AN043")));
    // The view and m_text share one document, so a format set through m_text shows at once. Their
    // cursors are separate and have to be copied from one to the other.
    m_sample->setDocument(m_text->document());
    // This stops typing only; formatting through m_text still changes the shared document.
    m_sample->setReadOnly(true);
    m_sample->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_sample->setLineWrapMode(QTextEdit::NoWrap);
    m_sample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sample->setFixedHeight(110); // room for a 72-point sample line
    // The text keeps the printout's colours, chosen for paper: it is shown on white under any scheme.
    NastavitPozadi(m_sample, QPalette::Base, Qt::white);
    layout->addWidget(m_sample);

    auto* frame = new QGroupBox(QString::fromUtf8("Pořadí položek na stránce:"), body);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    m_seznam = new QListWidget(frame);
    m_seznam->setObjectName(QStringLiteral("FSeznam"));
    m_seznam->setMinimumHeight(260);
    // The filter sees the keys before the list does, so Shift with an arrow can move an item
    // instead of changing the selection.
    m_seznam->installEventFilter(this);
    frameLayout->addWidget(m_seznam, 1);
    auto* listButtons = new QHBoxLayout;
    m_nahoru = maleTlacitko(frame, "FNahoru", ";TA001", "Nahoru");
    m_dolu = maleTlacitko(frame, "FDolu", ";TA002", "Dolu");
    m_odstranit = maleTlacitko(frame, "FOdstranit", ";TA003", "Odebrat");
    m_pridat = maleTlacitko(frame, "FPridat", ";TA004", "Pridat");
    for (QToolButton* b : {m_nahoru, m_dolu, m_odstranit, m_pridat})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    frameLayout->addLayout(listButtons);
    layout->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ObrazekNapovedy(body, QStringLiteral("\\editsestava.htm"), QStringLiteral("#")));
    buttons->addStretch(1);
    m_close = TlacitkoTisku(body, "FBClose", "91412", QStringLiteral("_Zavřít"), "Zavrit");
    m_ulozit = TlacitkoTisku(body, "FBUlozit", "91414", QString::fromUtf8(kDesignSave), "Ulozit");
    buttons->addWidget(m_close);
    buttons->addWidget(m_ulozit);
    layout->addLayout(buttons);
    outer->addWidget(body, 1);
    // The design size, wider where the tool bar needs more room for its buttons in the font it has.
    resize(qMax(640, m_format->toolbar()->sizeHint().width()), 560);

    connect(m_format, &FormatToolbar::clicked, this, &FEditorSestav::prikaz);
    connect(m_format, &FormatToolbar::fontChosen, this, &FEditorSestav::fontChosen);
    connect(m_format, &FormatToolbar::sizeChosen, this, &FEditorSestav::sizeChosen);
    connect(m_seznam, &QListWidget::currentRowChanged, this, &FEditorSestav::vyberPolozky);
    // A click on the row that is already current does not emit currentRowChanged, so this applies
    // its format again.
    connect(m_seznam, &QListWidget::itemClicked, this, [this] { vyberPolozky(m_seznam->currentRow()); });
    connect(m_nahoru, &QToolButton::clicked, this, &FEditorSestav::Nahoru);
    connect(m_dolu, &QToolButton::clicked, this, &FEditorSestav::Dolu);
    connect(m_odstranit, &QToolButton::clicked, this, &FEditorSestav::Odstranit);
    connect(m_pridat, &QToolButton::clicked, this, &FEditorSestav::Pridat);
    connect(m_close, &QAbstractButton::clicked, this, &FEditorSestav::Zavrit);
    // The window closes only after a successful save; otherwise it stays open with the edits.
    connect(m_ulozit, &QAbstractButton::clicked, this, [this] {
        if (Ulozit())
            done(QDialog::Accepted);
    });
    // Carries the user's selection from the view to m_text, so that the tool bar can show the
    // format of the selected part. The other direction is done by hand with
    // m_sample->setTextCursor().
    auto fromSample = [this] { m_text->setTextCursor(m_sample->textCursor()); };
    connect(m_sample, &QTextEdit::cursorPositionChanged, this, fromSample);
    connect(m_sample, &QTextEdit::selectionChanged, this, fromSample);
    connect(m_text, &RichDocument::selectionChanged, this, &FEditorSestav::zmenaVyberu);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\editsestava.htm"), QStringLiteral("#")); });
}

void FEditorSestav::inicializace()
{
    if (UkonceniProgramu())
        return;
    const QStringList entries = NacteniSestavy(QString(), QStringLiteral("Poradi"));
    {
        // Clearing and filling can change the current row, which would run vyberPolozky() on a
        // half-filled list.
        const QSignalBlocker quiet(m_seznam);
        m_seznam->clear();
        for (const QString& entry : entries)
            RadekPolozky(entry, m_seznam);
    }
    LokalizaceFormulare(this);
    // The size and font boxes are filled before the first item is selected, because vyberPolozky()
    // ends by showing that item's format in the tool bar.
    m_format->NaplnitVelikostiPisma();
    m_format->NaplnitPisma();
    if (m_seznam->count() > 0) {
        // With the signal blocked, the direct call below is the only run of vyberPolozky(),
        // whether or not row 0 was current already.
        const QSignalBlocker quiet(m_seznam);
        m_seznam->setCurrentRow(0);
        vyberPolozky(0);
    }
    // Taken after everything is loaded, so that an untouched window compares equal in Zavrit().
    m_ulozenyStav = stav();
}

// Joins the cells of every row with U+001F, then all rows and list entries with U+001E; the
// separators keep "ab","c" apart from "a","bc". The list entries are needed because moving an item
// changes no row. Only the content counts: bold switched on and off again gives the same text as
// before.
QString FEditorSestav::stav() const
{
    QStringList parts;
    for (const RadekSestavy& r : std::as_const(PoleSestavy()))
        parts << QStringList(r.begin(), r.end()).join(QChar(0x1f));
    for (int i = 0; i < m_seznam->count(); ++i)
        parts << PolozkaRadku(m_seznam->item(i));
    return parts.join(QChar(0x1e));
}

void FEditorSestav::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; reloading then would rebuild the list and lose an unsaved order.
    if (!e->spontaneous() && m_ulozit->Caption() == QString::fromUtf8(kDesignSave))
        inicializace();
}

// Shows one item: selects it in the list, writes its name into the sample and applies the row's
// format to that text. It only reads the row, so selecting an item never makes the layout count as
// changed.
void FEditorSestav::vyberPolozky(int row)
{
    // currentRowChanged reports -1 when no row is current.
    if (row < 0 || row >= m_seznam->count())
        return;
    // Callers may pass a row that is not current yet; the blocker keeps setCurrentRow() from
    // calling this method again.
    if (m_seznam->currentRow() != row) {
        const QSignalBlocker quiet(m_seznam);
        m_seznam->setCurrentRow(row);
    }
    const QString entry = PolozkaRadku(m_seznam->item(row));
    // While m_noSel is set, zmenaVyberu() ignores the selection changes made by the code below.
    m_noSel = true;
    // The text has to be replaced before formatting, since the format is set on the whole of the
    // new text.
    m_text->setText(TextLokalizace(QStringLiteral("11205")) + QStringLiteral(" '") + NazevPolozkySeznamu(entry)
                    + QStringLiteral("'"));
    const int i = RadekPolozkySeznamu(entry);
    if (i < 0) {
        m_noSel = false;
        return;
    }
    // From here on ulozit() writes into this row.
    AktualI = i;
    const RadekSestavy& r = PoleSestavy()[i];
    RichDocument& d = *m_text;
    d.select(0, d.length());
    d.setSelFontName(r[Sestava::FFont].isEmpty() ? QStringLiteral("Arial") : r[Sestava::FFont]);
    bool ok = false;
    const double size = r[Sestava::FSize].toDouble(&ok);
    d.setSelFontSize(ok && size > 0 ? size : 12);
    d.setSelColor(zBarvySestavy(r[Sestava::FColor]));
    if (!r[Sestava::FAlignment].isEmpty())
        d.setSelAlignment(r[Sestava::FAlignment].toInt());
    // Any text other than exactly "True", an empty cell included, means off.
    d.setSelUnderline(r[Sestava::FUnderline] == QLatin1String("True"));
    d.setSelItalic(r[Sestava::FItalic] == QLatin1String("True"));
    d.setSelBold(r[Sestava::FBold] == QLatin1String("True"));
    d.select(0, 0);
    // Done before m_noSel is cleared, because moving the view's cursor passes it back to m_text.
    m_sample->setTextCursor(d.textCursor());
    m_noSel = false;
    // This flag leaves no trace in the sample text, so the button itself holds it for the current
    // item, and Ulozit() reads it from there.
    m_format->action(QStringLiteral("NovyRadek"))->setChecked(r[Sestava::NovyRadek] == QLatin1String("True"));
    m_format->zobrazitFormat(d);
}

void FEditorSestav::zmenaVyberu()
{
    if (m_noSel)
        return;
    m_format->zobrazitFormat(*m_text);
}

// Changes the row in memory only, unlike Ulozit() with a capital letter, which writes to the
// database. The range check drops the value when AktualI points at no row.
void FEditorSestav::ulozit(int column, const QString& value)
{
    if (AktualI >= 0 && AktualI < PoleSestavy().size())
        PoleSestavy()[AktualI][column] = value;
}

void FEditorSestav::prikaz(const QString& key)
{
    RichDocument& d = *m_text;
    QAction* a = m_format->action(key);
    // The button has already toggled by the time this runs, so its state is the one wanted; a key
    // without an action counts as not pressed.
    const bool pressed = a && a->isChecked();
    m_noSel = true;
    // A format belongs to the whole item, so the whole sample is formatted whatever part the user
    // had selected.
    d.select(0, d.length());
    if (key == QLatin1String("Tucne")) {
        d.setSelBold(pressed);
        ulozit(Sestava::FBold, pravda(pressed));
    } else if (key == QLatin1String("Kurziva")) {
        d.setSelItalic(pressed);
        ulozit(Sestava::FItalic, pravda(pressed));
    } else if (key == QLatin1String("Podtrzene")) {
        d.setSelUnderline(pressed);
        ulozit(Sestava::FUnderline, pravda(pressed));
    } else if (key.startsWith(QLatin1String("Zarovnani"))) {
        // Any other key with this prefix means left.
        const int alignment = key == QLatin1String("ZarovnaniStred")   ? RichDocument::Centre
                              : key == QLatin1String("ZarovnaniPravo") ? RichDocument::Right
                                                                       : RichDocument::Left;
        m_format->stisknoutZarovnani(alignment);
        d.setSelAlignment(alignment);
        ulozit(Sestava::FAlignment, QString::number(alignment));
    } else if (key == QLatin1String("BarvaPisma")) {
        // Only a colour the user confirms.
        if (const std::optional<QColor> c = Dialogs::chooseColour(d.selColor().value_or(Qt::black), this)) {
            d.setSelColor(*c);
            ulozit(Sestava::FColor, naBarvuSestavy(*c));
        }
    } else if (key == QLatin1String("Pismo")) {
        PismoDialog();
    } else if (key == QLatin1String("ZvetsitPismo") || key == QLatin1String("ZmensitPismo")) {
        // Steps by one point, so 8.5 grows to 9.5; enlarging stops at 80 and reducing at 7. A
        // missing size counts as 12.
        const double now = d.selFontSize().value_or(12);
        const double size = key == QLatin1String("ZvetsitPismo") ? std::min(now + 1, 80.0) : std::max(now - 1, 7.0);
        d.setSelFontSize(size);
        ulozit(Sestava::FSize, QString::number(size));
    } else if (key == QLatin1String("NovyRadek")) {
        ulozit(Sestava::NovyRadek, pravda(pressed));
    }
    // Also reached when a colour or font dialog was cancelled, so the selection and m_noSel are
    // reset in every case.
    d.select(0, 0);
    m_sample->setTextCursor(d.textCursor());
    m_noSel = false;
}

// Relies on prikaz() having selected the whole text and set m_noSel. Cancelling leaves both the
// sample and the row as they were.
void FEditorSestav::PismoDialog()
{
    RichDocument& d = *m_text;
    // The chooser opens with the item's present format; a family or size the selection does not
    // give comes from the document's default font.
    QFont shown = d.document()->defaultFont();
    if (const auto family = d.selFontName())
        shown.setFamilies({*family});
    if (const auto points = d.selFontSize())
        shown.setPointSizeF(*points);
    shown.setBold(d.selBold().value_or(false));
    shown.setItalic(d.selItalic().value_or(false));
    shown.setUnderline(d.selUnderline().value_or(false));
    const std::optional<QFont> chosen = Dialogs::chooseFont(shown, this);
    if (!chosen)
        return;
    d.setSelFontName(chosen->family());
    // pointSizeF() is -1 for a font whose size was set in pixels; 12 is used then.
    d.setSelFontSize(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : 12);
    d.setSelBold(chosen->bold());
    d.setSelItalic(chosen->italic());
    d.setSelUnderline(chosen->underline());
    ulozit(Sestava::FBold, pravda(chosen->bold()));
    ulozit(Sestava::FItalic, pravda(chosen->italic()));
    ulozit(Sestava::FUnderline, pravda(chosen->underline()));
    // The font dialog does not set alignment or colour; they are copied from the sample, so cells
    // that were empty now get the values shown.
    ulozit(Sestava::FAlignment, QString::number(d.selAlignment().value_or(RichDocument::Left)));
    ulozit(Sestava::FColor, naBarvuSestavy(d.selColor().value_or(Qt::black)));
    ulozit(Sestava::FSize, QString::number(d.selFontSize().value_or(12)));
    if (const auto family = d.selFontName())
        ulozit(Sestava::FFont, *family);
}

void FEditorSestav::fontChosen(const QString& family)
{
    // Without the flag, selecting the whole text here could send zmenaVyberu() back to the font
    // box while its choice is still being handled.
    m_noSel = true;
    m_text->select(0, m_text->length());
    m_text->setSelFontName(family);
    ulozit(Sestava::FFont, family);
    m_text->select(0, 0);
    m_sample->setTextCursor(m_text->textCursor());
    m_noSel = false;
}

void FEditorSestav::sizeChosen(const QString& text)
{
    m_noSel = true;
    m_text->select(0, m_text->length());
    bool ok = false;
    const double points = Region::toNumber(text, 0, &ok);
    if (ok && points > 0)
        m_text->setSelFontSize(points);
    // The size is read back from the sample, not taken from the typed text: an unreadable entry at
    // 10 points changes nothing and stores "10" again.
    ulozit(Sestava::FSize, QString::number(m_text->selFontSize().value_or(12)));
    m_text->select(0, 0);
    m_sample->setTextCursor(m_text->textCursor());
    m_noSel = false;
}

void FEditorSestav::Nahoru()
{
    const int row = m_seznam->currentRow();
    if (row <= 0)
        return;
    {
        // Taking out the current item makes the list choose another current row, which would load
        // the wrong item's format; the call below selects the moved one.
        const QSignalBlocker quiet(m_seznam);
        m_seznam->insertItem(row - 1, m_seznam->takeItem(row));
    }
    vyberPolozky(row - 1);
}

void FEditorSestav::Dolu()
{
    const int row = m_seznam->currentRow();
    if (row < 0 || row >= m_seznam->count() - 1)
        return;
    {
        const QSignalBlocker quiet(m_seznam);
        // The index counts after the removal: moving B down in A, B, C takes it out, leaving A, C,
        // and inserts it at 2, giving A, C, B.
        m_seznam->insertItem(row + 1, m_seznam->takeItem(row));
    }
    vyberPolozky(row + 1);
}

void FEditorSestav::Odstranit()
{
    const int row = m_seznam->currentRow();
    if (row < 0)
        return;
    // The row must be looked up before the list item is deleted, since the item's entry is the
    // link to it. The row itself stays, marked "False", which is how Pridat() can offer it again.
    const int i = RadekPolozkySeznamu(PolozkaRadku(m_seznam->item(row)));
    if (i >= 0)
        PoleSestavy()[i][Sestava::Zobrazovat] = QStringLiteral("False");
    {
        const QSignalBlocker quiet(m_seznam);
        // takeItem() hands ownership to the caller, so the item has to be deleted here.
        delete m_seznam->takeItem(row);
        m_seznam->setCurrentRow(-1);
    }
    // The item that moved into the gap is selected, or the new last one: removing row 2 of three
    // leaves two items, and min(2, 1) selects row 1.
    if (m_seznam->count() > 0)
        vyberPolozky(std::min(row, m_seznam->count() - 1));
}

void FEditorSestav::Pridat()
{
    // Offers each row marked "False", including those removed since the last save.
    QStringList hidden;
    for (const RadekSestavy& r : std::as_const(PoleSestavy()))
        if (r[Sestava::Zobrazovat] == QLatin1String("False"))
            hidden << PolozkaSeznamuSestavy(r);
    FPolozky::zobrazit(hidden, m_seznam, this);
}

bool FEditorSestav::Ulozit()
{
    // All rows or none: a failure leaves the layout as it was, the window open, and one message.
    TransakceSQL transaction;
    // Hides every item first; the loop then shows the listed ones again, so an item missing from
    // the list ends up hidden without a statement of its own.
    bool ok = transaction.zahajena() && proslo(ProvedeniSQL(QStringLiteral("UPDATE Sestava SET Zobrazovat=0")));
    for (int p = 0; ok && p < m_seznam->count(); ++p) {
        // The statement below reads the sample and the tool bar, not the row, so each item has to
        // be selected first. The last item handled therefore remains selected after saving.
        vyberPolozky(p);
        const RichDocument& d = *m_text;
        m_text->select(0, m_text->length());
        // Poradi starts at 1, so list row 0 is stored as 1. Flags, colour and size go in as plain
        // digits, while the alignment, font name and key pass through LiteralSQL. The size is
        // rounded to whole points here, so 8.5 on the sample is stored as 9.
        const QString statement = QStringLiteral("UPDATE Sestava SET Zobrazovat=1, Poradi=") + QString::number(p + 1)
                                  + QStringLiteral(", FBold=") + QString::number(d.selBold().value_or(false) ? 1 : 0)
                                  + QStringLiteral(", FItalic=") + QString::number(d.selItalic().value_or(false) ? 1 : 0)
                                  + QStringLiteral(", FUnderline=")
                                  + QString::number(d.selUnderline().value_or(false) ? 1 : 0)
                                  + QStringLiteral(", FAlignment=")
                                  + LiteralSQL(QString::number(d.selAlignment().value_or(RichDocument::Left)))
                                  + QStringLiteral(", FColor=") + naBarvuSestavy(d.selColor().value_or(Qt::black))
                                  + QStringLiteral(", FSize=") + QString::number(celaVelikost(d.selFontSize().value_or(12)))
                                  + QStringLiteral(", FFont=")
                                  + LiteralSQL(d.selFontName().value_or(QStringLiteral("Arial")))
                                  + QStringLiteral(", NovyRadek=")
                                  + QString::number(m_format->action(QStringLiteral("NovyRadek"))->isChecked() ? 1 : 0)
                                  + QStringLiteral(" WHERE Lng=")
                                  + LiteralSQL(KlicPolozkySeznamu(PolozkaRadku(m_seznam->item(p))));
        m_text->select(0, 0);
        // A failed statement ends the loop, as its condition tests ok first.
        ok = proslo(ProvedeniSQL(statement));
    }
    // The commit can fail too, so its result decides whether the snapshot is renewed and the
    // window may close.
    if (ok)
        ok = transaction.potvrdit();
    else if (transaction.vPoradku())
        transaction.selhani({1, QString()}); // refused by the database
    m_sample->setTextCursor(m_text->textCursor());
    if (ok)
        m_ulozenyStav = stav();
    else
        transaction.oznamitSelhani(TextLokalizace(QStringLiteral("11313")), this);
    return ok;
}

void FEditorSestav::Zavrit()
{
    if (stav() == m_ulozenyStav) {
        done(QDialog::Rejected);
        return;
    }
    // Only Yes closes the window; any other answer leaves it open with the edits kept.
    const int answer = Dialogs::message(TextLokalizace(QStringLiteral("11306")) + QStringLiteral("?\n")
                                            + TextLokalizace(QStringLiteral("11307")) + QLatin1Char('.'),
                                        Msg::YesNo | Msg::Exclamation, TextLokalizace(QStringLiteral("11313")), this);
    if (answer == Msg::Yes)
        done(QDialog::Rejected);
}

// Qt calls this for the Esc key, so Esc asks the same question as the close button.
void FEditorSestav::reject()
{
    Zavrit();
}

void FEditorSestav::closeEvent(QCloseEvent* e)
{
    // The title bar's close box unloads without asking and without writing.
    m_uvolnit = true;
    // Calls done() directly, because reject() leads to Zavrit() and its question.
    done(QDialog::Rejected);
    e->accept();
}

bool FEditorSestav::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_seznam && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Arrows on the numeric keypad carry the keypad modifier; without removing it they would
        // not match Shift alone.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // Shift must be the only modifier. With two or more items every such key press ends here,
        // so Shift+Delete removes nothing; with fewer items it goes on to the checks below.
        if (mods == Qt::ShiftModifier && m_seznam->count() >= 2) {
            if (k->key() == Qt::Key_Down)
                Dolu();
            else if (k->key() == Qt::Key_Up)
                Nahoru();
            return true;
        }
        // Modifiers are not tested, so Ctrl+Delete removes the item as well.
        if (k->key() == Qt::Key_Delete) {
            Odstranit();
            return true;
        }
        if (k->key() == Qt::Key_Insert) {
            Pridat();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
