#include "recipes/FRead.h"

#include "core/Categories.h"
#include "core/Colours.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "toolkit/Localisation.h"
#include "core/PickedRecipes.h"
#include "core/Pictures.h"
#include "toolkit/QuorixButton.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "recipes/RecipeSave.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The close button's caption before localisation: while it still reads so, the window has not
// been localised yet (it was created while the program was closing).
const QString kDesignClose = QStringLiteral("_Zavřít");
// Field colours: edit mode, view mode.
const QColor kEditBack(0xF3, 0xF3, 0xF3);
const QColor kViewBack(0xFF, 0xFF, 0xFF);
// What the user may type into the one-line fields.
constexpr int kDelkaNazvu = 100;
constexpr int kDelkaAutora = 100;
constexpr int kDelkaPoznamky = 255;
// The picture frame keeps the proportions of the stored layout (3165 x 2295).
const QSize kPictureFrame(320, 232);

QPointer<FRead>& theWindow()
{
    static QPointer<FRead> w;
    return w;
}

qreal pixelRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QPixmap canvas(int size)
{
    const qreal dpr = pixelRatio();
    QPixmap pm(static_cast<int>(std::ceil(size * dpr)), static_cast<int>(std::ceil(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

// The window's own pictures: a rating star, the favourite heart and the yes / no marks.
QPixmap hvezda(bool full, int size = 20)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    const QPointF c(size / 2.0, size / 2.0 + size * 0.04);
    const double outer = size * 0.47;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(full ? QColor(0xC7, 0x8A, 0x00) : QColor(0xB4, 0xB4, 0xB4), 1.1, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(full ? QColor(0xF7, 0xB5, 0x00) : QColor(0xEC, 0xEC, 0xEC));
    p.drawPath(star);
    return pm;
}

QPixmap srdce(bool on, int size = 20)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath heart;
    heart.moveTo(s * 0.5, s * 0.86);
    heart.cubicTo(s * 0.12, s * 0.58, s * 0.04, s * 0.36, s * 0.16, s * 0.22);
    heart.cubicTo(s * 0.28, s * 0.08, s * 0.46, s * 0.12, s * 0.5, s * 0.30);
    heart.cubicTo(s * 0.54, s * 0.12, s * 0.72, s * 0.08, s * 0.84, s * 0.22);
    heart.cubicTo(s * 0.96, s * 0.36, s * 0.88, s * 0.58, s * 0.5, s * 0.86);
    p.setPen(QPen(on ? QColor(0xB0, 0x1C, 0x3C) : QColor(0x9A, 0x9A, 0x9A), 1.4, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(on ? QColor(0xE0, 0x2F, 0x55) : QColor(Qt::transparent));
    p.drawPath(heart);
    return pm;
}

QPixmap anoNe(bool yes, int size = 18)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(yes ? QColor(0x2E, 0x9E, 0x48) : QColor(0xC4, 0xC4, 0xC4));
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (yes) {
        QPainterPath tick;
        tick.moveTo(s * 0.28, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.68);
        tick.lineTo(s * 0.73, s * 0.35);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    }
    return pm;
}

// Texts in the window use LF; stored texts use CR LF.
QString naUlozeni(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString naZobrazeni(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Stored length: a line break counts as CR LF.
qsizetype delkaUlozeni(const QString& text)
{
    return text.size() + text.count(QLatin1Char('\n'));
}

// A multi-line box whose typed and pasted input stops at a maximum length, as a text box's
// MaxLength does; texts put in by the program are not cut.
class OmezenyText : public QPlainTextEdit {
public:
    OmezenyText(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_max(maxLength) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString typed = e->text();
        const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || e->key() == Qt::Key_Return
                                                  || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
        if (inserts && !isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const qsizetype free = m_max - delkaUlozeni(toPlainText()) + delkaUlozeni(textCursor().selectedText());
            const qsizetype need = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? 2 : typed.size();
            if (need > free) {
                e->accept();
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString text = naZobrazeni(source->text());
        const qsizetype free = m_max - delkaUlozeni(toPlainText()) + delkaUlozeni(textCursor().selectedText());
        while (!text.isEmpty() && delkaUlozeni(text) > free)
            text.chop(1);
        textCursor().insertText(text);
        ensureCursorVisible();
    }

private:
    int m_max;
};

QLabel* popisek(QWidget* parent, const char* name, const char* key, const QString& design)
{
    auto* l = new QLabel(design, parent);
    l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    return l;
}

QuorixButton* tlacitko(QWidget* parent, const char* name, const char* tag, const QString& design,
                       const char* picture)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    if (picture)
        b->setPicture(Ikona(QString::fromLatin1(picture)));
    NastavTag(b, QString::fromLatin1(tag));
    return b;
}

// Typing stops at `limit` characters; a longer stored text is shown whole all the same.
void textSLimitem(QLineEdit* edit, const QString& text, int limit)
{
    edit->setMaxLength(qMax(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// Rule and format codes of a field, as the check reads them.
void kody(QWidget* control, const char* key, const char* rule, const char* format)
{
    control->setProperty("TextKey", QString::fromLatin1(key));
    control->setProperty("DataField", QString::fromLatin1(rule));
    control->setProperty("DataFormat", QString::fromLatin1(format));
}

// Labels the program shows without being asked to localise them (the servings hint).
QString porceText(int n)
{
    const char* key = n == 1 ? "RW002" : (n >= 2 && n <= 4) ? "RW003" : "RW004";
    return TextLokalizace(QStringLiteral("RW001")) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
           + TextLokalizace(QString::fromLatin1(key));
}
}

// ---- the one instance ----

FRead* FRead::instance()
{
    if (!theWindow())
        theWindow() = new FRead;
    return theWindow();
}

bool FRead::exists()
{
    return !theWindow().isNull();
}

void FRead::destroy()
{
    delete theWindow().data();
    theWindow() = nullptr;
}

void FRead::otevrit()
{
    FRead* w = instance();
    w->m_unload = false;
    w->exec();
    if (exists() && theWindow()->m_unload)
        destroy();
}

void FRead::otevritProhlizeni()
{
    FRead* w = instance();
    w->setRRezimNew(false);
    w->RezimRead(false);
    otevrit();
}

void FRead::otevritUpravu()
{
    FRead* w = instance();
    w->setRRezimNew(false);
    w->RezimRead(true);
    otevrit();
}

void FRead::otevritNovy()
{
    instance()->RezimNew();
    otevrit();
}

FRead::FRead(QWidget* parent) : QDialog(parent)
{
    build();
    initialise();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// ---- building ----

void FRead::build()
{
    setObjectName(QStringLiteral("FRead"));
    NastavTag(this, QStringLiteral("11324"));
    setWindowTitle(QStringLiteral("Recept"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24;
    const int medium = 190;

    m_nazev = new QLineEdit(this);
    m_nazev->setObjectName(QStringLiteral("FTNazev"));
    m_nazev->setMaxLength(kDelkaNazvu);
    QFont nameFont = m_nazev->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.15);
    m_nazev->setFont(nameFont);
    kody(m_nazev, "91401", "1", "");

    m_kategorie = new QComboBox(this);
    m_kategorie->setObjectName(QStringLiteral("FTKategorie"));
    m_kategorie->setMaxVisibleItems(20);
    m_kategorie->setMinimumWidth(280);
    kody(m_kategorie, "91402", "S", "");

    m_pocetOsob = new QLineEdit(this);
    m_pocetOsob->setObjectName(QStringLiteral("FTPocetOsob"));
    m_pocetOsob->setFixedWidth(narrow);
    m_pocetOsob->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kody(m_pocetOsob, "91428", "1", "0");

    m_prepocitavani = new QCheckBox(this);
    m_prepocitavani->setObjectName(QStringLiteral("FPrepocitavani"));
    m_pPrepocitavani = new QLabel(this);
    m_pPrepocitavani->setObjectName(QStringLiteral("FPPrepocitavani"));
    m_prepocetPorci = new QLabel(this);
    m_prepocetPorci->setObjectName(QStringLiteral("FLPrepocetPorci"));
    m_prepocetPorci->setStyleSheet(QStringLiteral("color: palette(mid);"));

    m_cas = new QLineEdit(this);
    m_cas->setObjectName(QStringLiteral("FTCasovaNarocnost"));
    m_cas->setFixedWidth(narrow);
    m_cas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kody(m_cas, "91403", "0", "0");

    m_narocnost = new QComboBox(this);
    m_narocnost->setObjectName(QStringLiteral("FTNarocnost"));
    m_narocnost->setFixedWidth(medium);
    kody(m_narocnost, "91405", "S", "");

    auto* rating = new QWidget(this);
    rating->setObjectName(QStringLiteral("FRating"));
    auto* ratingGrid = new QGridLayout(rating);
    m_ratingGrid = ratingGrid;
    ratingGrid->setContentsMargins(0, 0, 0, 0);
    ratingGrid->setHorizontalSpacing(2);
    ratingGrid->setVerticalSpacing(0);
    for (int col = 0; col < 4; ++col)
        ratingGrid->setColumnMinimumWidth(col, 24);
    for (int i = 0; i < 4; ++i) {
        m_hv[i] = new QRadioButton(rating);
        m_hv[i]->setObjectName(QStringLiteral("FHv%1").arg(i));
        m_hv[i]->setToolTip(QString::number(i));
        ratingGrid->addWidget(m_hv[i], 1, i, Qt::AlignCenter);
        connect(m_hv[i], &QRadioButton::clicked, this, [this, i] { klikHodnoceni(i); });
    }
    for (int i = 0; i < 3; ++i) {
        m_hvezda[i] = new QLabel(rating);
        m_hvezda[i]->setObjectName(QStringLiteral("FHvezda%1").arg(i + 1));
        m_hvezda[i]->setPixmap(hvezda(false));
        m_hvezda[i]->setAlignment(Qt::AlignCenter);
        m_hvezda[i]->setMinimumWidth(24);
        m_hvezda[i]->installEventFilter(this);
        ratingGrid->addWidget(m_hvezda[i], 0, i + 1, Qt::AlignCenter);
    }

    m_puvod = new QLineEdit(this);
    m_puvod->setObjectName(QStringLiteral("FTPuvod"));
    m_puvod->setFixedWidth(medium);
    m_puvod->setEnabled(false);
    kody(m_puvod, "91409", "0", "");

    m_vyzkouseno = new QCheckBox(this);
    m_vyzkouseno->setObjectName(QStringLiteral("FVyzkouseno"));
    m_pVyzkouseno = new QLabel(this);
    m_pVyzkouseno->setObjectName(QStringLiteral("FPVyzkouseno"));

    m_datum = new QLineEdit(this);
    m_datum->setObjectName(QStringLiteral("FTDatum"));
    m_datum->setFixedWidth(medium);
    kody(m_datum, "91449", "1", "dd.MM.yyyy");

    m_autor = new QLineEdit(this);
    m_autor->setObjectName(QStringLiteral("FTAutor"));
    m_autor->setMaxLength(kDelkaAutora);
    kody(m_autor, "91408", "0", "");

    m_poznamka = new QLineEdit(this);
    m_poznamka->setObjectName(QStringLiteral("FTPoznamka"));
    m_poznamka->setMaxLength(kDelkaPoznamky);
    kody(m_poznamka, "91445", "0", "");

    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("FID"));
    m_id->setVisible(false);

    QWidget* picturePanel = buildPicturePanel();

    // Tabs over the two recipe texts.
    m_zalozka = new QTabBar(this);
    m_zalozka->setObjectName(QStringLiteral("FZalozka"));
    m_zalozka->setExpanding(false);
    m_zalozka->setDrawBase(false);
    m_zalozka->setFocusPolicy(Qt::TabFocus);
    m_zalozka->addTab(QStringLiteral("Vše"));
    m_zalozka->addTab(QStringLiteral("Suroviny"));
    m_zalozka->addTab(QStringLiteral("Postup"));
    NastavTagZalozky(m_zalozka, 0, QStringLiteral("91422"));
    NastavTagZalozky(m_zalozka, 1, QStringLiteral("91423"));
    NastavTagZalozky(m_zalozka, 2, QStringLiteral("91424"));
    NastavTag(m_zalozka, QStringLiteral("1")); // a tab strip localises its tabs by their own tags

    m_textArea = new QFrame(this);
    m_textArea->setObjectName(QStringLiteral("FTextArea"));
    static_cast<QFrame*>(m_textArea)->setFrameShape(QFrame::StyledPanel);
    auto* texts = new QHBoxLayout(m_textArea);
    texts->setContentsMargins(8, 8, 8, 8);
    texts->setSpacing(8);
    m_suroviny = new OmezenyText(1275, m_textArea);
    m_suroviny->setObjectName(QStringLiteral("FTSuroviny"));
    m_postup = new OmezenyText(5100, m_textArea);
    m_postup->setObjectName(QStringLiteral("FTPostup"));
    for (QPlainTextEdit* box : {m_suroviny, m_postup}) {
        box->setTabChangesFocus(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setMinimumHeight(200);
    }
    kody(m_suroviny, "91406", "0", "");
    kody(m_postup, "91407", "1", "");
    texts->addWidget(m_suroviny, 1);
    texts->addWidget(m_postup, 1);
    m_textArea->installEventFilter(this);

    m_jednotky = new QuorixButton(m_textArea);
    m_jednotky->setObjectName(QStringLiteral("FBJednotky"));
    m_jednotky->setCaption(QString());
    m_jednotky->setPictureSize(QuorixButton::Small);
    m_jednotky->setPicture(Ikona(QStringLiteral("Jednotky")));
    m_jednotky->setRaised(true);
    m_jednotky->setFixedSize(24, 24);
    m_jednotky->setVisible(false);
    NastavTag(m_jednotky, QStringLiteral(";RW012"));
    connect(m_jednotky, &QuorixButton::MouseMove, this, [this] { mysNadJednotkami(); });
    connect(m_jednotky, &QAbstractButton::clicked, this, [this] { klikJednotky(); });

    // Bottom row.
    m_help = ObrazekNapovedy(this, QStringLiteral("\\editace.htm"), QStringLiteral("#"));
    m_del = tlacitko(this, "FBDel", "91440", QStringLiteral("_Smazat"), "Vymazat");
    m_tisk = tlacitko(this, "FBTisk", ";M9000", QString(), "Tisk");
    m_kosik = tlacitko(this, "FBKosik", ";M9001", QString(), "KosikFronta");
    for (QuorixButton* b : {m_tisk, m_kosik})
        b->setFixedSize(40, 32);
    m_oblibeny = new QToolButton(this);
    m_oblibeny->setObjectName(QStringLiteral("FBOblibeny"));
    m_oblibeny->setCheckable(true);
    m_oblibeny->setAutoRaise(true);
    m_oblibeny->setIconSize(QSize(20, 20));
    m_oblibeny->setFixedSize(40, 32);
    NastavTag(m_oblibeny, QStringLiteral(";M9002"));
    m_new = tlacitko(this, "FBNew", "91413", QStringLiteral("_Nový"), "Novy");
    m_close = tlacitko(this, "FBClose", "91412", kDesignClose, "Zavrit");
    m_edit = tlacitko(this, "FBEdit", "91411", QStringLiteral("_Upravit"), "Oprava");
    m_save = tlacitko(this, "FBSave", "91414", QStringLiteral("_Uložit"), "Ulozit");
    for (QuorixButton* b : {m_del, m_new, m_close, m_edit, m_save})
        b->setMinimumWidth(112);

    // Layout: the fields on the left, the picture on the right, the texts below.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    auto addLabel = [&](QLabel* l, int row, int col) { grid->addWidget(l, row, col, Qt::AlignLeft | Qt::AlignVCenter); };

    addLabel(popisek(this, "FLNazev", "91401", QStringLiteral("Název:")), 0, 0);
    grid->addWidget(m_nazev, 0, 1, 1, 5);

    addLabel(popisek(this, "FLKategorie", "91402", QStringLiteral("Kategorie:")), 1, 0);
    grid->addWidget(m_kategorie, 1, 1, 1, 3, Qt::AlignLeft);

    addLabel(popisek(this, "FLPocetOsob", "91428", QStringLiteral("Počet osob:")), 2, 0);
    grid->addWidget(m_pocetOsob, 2, 1, Qt::AlignLeft);
    addLabel(popisek(this, "FLPrepocitavani", "91446", QStringLiteral("Přepočítávat:")), 2, 2);
    auto* recalc = new QHBoxLayout;
    recalc->setSpacing(6);
    recalc->addWidget(m_prepocitavani);
    recalc->addWidget(m_pPrepocitavani);
    recalc->addWidget(m_prepocetPorci);
    recalc->addStretch(1);
    grid->addLayout(recalc, 2, 3);

    addLabel(popisek(this, "FLCas", "91403", QStringLiteral("Doba přípravy:")), 3, 0);
    auto* time = new QHBoxLayout;
    time->setSpacing(6);
    time->addWidget(m_cas);
    time->addWidget(popisek(this, "FLMinut", "91404", QStringLiteral("min")));
    time->addStretch(1);
    grid->addLayout(time, 3, 1);

    addLabel(popisek(this, "FLNarocnost", "91405", QStringLiteral("Náročnost:")), 4, 0);
    grid->addWidget(m_narocnost, 4, 1, Qt::AlignLeft);
    addLabel(popisek(this, "FLHodnoceni", "91410", QStringLiteral("Hodnocení:")), 4, 2);
    grid->addWidget(rating, 4, 3, Qt::AlignLeft | Qt::AlignVCenter);

    addLabel(popisek(this, "FLPuvod", "91409", QStringLiteral("Původ:")), 5, 0);
    grid->addWidget(m_puvod, 5, 1, Qt::AlignLeft);
    addLabel(popisek(this, "FLVyzkouseno", "91435", QStringLiteral("Vyzkoušeno:")), 5, 2);
    auto* tried = new QHBoxLayout;
    tried->setSpacing(6);
    tried->addWidget(m_vyzkouseno);
    tried->addWidget(m_pVyzkouseno);
    tried->addStretch(1);
    grid->addLayout(tried, 5, 3);

    addLabel(popisek(this, "FLDatum", "91449", QStringLiteral("Přidáno:")), 6, 0);
    grid->addWidget(m_datum, 6, 1, Qt::AlignLeft);

    addLabel(popisek(this, "FLAutor", "91408", QStringLiteral("Autor:")), 7, 0);
    grid->addWidget(m_autor, 7, 1, 1, 3);

    addLabel(popisek(this, "FLPoznamka", "91445", QStringLiteral("Poznámka:")), 8, 0);
    grid->addWidget(m_poznamka, 8, 1, 1, 3);

    grid->addWidget(picturePanel, 1, 5, 8, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(4, 12);

    auto* tabsRow = new QHBoxLayout;
    tabsRow->setSpacing(6);
    tabsRow->addWidget(m_zalozka, 0, Qt::AlignBottom);
    tabsRow->addStretch(1);
    tabsRow->addWidget(m_vymazat, 0, Qt::AlignTop);
    tabsRow->addWidget(m_pastePicture, 0, Qt::AlignTop);
    tabsRow->addWidget(m_insertPicture, 0, Qt::AlignTop);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_help);
    buttons->addSpacing(4);
    buttons->addWidget(m_del);
    buttons->addSpacing(12);
    buttons->addWidget(m_tisk);
    buttons->addWidget(m_kosik);
    buttons->addWidget(m_oblibeny);
    buttons->addStretch(1);
    buttons->addWidget(m_new);
    buttons->addWidget(m_close);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_save);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 12);
    main->setSpacing(8);
    main->addLayout(grid);
    main->addSpacing(6);
    auto* textsBox = new QVBoxLayout;
    textsBox->setSpacing(0);
    textsBox->addLayout(tabsRow);
    textsBox->addWidget(m_textArea, 1);
    main->addLayout(textsBox, 1);
    main->addSpacing(4);
    main->addWidget(line);
    main->addLayout(buttons);
    resize(980, 760);
    setMinimumSize(860, 640);

    // Handlers.
    connect(m_prepocitavani, &QCheckBox::toggled, this, [this] { obnovitIkony(); });
    connect(m_vyzkouseno, &QCheckBox::toggled, this, [this] { obnovitIkony(); });
    connect(m_oblibeny, &QToolButton::toggled, this, [this] { klikOblibeny(); });
    connect(m_zalozka, &QTabBar::currentChanged, this, [this](int tab) { ZobrazeniZalozky(tab); });
    connect(m_nazev, &QLineEdit::textChanged, this, [this] { aktualizovatTitulek(); });
    connect(m_datum, &QLineEdit::textChanged, this, [this] { m_datumOdmitnuto = false; });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { klikEdit(); });
    connect(m_new, &QAbstractButton::clicked, this, [this] { klikNew(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { klikClose(); });
    connect(m_del, &QAbstractButton::clicked, this, [this] { klikDel(); });
    connect(m_tisk, &QAbstractButton::clicked, this, [this] { klikTisk(); });
    connect(m_kosik, &QAbstractButton::clicked, this, [this] { klikKosik(); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { klikSave(); });
    connect(m_insertPicture, &QAbstractButton::clicked, this, [this] { klikInsertPicture(); });
    connect(m_vymazat, &QAbstractButton::clicked, this, [this] { klikVymazat(); });
    connect(m_pastePicture, &QAbstractButton::clicked, this, [this] { vlozitObrazekZeSchranky(); });
    for (QWidget* w : {static_cast<QWidget*>(m_pocetOsob), static_cast<QWidget*>(m_cas),
                       static_cast<QWidget*>(m_datum)})
        w->installEventFilter(this);
    PripojeniHorkychKlaves(this);
    // F2 and F4 press the new and edit buttons while they are there; F1 opens the help.
    auto functionKey = [this](Qt::Key key, std::function<void()> run) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    functionKey(Qt::Key_F2, [this] { stisk(m_new); });
    functionKey(Qt::Key_F4, [this] { stisk(m_edit); });
    functionKey(Qt::Key_F1, [] { ZobrazeniNapovedy(QStringLiteral("\\editace.htm"), QStringLiteral("#")); });

    ZmenaHvezd(0);
    obnovitIkony();
    ZmenaSmajl();
}

QWidget* FRead::buildPicturePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FPicturePanel"));
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    m_ramObrazku = new QFrame(panel);
    m_ramObrazku->setObjectName(QStringLiteral("FRamObrazku"));
    m_ramObrazku->setFixedSize(kPictureFrame + QSize(2, 2));
    m_ramObrazku->setStyleSheet(QStringLiteral("QFrame#FRamObrazku { background: #f7f7f7; border: 1px solid #d6d6d6;"
                                               " border-radius: 4px; }"));
    auto* inside = new QVBoxLayout(m_ramObrazku);
    inside->setContentsMargins(1, 1, 1, 1);
    m_obrazekView = new QLabel(m_ramObrazku);
    m_obrazekView->setObjectName(QStringLiteral("FObrazek"));
    m_obrazekView->setAlignment(Qt::AlignCenter);
    m_obrazekView->setStyleSheet(QStringLiteral("QLabel#FObrazek { background: transparent; border: none;"
                                                " color: #9a9a9a; }"));
    m_obrazekView->setFocusPolicy(Qt::ClickFocus);
    m_obrazekView->installEventFilter(this);
    inside->addWidget(m_obrazekView);

    m_nazevObrazku = new QLineEdit(panel);
    m_nazevObrazku->setObjectName(QStringLiteral("FTObrazek"));
    m_nazevObrazku->setReadOnly(true);
    m_nazevObrazku->setFrame(false);
    m_nazevObrazku->setAlignment(Qt::AlignCenter);
    m_nazevObrazku->setFocusPolicy(Qt::NoFocus);
    m_nazevObrazku->setFixedWidth(kPictureFrame.width() + 2);
    QPalette pal = m_nazevObrazku->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, pal.color(group, QPalette::Window));
    m_nazevObrazku->setPalette(pal);
    kody(m_nazevObrazku, "91439", "0", "");

    m_vymazat = tlacitko(this, "FBVymazat", ";TA039", QString(), "Vymazat");
    m_vymazat->setFixedSize(32, 30);
    m_pastePicture = tlacitko(this, "FBPastePicture", ";RW007", QString(), "Vlozit");
    m_pastePicture->setFixedSize(32, 30);
    m_insertPicture = tlacitko(this, "FBInsertPicture", "91416", QStringLiteral("_Obrázek..."), "Obrazek");

    box->addWidget(m_ramObrazku);
    box->addWidget(m_nazevObrazku);
    box->addStretch(1);
    return panel;
}

void FRead::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    NaplneniKategoriiRead();
    NaplneniNarocnostiRead();
    m_obrazekView->setText(TextLokalizace(QStringLiteral("RW005")));
    aktualizovatTitulek();
}

void FRead::NaplneniKategoriiRead()
{
    // Keys: "S10" and the two-digit number for the main categories and the groups; "S11",
    // "S12", "S13", "S14" and the two-digit position for the sub-categories of groups 3, 7, 8, 9.
    auto text = [](const QString& prefix, int n) {
        const QString key = prefix + DoplneniZleva(QString::number(n), QStringLiteral("0"), 2);
        return TextLokalizace(key);
    };
    const QString main = QStringLiteral("S10");
    m_kategorie->clear();
    for (int n = 1; n <= 18; ++n)
        if (!JeSkupina(n))
            m_kategorie->addItem(text(main, n));
    const struct {
        int group;
        const char* prefix;
        int count;
    } groups[] = {{3, "S11", 24}, {7, "S12", 11}, {8, "S13", 3}, {9, "S14", 2}};
    for (const auto& g : groups) {
        m_kategorie->addItem(QStringLiteral("===") + text(main, g.group).toUpper() + QStringLiteral("==="));
        for (int i = 1; i <= g.count; ++i)
            m_kategorie->addItem(text(QString::fromLatin1(g.prefix), i));
    }
    m_kategorie->setCurrentIndex(-1);
}

void FRead::NaplneniNarocnostiRead()
{
    const QString prefix = QStringLiteral("L000");
    m_narocnost->clear();
    for (int i = 0; i <= 3; ++i) {
        const QString key = prefix + QString::number(i);
        m_narocnost->addItem(QString::number(i) + QStringLiteral(" - ") + TextLokalizace(key));
    }
    m_narocnost->setCurrentIndex(0);
}

// ---- activation and loading ----

void FRead::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        aktivace();
}

void FRead::aktivace()
{
    activateWindow();
    m_zmenaObrazku = false;
    m_id->clear();
    m_oblibeny->setChecked(false);
    ZmenaReceptu() = false;
    if (m_close->Caption() == kDesignClose)
        initialise();
    if (m_rezimNew) {
        m_nazev->setFocus(Qt::OtherFocusReason);
        m_oblibeny->setChecked(false);
    } else {
        m_rezimNacitani = true;
        ZobrazeniReceptu(VybraneID());
        m_rezimNacitani = false;
        if (m_save->isVisibleTo(this))
            m_nazev->setFocus(Qt::OtherFocusReason);
        else
            m_close->setFocus(Qt::OtherFocusReason);
    }
    aktualizovatTitulek();
    obnovitIkony();
    ZmenaSmajl();
    aktualizovatPrepocet();
    const bool printing = Okna::existuje(QStringLiteral("TiskReceptu"));
    m_tisk->setEnabled(printing);
    m_kosik->setEnabled(Okna::existuje(QStringLiteral("NakupniKosik")));
    ZmenaFokusuRead();
}

void FRead::ZobrazeniReceptu(const QString& id)
{
    UlozenyRecept r;
    if (!NacteniUlozenehoReceptu(id, &r))
        return;
    m_id->setText(r.id);
    textSLimitem(m_nazev, r.nazev, kDelkaNazvu);
    // A category without a name in the list leaves the list without a choice.
    const QString category = NazevKategorie(r.kategorie).toString();
    m_kategorie->setCurrentIndex(category.isEmpty() ? -1 : m_kategorie->findText(category, Qt::MatchExactly));
    // A recipe without an origin counts as the user's own.
    m_puvod->setText(NazevPuvodu(r.puvod.isNull() ? QVariant(0) : r.puvod).toString());
    textSLimitem(m_autor, r.autor, kDelkaAutora);
    m_pocetOsob->setText(VariantText(r.pocetOsob));
    m_cas->setText(VariantText(r.casovaNarocnost));
    const int rating = r.hodnoceni.toInt();
    vybratHodnoceni(rating >= 1 && rating <= 3 ? rating : 0);
    const int difficulty = r.narocnost.isNull() ? 0 : r.narocnost.toInt();
    m_narocnost->setCurrentIndex(difficulty >= 0 && difficulty < m_narocnost->count() ? difficulty : -1);
    m_vyzkouseno->setChecked(r.vyzkouseno);
    m_prepocitavani->setChecked(BoolNaCisloOpacne(r.neprepocitavat) == 1);
    textSLimitem(m_poznamka, r.poznamka, kDelkaPoznamky);
    m_oblibeny->setChecked(r.oblibeny);
    m_datum->setText(VariantText(r.datum).isEmpty() ? QString() : PrevodData(r.datum));
    m_suroviny->setPlainText(naZobrazeni(r.suroviny));
    m_postup->setPlainText(naZobrazeni(r.postup));
    m_ulozenyObrazek = r.obrazek;
    const bool dropped = NacteniObrazku(r.obrazek, r.id);
    // The name stays while the picture is shown or the user kept the reference.
    if (dropped)
        m_ulozenyObrazek.clear();
    m_nazevObrazku->setText(dropped ? QString() : r.obrazek);
}

bool FRead::zobrazitVybranyObrazek(const QString& path)
{
    // A file that is not there or is no picture leaves the picture shown as it was.
    const QImage picture = QFileInfo(path).isFile() ? NacteniObrazkuZeSouboru(path) : QImage();
    if (picture.isNull()) {
        Dialogs::message(TextLokalizace(QStringLiteral("RW009")), Msg::Exclamation, TextLokalizace(QStringLiteral("RW010")),
                         this);
        return false;
    }
    zobrazitObrazek(picture);
    return true;
}

bool FRead::NacteniObrazku(const QString& name, const QString& id)
{
    // The file of that name in Pictures, letter case ignored.
    const QString found = NajitObrazek(name);
    if (!found.isEmpty()) {
        const QImage picture = NacteniObrazkuZeSouboru(found);
        if (picture.isNull())
            vyprazdnitObrazek(); // there, but unreadable: shown without a picture, the name kept
        else
            zobrazitObrazek(picture);
        return false;
    }
    vyprazdnitObrazek();
    if (NazevSouboruObrazku(name).trimmed().isEmpty())
        return false;
    const QString question = TextLokalizace(QStringLiteral("11347")) + QStringLiteral(".\n")
                             + TextLokalizace(QStringLiteral("11348")) + QLatin1Char('?');
    if (Dialogs::message(question, Msg::Critical | Msg::YesNo, TextLokalizace(QStringLiteral("11349")), this)
        == Msg::Yes) {
        ZmenaReceptu() = true;
        ZruseniOdkazuNaObrazek(id);
        return true;
    }
    return false;
}

void FRead::zobrazitObrazek(const QImage& picture)
{
    m_obrazek = picture;
    const QSizeF shown = VelikostZobrazeni(QSizeF(picture.size()), QSizeF(kPictureFrame));
    const qreal dpr = devicePixelRatioF();
    QPixmap pm = QPixmap::fromImage(picture.scaled((shown * dpr).toSize(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation));
    pm.setDevicePixelRatio(dpr);
    m_obrazekView->setPixmap(pm);
}

void FRead::vyprazdnitObrazek()
{
    m_obrazek = QImage();
    m_obrazekView->setPixmap(QPixmap());
    m_obrazekView->setText(TextLokalizace(QStringLiteral("RW005")));
    m_nazevObrazku->clear();
}

// ---- modes ----

void FRead::RezimRead(bool edits)
{
    m_rezimEdit = edits;
    m_close->setVisible(true);
    m_close->setDefault(!edits);
    m_save->setVisible(edits);
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_new), static_cast<QWidget*>(m_del),
                       static_cast<QWidget*>(m_tisk), static_cast<QWidget*>(m_kosik)})
        w->setVisible(!edits);
    for (QWidget* w : {static_cast<QWidget*>(m_insertPicture), static_cast<QWidget*>(m_vymazat),
                       static_cast<QWidget*>(m_pastePicture), static_cast<QWidget*>(m_nazevObrazku)})
        w->setVisible(edits);
    m_prepocitavani->setVisible(edits);
    m_vyzkouseno->setVisible(edits);
    for (QRadioButton* r : m_hv)
        r->setVisible(edits);
    for (QLabel* star : m_hvezda)
        star->setCursor(edits ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The column of rating 0 holds only its option button: in view mode the stars move left.
    m_ratingGrid->setColumnMinimumWidth(0, edits ? 24 : 0);

    m_suroviny->setReadOnly(!edits);
    m_postup->setReadOnly(!edits);
    const QList<QWidget*> fields = {m_nazev, m_kategorie, m_pocetOsob, m_cas, m_narocnost,
                                    m_puvod, m_datum,     m_autor,     m_poznamka};
    for (QWidget* w : fields)
        w->setEnabled(edits && w != m_puvod);
    for (QWidget* w : fields)
        obarvit(w, edits ? kEditBack : kViewBack);
    obarvit(m_suroviny, edits ? kEditBack : kViewBack);
    obarvit(m_postup, edits ? kEditBack : kViewBack);
    if (edits && m_obrazek.isNull())
        m_nazevObrazku->setEnabled(false);
    aktualizovatPrepocet();
}

void FRead::RezimNew()
{
    vybratHodnoceni(0);
    m_vyzkouseno->setChecked(false);
    setWindowTitle(TextLokalizace(QStringLiteral("11324")));
    for (QLineEdit* e : {m_nazev, m_pocetOsob, m_cas, m_puvod, m_datum, m_autor, m_poznamka, m_nazevObrazku})
        e->clear();
    m_nazev->setMaxLength(kDelkaNazvu);
    m_autor->setMaxLength(kDelkaAutora);
    m_poznamka->setMaxLength(kDelkaPoznamky);
    m_suroviny->clear();
    m_postup->clear();
    m_narocnost->setCurrentIndex(m_narocnost->count() > 0 ? 0 : -1);
    m_kategorie->setCurrentIndex(-1);
    m_puvod->setText(TextLokalizace(QStringLiteral("L1000")));
    vyprazdnitObrazek();
    m_ulozenyObrazek.clear();
    m_id->clear();
    m_prepocitavani->setChecked(true);
    m_datum->setText(Region::formatDate(QDate::currentDate()));
    m_rezimNew = true;
    RezimRead(true);
}

// ---- rating, tried, recalculation, favourite ----

void FRead::ZmenaHvezd(int hodnoceni)
{
    const int full = (hodnoceni >= 1 && hodnoceni <= 3) ? hodnoceni : 0;
    for (int i = 0; i < 3; ++i) {
        m_hvezda[i]->setPixmap(hvezda(i < full));
        m_hvezda[i]->setProperty("Plna", i < full);
    }
}

void FRead::vybratHodnoceni(int n)
{
    m_hv[n]->setChecked(true);
    klikHodnoceni(n);
}

void FRead::klikHodnoceni(int n)
{
    ZmenaHvezd(n);
    if (n >= 1 && Konfigurace(2) == QLatin1String("1"))
        m_vyzkouseno->setChecked(true);
}

int FRead::hodnoceni() const
{
    for (int i = 0; i < 4; ++i)
        if (m_hv[i]->isChecked())
            return i;
    return 0;
}

void FRead::obnovitIkony()
{
    m_pVyzkouseno->setPixmap(anoNe(m_vyzkouseno->isChecked()));
    m_pPrepocitavani->setPixmap(anoNe(m_prepocitavani->isChecked()));
    m_pVyzkouseno->setProperty("Ikona", m_vyzkouseno->isChecked() ? "A" : "N");
    m_pPrepocitavani->setProperty("Ikona", m_prepocitavani->isChecked() ? "A" : "N");
    aktualizovatPrepocet();
}

void FRead::ZmenaSmajl()
{
    const bool on = m_oblibeny->isChecked();
    m_oblibeny->setIcon(QIcon(srdce(on)));
    m_oblibeny->setProperty("Ikona", on ? "Oblibeny1" : "Oblibeny0");
}

void FRead::klikOblibeny()
{
    ZmenaSmajl();
    if (!m_id->text().isEmpty() && !m_rezimNacitani)
        ZapisOblibeneho(m_id->text(), m_oblibeny->isChecked());
}

// While recalculation is on, the servings the main window recalculates for stand beside the
// recipe's own number.
void FRead::aktualizovatPrepocet()
{
    const int servings = PocetPorci();
    const bool show = !m_rezimEdit && Konfigurace(5) == QLatin1String("True") && m_prepocitavani->isChecked()
                      && servings > 0;
    m_prepocetPorci->setText(show ? porceText(servings) : QString());
    m_prepocetPorci->setToolTip(show ? TextLokalizace(QStringLiteral("RW006")) : QString());
    m_prepocetPorci->setVisible(show);
}

void FRead::aktualizovatTitulek()
{
    const QString name = m_nazev->text();
    setWindowTitle(TextLokalizace(QStringLiteral("11324")) + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
}

// ---- tabs, focus colouring, the unit converter button ----

void FRead::ZobrazeniZalozky(int tab)
{
    m_suroviny->setVisible(tab != 2);
    m_postup->setVisible(tab != 1);
    if (m_save->isVisibleTo(this)) {
        (tab == 2 ? m_postup : m_suroviny)->setFocus(Qt::OtherFocusReason);
        ZmenaFokusuRead();
    }
}

QColor FRead::barvaFokusu() const
{
    if (MainWindowServices* main = HlavniOkno()) {
        const QColor c = main->barvy().FCFToolTip;
        if (c.isValid())
            return c;
    }
    const QColor stored = BarvaZBGR(VlastniBarvy().hodnoty[5]);
    return stored.isValid() ? stored : QColor(0xFF, 0xFA, 0xDC);
}

void FRead::obarvit(QWidget* control, const QColor& colour)
{
    QPalette pal = control->palette();
    const bool view = !m_rezimEdit;
    if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
        control->setAutoFillBackground(colour.isValid());
        pal.setColor(QPalette::Window, colour.isValid() ? colour : palette().color(QPalette::Window));
        control->setPalette(pal);
        return;
    }
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, colour);
        if (qobject_cast<QComboBox*>(control))
            pal.setColor(group, QPalette::Button, colour);
    }
    // Locked fields in view mode read like printed text, not greyed.
    const QPalette normal = QApplication::palette(control);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(QPalette::Disabled, role, view ? normal.color(QPalette::Active, role)
                                                    : normal.color(QPalette::Disabled, role));
    control->setPalette(pal);
}

void FRead::ZmenaFokusuRead()
{
    if (QApplication::focusWidget() != m_jednotky)
        m_jednotky->setVisible(false);
    m_butPrepnutiJednotky = false;
    if (!m_rezimEdit || m_barveni)
        return;
    m_barveni = true;
    QWidget* focus = QApplication::focusWidget();
    const QColor active = barvaFokusu();
    for (QWidget* w : {static_cast<QWidget*>(m_nazev), static_cast<QWidget*>(m_kategorie),
                       static_cast<QWidget*>(m_pocetOsob), static_cast<QWidget*>(m_cas),
                       static_cast<QWidget*>(m_narocnost), static_cast<QWidget*>(m_puvod),
                       static_cast<QWidget*>(m_datum), static_cast<QWidget*>(m_autor),
                       static_cast<QWidget*>(m_poznamka), static_cast<QWidget*>(m_suroviny),
                       static_cast<QWidget*>(m_postup)})
        obarvit(w, w == focus ? active : kEditBack);
    for (QWidget* w : {static_cast<QWidget*>(m_hv[0]), static_cast<QWidget*>(m_hv[1]), static_cast<QWidget*>(m_hv[2]),
                       static_cast<QWidget*>(m_hv[3]), static_cast<QWidget*>(m_vyzkouseno),
                       static_cast<QWidget*>(m_prepocitavani)})
        obarvit(w, w == focus ? active : QColor());
    m_barveni = false;
}

void FRead::focusChanged(QWidget* old, QWidget* now)
{
    if (!isVisible())
        return;
    const bool oldHere = old && old->window() == this;
    const bool nowHere = now && now->window() == this;
    if (!oldHere && !nowHere)
        return;
    const bool oldBox = oldHere && (old == m_suroviny || old == m_postup);
    const bool nowBox = nowHere && (now == m_suroviny || now == m_postup);
    if (oldBox && !nowBox) {
        ZmenaFokusuRead();
        if (now != m_jednotky)
            m_jednotky->setVisible(false);
    }
    if (nowBox) {
        m_textObjekt = static_cast<QPlainTextEdit*>(now);
        ZmenaFokusuRead();
        umistitJednotky();
    } else if (now == m_jednotky) {
        m_jednotky->setVisible(true);
    } else if (!oldBox) {
        ZmenaFokusuRead();
    }
}

void FRead::ButJednotky(bool zobrazeni, int textPoleTop, int textPoleRight)
{
    const int scrollBar = m_suroviny->verticalScrollBar()->sizeHint().width();
    m_jednotky->move(textPoleRight - m_jednotky->width() - scrollBar - 6, textPoleTop + 5);
    m_jednotky->raise();
    m_jednotky->setVisible(zobrazeni);
}

void FRead::umistitJednotky()
{
    QPlainTextEdit* box = m_textObjekt;
    if (!box || !box->isVisible())
        return;
    const QRect g = box->geometry();
    ButJednotky(true, g.top(), g.right() + 1);
}

void FRead::mysNadJednotkami()
{
    if (m_butPrepnutiJednotky)
        return;
    m_jednotky->setFocus(Qt::MouseFocusReason);
    m_jednotky->setVisible(true);
    m_butPrepnutiJednotky = true;
}

void FRead::klikJednotky()
{
    QString selected;
    if (m_textObjekt) {
        selected = m_textObjekt->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    }
    Okna::otevrit(QStringLiteral("FJednotky"), selected);
}

// ---- buttons ----

void FRead::klikEdit()
{
    if (odmitnutoDatem())
        return;
    RezimRead(true);
    m_nazev->setFocus(Qt::OtherFocusReason);
    m_puvod->setText(TextLokalizace(QStringLiteral("L1000")));
    ZmenaFokusuRead();
}

void FRead::klikNew()
{
    if (odmitnutoDatem())
        return;
    RezimNew();
    m_nazev->setFocus(Qt::OtherFocusReason);
    ZmenaFokusuRead();
}

void FRead::klikClose()
{
    if (odmitnutoDatem())
        return;
    if (m_nazev->isEnabled()) {
        const QString question = TextLokalizace(QStringLiteral("11306")) + QStringLiteral("?\n")
                                 + TextLokalizace(QStringLiteral("11307")) + QLatin1Char('.');
        if (Dialogs::message(question, Msg::Exclamation | Msg::YesNo | Msg::DefaultButton2,
                             TextLokalizace(QStringLiteral("11308")), this)
            != Msg::Yes)
            return;
    }
    hide();
}

void FRead::klikDel()
{
    if (odmitnutoDatem())
        return;
    if (m_id->text().isEmpty())
        return;
    VybraneID() = m_id->text();
    const bool deleted = HlavniOkno() ? HlavniOkno()->VymazatRecept() : VymazaniReceptu(VybraneID());
    if (deleted)
        hide();
}

void FRead::klikTisk()
{
    if (odmitnutoDatem())
        return;
    if (m_id->text().isEmpty())
        return;
    VybraneID() = m_id->text();
    Okna::otevrit(QStringLiteral("TiskReceptu"));
}

void FRead::klikKosik()
{
    if (odmitnutoDatem())
        return;
    if (m_id->text().isEmpty())
        return;
    VybraneID() = m_id->text();
    Okna::otevrit(QStringLiteral("NakupniKosik"));
}

bool FRead::Validace()
{
    QVector<KontrolaPole> fields;
    QVector<QWidget*> controls;
    for (const QString& name : PoradiKontroly()) {
        QWidget* c = findChild<QWidget*>(name);
        if (!c)
            continue;
        KontrolaPole p;
        p.nazev = name;
        p.klic = c->property("TextKey").toString();
        p.pravidlo = c->property("DataField").toString();
        p.format = c->property("DataFormat").toString();
        if (auto* combo = qobject_cast<QComboBox*>(c)) {
            p.seznam = true;
            p.vybrano = combo->currentIndex() >= 0;
            p.text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
            p.text = line->text();
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(c)) {
            p.text = box->toPlainText();
        }
        fields.append(p);
        controls.append(c);
    }
    const ChybaValidace chyba = ::Validace(fields, !m_obrazek.isNull());
    if (chyba.ok())
        return true;
    QWidget* c = controls.at(chyba.index);
    // A text box hidden by the chosen tab comes back into view before it takes the focus.
    if ((c == m_suroviny && m_zalozka->currentIndex() == 2) || (c == m_postup && m_zalozka->currentIndex() == 1))
        m_zalozka->setCurrentIndex(0);
    if (c->isEnabled() && c->isVisible())
        c->setFocus(Qt::OtherFocusReason);
    ZmenaFokusuRead();
    Dialogs::message(chyba.zprava, Msg::Critical, chyba.titulek, this);
    return false;
}

void FRead::klikSave()
{
    if (odmitnutoDatem())
        return;
    if (!Validace())
        return;
    FormularReceptu f;
    f.id = m_id->text();
    f.nazev = m_nazev->text();
    f.kategorie = m_kategorie->currentIndex() >= 0 ? m_kategorie->currentText() : QString();
    f.pocetOsob = m_pocetOsob->text();
    f.casovaNarocnost = m_cas->text();
    f.narocnost = m_narocnost->currentIndex();
    f.puvod = m_puvod->text();
    f.hodnoceni = hodnoceni();
    f.vyzkouseno = m_vyzkouseno->isChecked();
    f.prepocitavat = m_prepocitavani->isChecked();
    f.oblibeny = m_oblibeny->isChecked();
    f.datum = m_datum->text();
    f.autor = m_autor->text();
    f.poznamka = m_poznamka->text();
    f.suroviny = naUlozeni(m_suroviny->toPlainText());
    f.postup = naUlozeni(m_postup->toPlainText());
    f.obrazek = m_nazevObrazku->text();
    f.ulozenyObrazek = m_ulozenyObrazek;
    f.zmenaObrazku = m_zmenaObrazku;

    const VysledekUlozeni r = UlozeniReceptu(f, m_obrazek, NastaveniEditace::zKonfigurace());
    m_puvod->setText(f.puvod);
    m_cas->setText(f.casovaNarocnost);
    m_nazev->setText(f.nazev);
    if (r.stav != StavUlozeni::Ulozeno)
        return;

    ZmenaReceptu() = true;
    // The new recipe stands first in the grid, whatever the grid's filter and order.
    if (m_id->text().isEmpty() && HlavniOkno())
        HlavniOkno()->insertRecipeFirst(r.id);
    hide();
}

void FRead::klikInsertPicture()
{
    if (odmitnutoDatem())
        return;
    const QString path = DialogOtevrit(TextLokalizace(QStringLiteral("11203")),
                                       QStringLiteral("*.bmp; *.dib; *.gif; *.jpg; *.wmf; *.emf; *.ico"), QString());
    if (path == QLatin1String(kDialogZrusen))
        return;
    if (!zobrazitVybranyObrazek(path))
        return;
    m_nazevObrazku->setText(UnikatniNazevObrazku(path, !JeVeSlozceObrazku(path)));
    m_zmenaObrazku = true;
}

bool FRead::vlozitObrazekZeSchranky()
{
    if (odmitnutoDatem() || !m_rezimEdit)
        return false;
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull()) {
        Dialogs::message(TextLokalizace(QStringLiteral("RW011")), Msg::Information,
                         TextLokalizace(QStringLiteral("RW010")), this);
        return false;
    }
    zobrazitObrazek(picture);
    m_nazevObrazku->setText(TextLokalizace(QStringLiteral("RW008")));
    m_zmenaObrazku = true;
    return true;
}

void FRead::klikVymazat()
{
    if (odmitnutoDatem())
        return;
    m_nazevObrazku->clear();
    m_obrazek = QImage();
    m_obrazekView->setPixmap(QPixmap());
    m_obrazekView->setText(TextLokalizace(QStringLiteral("RW005")));
}

// ---- events ----

void FRead::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window without asking; its own buttons only hide it.
    m_unload = true;
    QDialog::closeEvent(event);
}

void FRead::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        klikClose();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FRead::datumOpusteno()
{
    QDate date;
    if (JeDatum(m_datum->text(), &date)) {
        m_datum->setText(Region::formatDate(date));
        return;
    }
    m_datumOdmitnuto = true;
    Dialogs::message(ZpravaNeplatnehoData(), Msg::Critical, TitulekNeplatnehoData(), this);
    QTimer::singleShot(0, m_datum, [this] { m_datum->setFocus(Qt::OtherFocusReason); });
}

void FRead::stisk(QuorixButton* button)
{
    if (!button->isVisible() || !button->isEnabled())
        return;
    button->setFocus(Qt::ShortcutFocusReason);
    button->AccessKeyEnter();
}

bool FRead::odmitnutoDatem()
{
    const bool refused = m_datumOdmitnuto;
    m_datumOdmitnuto = false;
    return refused;
}

bool FRead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Number fields take digits only from the keyboard.
        if ((watched == m_pocetOsob || watched == m_cas) && !key->text().isEmpty()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QChar c = key->text().at(0);
            if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
                return true;
        }
        if (watched == m_obrazekView && key->matches(QKeySequence::Paste)) {
            vlozitObrazekZeSchranky();
            return true;
        }
    } else if (type == QEvent::KeyRelease && watched == m_datum) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_T)
            m_datum->setText(Region::formatDate(QDate::currentDate()));
    } else if (type == QEvent::FocusOut && watched == m_datum) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                           || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (moved && isVisible() && m_rezimEdit && m_datum->isEnabled())
            datumOpusteno();
    } else if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_hvezda[i] && m_rezimEdit) {
                // In edit mode a star chooses its rating.
                m_hv[i + 1]->setChecked(true);
                klikHodnoceni(i + 1);
                return true;
            }
        }
    } else if (type == QEvent::Resize && watched == m_textArea) {
        if (m_jednotky->isVisible())
            QTimer::singleShot(0, this, [this] { umistitJednotky(); });
    }
    return QDialog::eventFilter(watched, event);
}
