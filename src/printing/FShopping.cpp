/*
 * Runs a window with two lists: the basket document's merged lines on the left and the list to be
 * printed on the right. A show event that does not come from the window system calls sestaveni(),
 * which fills the left list once per opening; ZadanoPocetPorci blocks a refill until zavreni()
 * clears it. Methods that change how many lines a list holds call pravidloKliku(), directly or
 * through pravidloKliku2(), to keep the buttons in step. Tisk() composes the right list in m_text
 * and passes it as RTF to the FPrint window, which has to hold it before FPreview prints.
 */
#include "printing/FShopping.h"

#include "core/Colours.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/PhoneRequest.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "printing/FPreview.h"
#include "printing/FPrint.h"
#include "printing/PrintRun.h"
#include "printing/PrintingWidgets.h"
#include "printing/RichDocument.h"
#include "printing/ShoppingMerge.h"
#include "printing/ShoppingPrintout.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The close button's caption until the window is localised; sestaveni() compares with it to learn
// whether that has happened. One of its letters lies outside Latin-1, so it has to be read with
// fromUtf8().
const char* kDesignClose = "_Zavřít";

// Gives null without a main window, so callers test the result before use.
QTextDocument* kosik()
{
    MainWindowServices* main = MainWindow();
    return main ? main->sharedDocument(MainWindowServices::SharedDocument::NakupniListekPrint) : nullptr;
}

QToolButton* maleTlacitko(QWidget* parent, const char* name, const char* tooltip, const char* picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(Ikona(QLatin1String(picture)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(false);
    b->setFixedSize(34, 30);
    NastavTag(b, QLatin1String(tooltip));
    return b;
}

// Copies the texts, so the result stays valid after the list is cleared.
QStringList lines(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}
}

void FShopping::zobrazit()
{
    if (FShopping* w = instance())
        spustit(w);
}

// Works on the stored pointer and does nothing when there is no window. zavreni() has to run
// before the delete: once the base destructors run, this class's closeEvent() can no longer be
// reached, and a basket filled just for this opening would stay filled.
void FShopping::unload()
{
    FShopping* w = ukazatel().data();
    if (!w)
        return;
    w->zavreni();
    delete w;
}

FShopping::FShopping() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FShopping"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Nákupní seznam"));
    NastavTag(this, QStringLiteral("NL002"));
    m_text = new RichDocument(this);
    m_text->setObjectName(QStringLiteral("FText"));
    QFont base(QStringLiteral("Noto Sans"));
    base.setPointSizeF(11);
    m_text->document()->setDefaultFont(base);
    build();
    PripojeniHorkychKlaves(this);
    // Comes after build(), so that the widgets and their tags exist when the window is handed to
    // LokalizaceFormulare().
    inicializace();
}

FShopping::~FShopping() = default;

void FShopping::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The side panel in the window-graphics colour, with the help picture at its foot.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("FFFG"));
    m_panel->setAutoFillBackground(true);
    m_panel->setFixedWidth(56);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(12, 14, 12, 12);
    auto* basket = new QLabel(m_panel);
    basket->setPixmap(Ikona(QStringLiteral("KosikA")).pixmap(32, 32));
    panelLayout->addWidget(basket, 0, Qt::AlignHCenter | Qt::AlignTop);
    panelLayout->addStretch(1);
    panelLayout->addWidget(ObrazekNapovedy(m_panel, QStringLiteral("\\naklistek.htm"), QStringLiteral("#")), 0,
                           Qt::AlignHCenter);
    outer->addWidget(m_panel);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto* label1 = new QLabel(QStringLiteral("_Suroviny"), body);
    label1->setObjectName(QStringLiteral("FLSeznam1"));
    NastavTag(label1, QStringLiteral("NL004"));
    auto* label2 = new QLabel(QStringLiteral("_Nákupní seznam"), body);
    label2->setObjectName(QStringLiteral("FLSeznam2"));
    NastavTag(label2, QStringLiteral("NL002"));
    for (QLabel* l : {label1, label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_seznam1 = new QListWidget(body);
    m_seznam1->setObjectName(QStringLiteral("FSeznam1"));
    m_seznam2 = new QListWidget(body);
    m_seznam2->setObjectName(QStringLiteral("FSeznam2"));
    for (QListWidget* l : {m_seznam1, m_seznam2}) {
        l->setMinimumSize(250, 300);
        l->setUniformItemSizes(true);
        // The filter sees a key before the list does, which lets eventFilter() give Enter, Insert
        // and Delete their own meaning here.
        l->installEventFilter(this);
    }
    m_pridat = maleTlacitko(body, "FPridat", ";TA031", "Vpravo");
    m_pridatVse = maleTlacitko(body, "FPridatVse", ";TA032", "VpravoVse");
    m_odebrat = maleTlacitko(body, "FOdebrat", ";TA033", "Vlevo");
    m_odebratVse = maleTlacitko(body, "FOdebratVse", ";TA034", "VlevoVse");
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QToolButton* b : {m_pridat, m_pridatVse, m_odebrat, m_odebratVse})
        middle->addWidget(b);
    // Index 0 is the stretch and 1 to 4 are the buttons, so a gap inserted at 3 separates the two
    // adding buttons from the two removing ones.
    middle->insertSpacing(3, 14);
    middle->addStretch(1);
    m_nahoru = maleTlacitko(body, "FNahoru", ";TA001", "Nahoru");
    m_dolu = maleTlacitko(body, "FDolu", ";TA002", "Dolu");
    auto* side = new QVBoxLayout;
    side->addStretch(1);
    side->addWidget(m_nahoru);
    side->addWidget(m_dolu);
    side->addStretch(1);
    m_edit = new QLineEdit(body);
    m_edit->setObjectName(QStringLiteral("FEditText"));
    m_edit->setAccessibleName(TextLokalizace(QStringLiteral("AN040")));
    m_edit->installEventFilter(this);
    m_okEdit = maleTlacitko(body, "FOkEditText", ";TA035", "Ulozit");
    m_insert = maleTlacitko(body, "FInsertText", ";TA040", "Pridat");
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(4);
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(m_okEdit);
    editRow->addWidget(m_insert);

    m_vymazat = TlacitkoTisku(body, "FBVymazat", "ST002", QStringLiteral("_Vyprázdnit"), "Vymazat");
    m_close = TlacitkoTisku(body, "FBClose", "91412", QString::fromUtf8(kDesignClose), "Zavrit");
    m_tisk = TlacitkoTisku(body, "FBTisk", "91425", QStringLiteral("_Tisk"), "Tisk");
    QuorixButton* naMobil = TlacitkoTisku(body, "FBNaMobil", "NM000;NM001", QStringLiteral("Na mobil"), "NaMobil");
    naMobil->setEnabled(Okna::existuje(QStringLiteral("FNaMobil")));
    // The lines are read at the click, so the request carries the right list as it stands then.
    connect(naMobil, &QAbstractButton::clicked, this,
            [this] { Okna::otevrit(QStringLiteral("FNaMobil"), ZadaniNakupu(lines(m_seznam2))); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_vymazat);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(naMobil);
    buttons->addWidget(m_tisk);

    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 2);
    // The left list spans rows 1 and 2, while the right one takes row 1 only and leaves row 2 to
    // the edit box below it.
    grid->addWidget(m_seznam1, 1, 0, 2, 1);
    grid->addLayout(middle, 1, 1, 2, 1);
    grid->addWidget(m_seznam2, 1, 2);
    grid->addLayout(side, 1, 3);
    grid->addLayout(editRow, 2, 2, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(3, 44);
    outer->addWidget(body, 1);
    resize(760, 520);

    connect(m_pridat, &QToolButton::clicked, this, &FShopping::Pridat);
    connect(m_pridatVse, &QToolButton::clicked, this, &FShopping::PridatVse);
    connect(m_odebrat, &QToolButton::clicked, this, &FShopping::Odebrat);
    connect(m_odebratVse, &QToolButton::clicked, this, &FShopping::OdebratVse);
    connect(m_nahoru, &QToolButton::clicked, this, &FShopping::Nahoru);
    connect(m_dolu, &QToolButton::clicked, this, &FShopping::Dolu);
    connect(m_okEdit, &QToolButton::clicked, this, &FShopping::OkEditText);
    connect(m_insert, &QToolButton::clicked, this, &FShopping::InsertText);
    connect(m_vymazat, &QAbstractButton::clicked, this, &FShopping::Vymazat);
    connect(m_close, &QAbstractButton::clicked, this, &FShopping::Zavrit);
    connect(m_tisk, &QAbstractButton::clicked, this, &FShopping::Tisk);
    connect(m_seznam1, &QListWidget::itemDoubleClicked, this, &FShopping::Pridat);
    connect(m_seznam2, &QListWidget::itemDoubleClicked, this, &FShopping::Odebrat);
    connect(m_seznam1, &QListWidget::itemClicked, this, &FShopping::pravidloKliku);
    connect(m_seznam2, &QListWidget::itemClicked, this, &FShopping::pravidloKliku2);
    // The edit box follows the current line only while the list has the focus, so row changes made
    // from the edit box leave its text alone. The row is -1 when no line is current, as after
    // clear(), and item(-1) would be null.
    connect(m_seznam2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_seznam2->hasFocus())
            m_edit->setText(m_seznam2->item(row)->text());
    });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ZobrazeniNapovedy(QStringLiteral("\\naklistek.htm"), QStringLiteral("#")); });
}

void FShopping::inicializace()
{
    // When this returns early the design captions stay, and sestaveni() calls the method again at
    // a later showing because the close button still has its old caption.
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FShopping::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and does not count as an opening.
    if (!e->spontaneous())
        sestaveni();
}

void FShopping::sestaveni()
{
    MainWindowServices* main = MainWindow();
    // Kept because the progress messages below overwrite this status field; it is put back after
    // the merge.
    m_stav = main ? main->statusText(4) : QString();
    if (m_close->Caption() == QString::fromUtf8(kDesignClose))
        inicializace();
    // Every showing: the workspace colour may have changed in the settings since.
    QPalette p = m_panel->palette();
    if (main) {
        p.setColor(QPalette::Window, main->colours().FCAplicationWorkspace);
        p.setColor(QPalette::WindowText, KontrastniText(main->colours().FCAplicationWorkspace));
    }
    m_panel->setPalette(p);
    // The lists are already filled for this opening, so showing the window again must not discard
    // the user's moves and edits.
    if (ZadanoPocetPorci)
        return;
    m_edit->clear();
    m_seznam1->clear();
    m_seznam2->clear();
    QTextDocument* basket = kosik();
    // The basket's text is read further down, after this call, so lines put into the document by
    // then are included. NoKosik remembers that it started empty, and zavreni() then empties it
    // again.
    if (basket && basket->isEmpty()) {
        Okna::otevrit(QStringLiteral("NakupniKosik"));
        NoKosik = true;
    } else {
        NoKosik = false;
    }
    auto status = [main](const QString& text) {
        if (main)
            main->setStatusText(4, text);
    };
    status(TextLokalizace(QStringLiteral("11209")) + QStringLiteral("..."));
    QString text = basket ? basket->toPlainText() : QString();
    // toPlainText() parts paragraphs with a bare line feed, but the merge is given CR LF pairs:
    // "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Set before the merge, so a further show event arriving while it runs returns at the check
    // above instead of starting a second fill.
    ZadanoPocetPorci = true;
    if (!text.isEmpty())
        m_seznam1->addItems(SestaveniNakupnihoSeznamu(text, [&](int i) { status(TextSlucovani(i)); }));
    status(m_stav);
    pravidloKliku();
}

// Enables the moving buttons and printing by what the lists hold.
void FShopping::pravidloKliku()
{
    const bool left = m_seznam1->count() > 0;
    const bool right = m_seznam2->count() > 0;
    m_pridat->setEnabled(left);
    m_pridatVse->setEnabled(left);
    m_odebrat->setEnabled(right);
    m_odebratVse->setEnabled(right);
    m_tisk->setEnabled(right);
}

// Without a current line the edit box keeps its text, so a caller that wants it empty has to clear
// it first, as Odebrat() does.
void FShopping::pravidloKliku2()
{
    if (QListWidgetItem* item = m_seznam2->currentItem())
        m_edit->setText(item->text());
    pravidloKliku();
}

// Moves the selected left line to the end of the right list. With nothing selected the first call
// only selects the top line, and the next one moves it.
void FShopping::Pridat()
{
    const int row = m_seznam1->currentRow();
    if (row < 0 || !m_seznam1->currentItem()->isSelected()) {
        if (m_seznam1->count() > 0)
            m_seznam1->setCurrentRow(0);
        return;
    }
    // takeItem() gives up ownership of the item and addItem() hands it to the other list, so the
    // item itself moves and nothing needs deleting.
    m_seznam2->addItem(m_seznam1->takeItem(row));
    // Selects the line that moved up into the gap, or the new last one: taking row 2 of 3 leaves 2
    // lines, and min(2, 1) gives row 1.
    if (m_seznam1->count() > 0)
        m_seznam1->setCurrentRow(std::min(row, m_seznam1->count() - 1));
    pravidloKliku();
    // With the focus back in the list, pressing Enter repeatedly moves one line after another.
    m_seznam1->setFocus(Qt::OtherFocusReason);
}

void FShopping::PridatVse()
{
    // The texts have to be copied before clear(), which deletes the items. They are appended
    // behind what the right list already holds.
    m_seznam2->addItems(lines(m_seznam1));
    m_seznam1->clear();
    pravidloKliku();
}

void FShopping::Odebrat()
{
    const int row = m_seznam2->currentRow();
    if (row < 0 || !m_seznam2->currentItem()->isSelected())
        return;
    m_seznam1->addItem(m_seznam2->takeItem(row));
    // True when the last line was taken: removing row 2 of 3 leaves a count of 2, so row 1 is
    // selected. The cleared edit box stays empty only if no line is left; otherwise
    // pravidloKliku2() fills it with the new current line.
    if (row >= m_seznam2->count()) {
        if (m_seznam2->count() > 0)
            m_seznam2->setCurrentRow(m_seznam2->count() - 1);
        m_edit->clear();
    } else {
        m_seznam2->setCurrentRow(row);
    }
    pravidloKliku2();
    m_seznam2->setFocus(Qt::OtherFocusReason);
}

void FShopping::OdebratVse()
{
    m_seznam1->addItems(lines(m_seznam2));
    m_seznam2->clear();
    m_edit->clear();
    pravidloKliku();
}

void FShopping::Nahoru()
{
    const int row = m_seznam2->currentRow();
    if (row <= 0)
        return;
    // The line is taken out before the insertion happens, as an argument is evaluated before the
    // call. Row 2 goes back in at 1, above its former neighbour.
    m_seznam2->insertItem(row - 1, m_seznam2->takeItem(row));
    m_seznam2->setCurrentRow(row - 1);
}

void FShopping::Dolu()
{
    const int row = m_seznam2->currentRow();
    if (row < 0 || row >= m_seznam2->count() - 1)
        return;
    // Taking row 1 out moves the line from row 2 up to 1, so inserting at 2 lands just behind it.
    // The check above keeps the last line, and so a single one, where it is.
    m_seznam2->insertItem(row + 1, m_seznam2->takeItem(row));
    m_seznam2->setCurrentRow(row + 1);
}

// Replaces the current right line with the edit box's text and steps to the next line, staying put
// on the last. Empty text is refused, so a line cannot be blanked this way.
void FShopping::OkEditText()
{
    const int row = m_seznam2->currentRow();
    if (m_edit->text().isEmpty() || row < 0)
        return;
    m_seznam2->item(row)->setText(m_edit->text());
    if (row < m_seznam2->count() - 1)
        m_seznam2->setCurrentRow(row + 1);
}

void FShopping::InsertText()
{
    if (m_edit->text().isEmpty())
        return;
    const int at = m_seznam2->currentRow() + 1; // the top when none is selected
    m_seznam2->insertItem(at, m_edit->text());
    // The new line becomes current, so the next insertion goes below it and lines typed in
    // sequence keep their order.
    m_seznam2->setCurrentRow(at);
    pravidloKliku();
}

// Empties the basket document and the left list; lines already moved to the right stay and can
// still be printed.
void FShopping::Vymazat()
{
    if (QTextDocument* basket = kosik())
        basket->setPlainText(QString());
    m_seznam1->clear();
    pravidloKliku();
}

void FShopping::Tisk()
{
    ZpravaBezTiskarny(this);
    const VytiskNakupu vytisk = SestaveniVytiskuNakupu(lines(m_seznam2), QDate::currentDate());
    m_text->setText(QString());
    for (const UsekVytisku& u : vytisk.useky) {
        // Each run is appended with an empty selection at the end, then selected again to be
        // formatted. If the length grows from 10 to 15, select(10, 5) covers just the new text.
        const int from = m_text->length();
        m_text->select(from, 0);
        m_text->setSelText(u.text);
        m_text->select(from, m_text->length() - from);
        // Set for plain runs too, so that bold does not carry over from the run before.
        m_text->setSelBold(u.tucne);
        if (u.legenda)
            m_text->setSelFontSize(kVelikostLegendy);
    }
    m_text->select(0, 0);
    FPrint* print = FPrint::instance();
    if (!print)
        return;
    // The printout must be in the FPrint window before the next call, because the preview code
    // reads that window and not m_text.
    print->vlozitCiziDokument(m_text->rtf());
    FPreview::DocPrintProc(QStringLiteral("Nakupni seznam.pdf"));
}

// What closing does, whether the window hides or unloads.
void FShopping::zavreni()
{
    // Clearing both flags makes a second call harmless, which matters because one closing can come
    // through here twice. It also lets the next showing fill the lists afresh.
    if (NoKosik) {
        if (QTextDocument* basket = kosik())
            basket->setPlainText(QString());
    }
    NoKosik = false;
    ZadanoPocetPorci = false;
}

void FShopping::Zavrit()
{
    zavreni();
    done(QDialog::Rejected);
}

// Esc reaches a dialog as reject(), so the override makes it clean up just like the close button.
void FShopping::reject()
{
    Zavrit();
}

// QDialog::closeEvent() calls reject() on a visible dialog, which runs zavreni() once more through
// Zavrit(); by then the flags are clear. Zavrit() on its own does not set m_uvolnit.
void FShopping::closeEvent(QCloseEvent* e)
{
    m_uvolnit = true;
    zavreni();
    QDialog::closeEvent(e);
}

bool FShopping::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries KeypadModifier; unless it is masked out, the
        // comparisons with NoModifier would fail for that key.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == m_seznam1) {
            if ((enter || k->key() == Qt::Key_Insert) && mods == Qt::NoModifier) {
                Pridat();
                return true;
            }
            if (k->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) {
                PridatVse();
                return true;
            }
        } else if (watched == m_seznam2) {
            if ((enter || k->key() == Qt::Key_Delete) && mods == Qt::NoModifier) {
                Odebrat();
                return true;
            }
            if (k->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) {
                OdebratVse();
                return true;
            }
            // With fewer than two lines there is nothing to reorder, and the key goes on to the
            // list as usual.
            if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && mods == Qt::ShiftModifier
                && m_seznam2->count() > 1) {
                k->key() == Qt::Key_Up ? Nahoru() : Dolu();
                return true;
            }
        } else if (watched == m_edit && enter) {
            if (mods == Qt::ControlModifier)
                InsertText();
            else if (mods == Qt::NoModifier)
                OkEditText();
            // Enter is swallowed whatever the modifiers, as the dialog would otherwise take it as
            // a press of its default button.
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && watched == m_seznam2) {
        // Coming back to the list loads its selected line into the edit box, or empties the box so
        // that no text from elsewhere seems to belong to a line.
        QListWidgetItem* item = m_seznam2->currentItem();
        if (item && item->isSelected())
            m_edit->setText(item->text());
        else
            m_edit->clear();
        pravidloKliku();
    }
    return QDialog::eventFilter(watched, e);
}
