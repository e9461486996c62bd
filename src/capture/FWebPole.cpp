// The lower half of the capture window: the twelve values on their tabs, adding the source's
// selection to them, and the import.
#include "capture/FWeb.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "capture/CaptureImport.h"
#include "capture/FWebProhlizec.h"
#include "toolkit/CategoryList.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "toolkit/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
using namespace Zachyceni;

// The largest picture shown (3405 x 2535 twips) and the room kept for it.
const QSize kRamObrazku(227, 169);

// Gives a transparent canvas of size logical pixels, backed by enough device pixels to stay sharp
// on a scaled screen: size 22 at a ratio of 1.25 is 27.5, rounded up to 28. Callers draw in
// logical coordinates because the ratio is set on the pixmap. Without an application object the
// ratio is 1.
QPixmap platno(int size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(int(std::ceil(size * dpr)), int(std::ceil(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it has to be filled before anything is painted on it.
    pm.fill(Qt::transparent);
    return pm;
}

// The tab pictures: a tick for a filled value, a question mark for an empty one.
QIcon znackaZalozky(bool vyplneno)
{
    const int s = 16;
    QPixmap pm = platno(s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(vyplneno ? QColor(0x2E, 0x9E, 0x48) : QColor(0xB8, 0xB8, 0xB8));
    // Half a pixel of inset on every side keeps the smoothed edge of the circle inside the canvas.
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (vyplneno) {
        QPainterPath tick;
        tick.moveTo(s * 0.28, s * 0.53);
        tick.lineTo(s * 0.44, s * 0.69);
        tick.lineTo(s * 0.73, s * 0.35);
        p.drawPath(tick);
    } else {
        QFont f = QApplication::font();
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
    }
    // Painting ends before the icon takes its copy of the pixmap.
    p.end();
    return QIcon(pm);
}

// Draws one rating star, gold when lit and grey when not, as a closed path through ten points.
QPixmap hvezda(bool rozsvicena)
{
    const int size = 22;
    QPixmap pm = platno(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // The centre sits a little low because a star reaches further up than down. At size 22 it lies
    // at y 11.88; the top point is 10.34 above it and the lower points about 8.37 below, which
    // leaves similar margins at both ends.
    const QPointF c(size / 2.0, size / 2.0 + size * 0.04);
    const double outer = size * 0.47, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer circle and odd ones on the inner, 36 degrees apart. The
        // first angle is -90 degrees, which is straight up since y grows downwards.
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(rozsvicena ? QColor(0xC7, 0x8A, 0x00) : QColor(0xB4, 0xB4, 0xB4), 1.1, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(rozsvicena ? QColor(0xF7, 0xB5, 0x00) : QColor(0xEC, 0xEC, 0xEC));
    p.drawPath(star);
    return pm;
}

// A borderless container for an editor made of several widgets, so that the whole group is shown
// or hidden with one call.
QFrame* ram(const char* name, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// The design text is the label's first caption; the key is attached as its tag for the
// localisation.
QLabel* popisek(const char* name, const char* key, const QString& design, QWidget* parent)
{
    auto* l = new QLabel(design, parent);
    l->setObjectName(QString::fromLatin1(name));
    NastavTag(l, QString::fromLatin1(key));
    return l;
}

// Texts in the editors use LF; the values use CR LF.
QString naZobrazeni(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// The line ends are folded to LF first and expanded afterwards. Replacing LF directly would turn
// an existing CR LF into CR CR LF. "a CRLF b LF c" becomes "a LF b LF c", then "a CRLF b CRLF c".
QString naHodnotu(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// Finds the first entry equal to the value when case is ignored, or -1. An empty value matches
// only an entry whose text is empty.
int polozkaSeznamu(const QComboBox* seznam, const QString& hodnota)
{
    const QString velka = hodnota.toUpper();
    for (int i = 0; i < seznam->count(); ++i)
        if (seznam->itemText(i).toUpper() == velka)
            return i;
    return -1;
}
}

// ---- building ----

QWidget* FWeb::buildFieldArea()
{
    // Builds the tab strip and the page holding all the editors, and returns the page alone. The
    // strip is a child of the window but not part of the page, so the caller has to place it.
    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("FTab"));
    m_tab->setExpanding(false);
    m_tab->setDrawBase(false);
    m_tab->setUsesScrollButtons(true);
    m_tab->setElideMode(Qt::ElideNone);
    m_tab->setIconSize(QSize(16, 16));
    NastavTag(m_tab, QStringLiteral("1")); // a tab strip localises its tabs by their own tags
    // The index of a tab serves as the index into m_pole throughout this class, so the
    // descriptions have to come in the order of the values. At first only the rating carries a
    // tick.
    for (const PopisHodnotyZachyceni& p : PopisyHodnotZachyceni()) {
        const int i = m_tab->addTab(znackaZalozky(p.hodnota == Hodnoceni), QStringLiteral("_%1").arg(p.hodnota + 1));
        NastavTagZalozky(m_tab, i, QString::fromLatin1(p.zalozka));
    }

    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("FStrankaPole"));
    page->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(10);

    m_text = new QPlainTextEdit(page);
    m_text->setObjectName(QStringLiteral("FText"));
    // The Tab key moves on to the next control instead of putting a tab character into the value.
    m_text->setTabChangesFocus(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text2 = new QLineEdit(page);
    m_text2->setObjectName(QStringLiteral("FText2"));
    m_text2->setMinimumHeight(28);

    m_min = ram("FFMin", page);
    auto* minLayout = new QHBoxLayout(m_min);
    minLayout->setContentsMargins(0, 0, 0, 0);
    minLayout->addWidget(popisek("Label6", "91404", QStringLiteral("_min"), m_min));
    m_min->setMinimumHeight(28);

    m_ramKategorie = ram("FFKategorie", page);
    auto* kat = new QHBoxLayout(m_ramKategorie);
    kat->setContentsMargins(0, 0, 0, 0);
    kat->setSpacing(8);
    kat->addWidget(popisek("Label4", "91402", QStringLiteral("_Kategorie:"), m_ramKategorie));
    m_kategorie = new QComboBox(m_ramKategorie);
    m_kategorie->setObjectName(QStringLiteral("FTKategorie"));
    OmezeniSeznamu(m_kategorie, 24);
    m_kategorie->setMinimumWidth(300);
    m_kategorie->setMinimumHeight(28);
    kat->addWidget(m_kategorie);

    m_ramNarocnost = ram("FFNarocnost", page);
    auto* nar = new QHBoxLayout(m_ramNarocnost);
    nar->setContentsMargins(0, 0, 0, 0);
    nar->setSpacing(8);
    nar->addWidget(popisek("Label5", "91405", QStringLiteral("_Náročnost:"), m_ramNarocnost));
    m_narocnost = new QComboBox(m_ramNarocnost);
    m_narocnost->setObjectName(QStringLiteral("FTNarocnost"));
    m_narocnost->setMinimumWidth(240);
    m_narocnost->setMinimumHeight(28);
    nar->addWidget(m_narocnost);

    m_ramHodnoceni = ram("FFHodnoceni", page);
    auto* hod = new QHBoxLayout(m_ramHodnoceni);
    hod->setContentsMargins(0, 0, 0, 0);
    hod->setSpacing(12);
    hod->addWidget(popisek("Label8", "91410", QStringLiteral("_Hodnocení:"), m_ramHodnoceni), 0, Qt::AlignBottom);
    auto* stars = new QGridLayout;
    stars->setHorizontalSpacing(6);
    stars->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        m_hv[i] = new QRadioButton(m_ramHodnoceni);
        m_hv[i]->setObjectName(QStringLiteral("FHv%1").arg(i));
        m_hv[i]->setToolTip(QString::number(i));
        // Buttons fill columns 0 to 3 of the lower row, and star i stands above button i + 1, so
        // the button for no rating has no star over it.
        stars->addWidget(m_hv[i], 1, i, Qt::AlignCenter);
        // clicked comes from the user and not from setChecked, so code that checks a button itself
        // must also call klikHodnoceni.
        connect(m_hv[i], &QRadioButton::clicked, this, [this, i] { klikHodnoceni(i); });
    }
    for (int i = 0; i < 3; ++i) {
        m_hvezda[i] = new QLabel(m_ramHodnoceni);
        m_hvezda[i]->setObjectName(QStringLiteral("FHvezda%1").arg(i + 1));
        m_hvezda[i]->setPixmap(hvezda(false));
        m_hvezda[i]->setAlignment(Qt::AlignCenter);
        m_hvezda[i]->setMinimumWidth(28);
        m_hvezda[i]->setCursor(Qt::PointingHandCursor);
        // A label has no click signal, so the window watches its events; kliknutiHvezdy picks out
        // the clicks.
        m_hvezda[i]->installEventFilter(this);
        stars->addWidget(m_hvezda[i], 0, i + 1, Qt::AlignCenter);
    }
    hod->addLayout(stars);

    m_ramObrazku = ram("FFObrazek", page);
    auto* obr = new QVBoxLayout(m_ramObrazku);
    obr->setContentsMargins(0, 0, 0, 0);
    m_obrazekView = new QLabel(m_ramObrazku);
    m_obrazekView->setObjectName(QStringLiteral("FObrazek"));
    m_obrazekView->setFrameShape(QFrame::StyledPanel);
    m_obrazekView->setAlignment(Qt::AlignCenter);
    // Four pixels more than the largest picture each way, 231 x 173, leaving room for the label's
    // own frame.
    m_obrazekView->setFixedSize(kRamObrazku + QSize(4, 4));
    obr->addWidget(m_obrazekView);

    m_check = new QCheckBox(QStringLiteral("_Přepočítávat"), page);
    m_check->setObjectName(QStringLiteral("FCheck"));
    NastavTag(m_check, QStringLiteral("91446"));

    m_vymazat = new QuorixButton(page);
    m_vymazat->setObjectName(QStringLiteral("FBVymazat"));
    m_vymazat->setCaption(QString());
    m_vymazat->setPictureSize(QuorixButton::Small);
    m_vymazat->setPicture(Ikona(QStringLiteral("Vymazat")));
    m_vymazat->setRaised(true);
    m_vymazat->setBorderEdged(true);
    m_vymazat->setFixedSize(32, 30);
    NastavTag(m_vymazat, QStringLiteral(";TA037"));

    h->addWidget(m_text, 1);
    h->addWidget(m_text2, 1, Qt::AlignTop);
    for (QWidget* w :
         {static_cast<QWidget*>(m_min), static_cast<QWidget*>(m_ramKategorie), static_cast<QWidget*>(m_ramHodnoceni),
          static_cast<QWidget*>(m_ramNarocnost), static_cast<QWidget*>(m_ramObrazku), static_cast<QWidget*>(m_check)})
        h->addWidget(w, 0, Qt::AlignTop | Qt::AlignLeft);
    h->addStretch(0);
    h->addWidget(m_vymazat, 0, Qt::AlignTop);
    // As high as the picture's frame needs, whichever editor shows.
    const QMargins okraje = h->contentsMargins();
    // The label already has its fixed height here, so this comes to 173 + 10 + 10 plus the page's
    // frame above and below.
    page->setFixedHeight(m_obrazekView->height() + okraje.top() + okraje.bottom() + 2 * page->frameWidth());
    // One editor shows at a time (the name's until a tab is chosen), and only it takes room.
    for (QWidget* w : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_min), static_cast<QWidget*>(m_ramKategorie),
                       static_cast<QWidget*>(m_ramHodnoceni), static_cast<QWidget*>(m_ramNarocnost),
                       static_cast<QWidget*>(m_ramObrazku), static_cast<QWidget*>(m_check)})
        w->setVisible(false);

    // The signals are connected last. Adding the first tab already changes the current tab, and
    // zobrazeniZalozky would then run before its editors exist.
    connect(m_tab, &QTabBar::currentChanged, this, [this] { zobrazeniZalozky(); });
    // This signal carries no text, so it is read from the editor and turned to the line ends the
    // values use.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { zmenaTextu(naHodnotu(m_text->toPlainText())); });
    connect(m_text2, &QLineEdit::textChanged, this, [this](const QString& t) { zmenaTextu(t); });
    connect(m_kategorie, &QComboBox::currentIndexChanged, this, [this] { zmenaSeznamu(m_kategorie); });
    connect(m_narocnost, &QComboBox::currentIndexChanged, this, [this] { zmenaSeznamu(m_narocnost); });
    // clicked rather than a state signal, so filling the box from m_pole does not write the value
    // back.
    connect(m_check, &QCheckBox::clicked, this, &FWeb::klikPrepocitavat);
    connect(m_vymazat, &QAbstractButton::clicked, this, &FWeb::klikVymazat);
    return page;
}

// Refills the category box without touching the captured category. The box is left with nothing
// selected until zobrazeniZalozky matches it to the value again.
void FWeb::NaplneniKategoriiWebu()
{
    // Clearing and filling change the current index; unblocked, zmenaSeznamu would overwrite the
    // captured category.
    const QSignalBlocker quiet(m_kategorie);
    m_kategorie->clear();
    NaplnitSeznamKategorii(m_kategorie, PolozkyKategoriiZachyceni());
    m_kategorie->setCurrentIndex(-1);
}

// Unlike the category box, this one ends with its first entry selected, since a combo box selects
// the first item added to an empty list. The blocker keeps that choice from being stored as the
// recipe's difficulty.
void FWeb::NaplneniNarocnostiWebu()
{
    const QSignalBlocker quiet(m_narocnost);
    m_narocnost->clear();
    m_narocnost->addItems(PolozkyNarocnostiZachyceni());
}

// ---- the tabs and their editors ----

void FWeb::vybratZalozku(int zalozka)
{
    // zalozka counts from 1, tab indexes from 0. Setting the index that is already current emits
    // nothing, so the editor is then refreshed by a direct call; either way it ends up reloaded
    // from m_pole.
    if (m_tab->currentIndex() == zalozka - 1)
        zobrazeniZalozky();
    else
        m_tab->setCurrentIndex(zalozka - 1); // its change runs the tab's click
}

// Shows the editor of the current tab and loads it from m_pole, which holds the real values; the
// editors are only views shared by several tabs. Code that changes m_pole directly has to call
// this to make the change visible.
void FWeb::zobrazeniZalozky()
{
    const int zalozka = m_tab->currentIndex() + 1;
    const int index = zalozka - 1;
    // A tab strip without a current tab reports -1, and there is no value to show.
    if (index < 0)
        return;
    for (QWidget* w :
         {static_cast<QWidget*>(m_min), static_cast<QWidget*>(m_ramNarocnost), static_cast<QWidget*>(m_ramHodnoceni),
          static_cast<QWidget*>(m_ramKategorie), static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_text),
          static_cast<QWidget*>(m_text2), static_cast<QWidget*>(m_ramObrazku)})
        w->setVisible(false);
    // The editors are called by the field they edit now.
    const QString pole = m_tab->tabText(index).remove(QLatin1Char('&'));
    m_text->setAccessibleName(pole);
    m_text2->setAccessibleName(pole);

    // Filling an editor fires its change signal. While this flag is set, zmenaTextu and
    // zmenaSeznamu ignore it; otherwise loading a value would count as an edit and be written
    // back.
    m_plneni = true;
    switch (zalozka) {
    case 2:
    case 3:
        m_text->setVisible(true);
        m_textObjekt = m_text;
        m_text->setPlainText(naZobrazeni(m_pole[index]));
        break;
    case 6:
    case 9: {
        QComboBox* seznam = zalozka == 6 ? m_kategorie : m_narocnost;
        (zalozka == 6 ? m_ramKategorie : m_ramNarocnost)->setVisible(true);
        m_textObjekt = seznam;
        // A match ignoring case also gives the value the list's own spelling. A text that the list
        // lacks stays in m_pole as captured, and only an empty value clears the selection.
        const int i = polozkaSeznamu(seznam, m_pole[index]);
        if (i >= 0) {
            seznam->setCurrentIndex(i);
            m_pole[index] = seznam->itemText(i);
        } else if (m_pole[index].isEmpty()) {
            seznam->setCurrentIndex(-1);
        }
        break;
    }
    case 8: {
        m_ramHodnoceni->setVisible(true);
        m_textObjekt = m_text; // stays hidden: the rating is chosen with the option buttons
        const QString h = m_pole[Hodnoceni];
        // Anything but "1", "2" or "3" counts as no rating. klikHodnoceni then stores the number,
        // so merely showing this tab turns an empty value or "5" into "0".
        const int k = (h == QLatin1String("1") || h == QLatin1String("2") || h == QLatin1String("3")) ? h.toInt() : 0;
        m_hv[k]->setChecked(true);
        m_plneni = false;
        klikHodnoceni(k);
        break;
    }
    case 10:
        m_ramObrazku->setVisible(true);
        break;
    case 12:
        m_check->setVisible(true);
        m_textObjekt = m_check;
        m_check->setChecked(m_pole[Prepocitavat] == QLatin1String("1"));
        break;
    default:
        m_text2->setVisible(true);
        // The unit label accompanies the one-line editor on tab 5 alone.
        m_min->setVisible(zalozka == 5);
        m_textObjekt = m_text2;
        m_text2->setText(m_pole[index]);
        // Setting the text leaves the cursor at its end; moving it back shows the beginning of a
        // long value.
        m_text2->setCursorPosition(0);
        break;
    }
    m_plneni = false;
    oznacitHodnotu(index);
    KontrolaImportu();
    // On tab 8 the remembered editor is hidden, and on tab 10 it still belongs to the tab before,
    // so neither takes the focus.
    if (zalozka != 8 && zalozka != 10 && m_textObjekt)
        m_textObjekt->setFocus(Qt::OtherFocusReason);
}

// Shows whether a value is filled in two places: the icon of its tab and, for values up to
// Poznamka, an italic caption on its add button. Call it after every change to m_pole. An index
// out of range is ignored.
void FWeb::oznacitHodnotu(int index)
{
    if (index < 0 || index >= kPocetHodnot)
        return;
    // The rating is never empty; the recalculate box has no grey state here.
    const bool vyplneno = index == Hodnoceni || index == Prepocitavat || m_pole.vyplneno(index);
    m_tab->setTabIcon(index, znackaZalozky(vyplneno));
    // m_pridat has eleven entries, fewer than there are values, so a later value must not reach
    // it.
    if (index <= Poznamka) {
        QFont f = m_pridat[index]->font();
        if (f.italic() != vyplneno) {
            f.setItalic(vyplneno);
            m_pridat[index]->setFont(f);
        }
    }
}

// Both text editors report here. They are shared between tabs, so the current tab decides which
// value receives the text.
void FWeb::zmenaTextu(const QString& text)
{
    if (m_plneni)
        return;
    const int index = m_tab->currentIndex();
    if (index < 0 || index >= kPocetHodnot)
        return;
    m_pole[index] = text;
    oznacitHodnotu(index);
    KontrolaImportu();
}

// Each list belongs to one value, so the box itself, not the current tab, tells which one to
// store. No selection is stored as an empty text.
void FWeb::zmenaSeznamu(QComboBox* seznam)
{
    if (m_plneni)
        return;
    const int index = seznam == m_kategorie ? Kategorie : Narocnost;
    m_pole[index] = seznam->currentIndex() < 0 ? QString() : seznam->currentText();
    oznacitHodnotu(index);
    KontrolaImportu();
}

// Stores the rating and repaints the stars but leaves the option buttons alone; callers other than
// the buttons check the matching one first.
void FWeb::klikHodnoceni(int k)
{
    m_pole[Hodnoceni] = QString::number(k);
    oznacitHodnotu(Hodnoceni);
    KontrolaImportu();
    ZmenaHvezd(k);
}

// Lights the first stars up to the rating: 2 lights two and leaves the third grey. A number
// outside 1 to 3 leaves all three grey.
void FWeb::ZmenaHvezd(int hodnoceni)
{
    for (int i = 0; i < 3; ++i)
        m_hvezda[i]->setPixmap(hvezda(hodnoceni >= 1 && hodnoceni <= 3 && i < hodnoceni));
}

void FWeb::klikPrepocitavat()
{
    m_pole[Prepocitavat] = m_check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    oznacitHodnotu(Prepocitavat);
    KontrolaImportu();
}

// Tabs 8, 10 and 12 are handled by number because m_textObjekt does not stand for their value or
// clearing means a set state. For the rest it is enough to empty the editor: m_plneni is not set,
// so the change handler empties the value and updates the marks.
void FWeb::klikVymazat()
{
    const int zalozka = m_tab->currentIndex() + 1;
    if (zalozka == 10) {
        // The picture is held twice, as an entry in m_pole and as the image itself, and both have
        // to go.
        m_pole[Obrazek].clear();
        m_obrazek = QImage();
        zobrazitObrazek();
        oznacitHodnotu(Obrazek);
    } else if (zalozka == 8) {
        // The rating stays a number: cleared, it is no rating.
        m_hv[0]->setChecked(true);
        klikHodnoceni(0);
    } else if (zalozka == 12) {
        m_check->setChecked(false);
        klikPrepocitavat();
    } else if (auto* seznam = qobject_cast<QComboBox*>(m_textObjekt.data())) {
        seznam->setCurrentIndex(-1);
    } else if (m_textObjekt == m_text) {
        m_text->clear();
    } else if (m_textObjekt == m_text2) {
        m_text2->clear();
    }
}

// The label gets a preview; m_obrazek keeps the picture as it was taken, for the import.
void FWeb::zobrazitObrazek()
{
    if (m_obrazek.isNull())
        m_obrazekView->clear();
    else
        m_obrazekView->setPixmap(QPixmap::fromImage(NahledObrazkuZachyceni(m_obrazek)));
}

// Handles the release of the left button over a star and returns true when it has used the event.
// The type is tested first because the cast is valid only for a mouse event. The second star,
// index 1, checks m_hv[2] and stores rating 2.
bool FWeb::kliknutiHvezdy(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    for (int i = 0; i < 3; ++i)
        if (watched == m_hvezda[i]) {
            m_hv[i + 1]->setChecked(true);
            klikHodnoceni(i + 1);
            return true;
        }
    return false;
}

// ---- adding, clearing, importing ----

QString FWeb::vyber() const
{
    // The add commands read whichever source is active. Going through the document fragment gives
    // ordinary line feeds, where the cursor's selectedText would return Unicode paragraph
    // separators.
    if (m_textZdroj == m_prohlizec)
        return m_prohlizec->selectedText();
    // The rich-text box's selection with plain line breaks.
    return m_richText->textCursor().selection().toPlainText();
}

void FWeb::PridaniDoPole(int n)
{
    // n is the index of the value, from 0. The last value, recalculation, has no add command and
    // is refused here.
    if (n < 0 || n > Poznamka)
        return;
    if (n == Obrazek) {
        // Whatever picture the user copied: the browser's "copy image", another program.
        m_obrazek = QApplication::clipboard()->image();
        // A clipboard without a picture yields a null image, so the picture captured before is
        // dropped and the preview is emptied.
        PridaniObrazku(m_pole, m_obrazek);
        zobrazitObrazek();
        vybratZalozku(Obrazek + 1);
        oznacitHodnotu(Obrazek);
    } else {
        // The selection is read before the tab changes, because showing the tab moves the focus to
        // its editor.
        const QString text = vyber();
        vybratZalozku(n + 1);
        PridaniTextuDoPole(m_pole, n, text);
    }
    // A web page's author: its site, unless the user named one.
    if (RezimZachyceniZTextu(rezim()) == RezimZachyceni::HTML && DoplneniAutora(m_pole, m_adresa->currentText()))
        oznacitHodnotu(Autor);
    // The text and the author went straight into m_pole, past the editors, so the current tab is
    // loaded once more. This also renews its mark and the state of the Import button.
    zobrazeniZalozky();
}

// Returns the values, the picture and the editors to their starting state for the next recipe,
// then shows the first tab. Nothing is asked here about values not yet imported.
void FWeb::VymazaniPoli()
{
    m_pole.vymazat();
    m_obrazek = QImage();
    // Without the flag these resets would run the change handlers: selecting the first difficulty
    // would store it as a value, and clearing a text box would write to the current tab's value.
    m_plneni = true;
    m_kategorie->setCurrentIndex(-1);
    m_narocnost->setCurrentIndex(0);
    m_check->setChecked(true);
    m_hv[0]->setChecked(true);
    m_text->clear();
    m_text2->clear();
    m_plneni = false;
    ZmenaHvezd(0);
    zobrazitObrazek();
    for (int i = 0; i < kPocetHodnot; ++i)
        oznacitHodnotu(i);
    // Loads the first tab from m_pole even when it is already the current one.
    vybratZalozku(1);
}

bool FWeb::neulozeno() const
{
    // Compares with a newly made set rather than with empty texts, so a value that starts out
    // non-empty does not count as captured. The picture is checked separately, since the image is
    // kept outside m_pole.
    const PoleReceptu prazdne;
    for (int i = 0; i < kPocetHodnot; ++i)
        if (m_pole[i] != prazdne[i])
            return true;
    return !m_obrazek.isNull();
}

// Keeps the Import button and its menu action in step with m_pole. Import relies on the button's
// state, so this has to run after changes to the values.
void FWeb::KontrolaImportu()
{
    const bool lze = m_pole.lzeImportovat();
    m_import->setEnabled(lze);
    // A grey button says what it waits for.
    const QString chybi = TextChybejiciHodnoty(m_pole.chybejiciHodnota());
    m_import->setToolTip(chybi);
    // The action is looked up by its key and skipped when there is none.
    if (QAction* a = akce(QStringLiteral("MImport"))) {
        a->setEnabled(lze);
        a->setStatusTip(chybi);
    }
}

void FWeb::Import()
{
    // The state is worked out afresh, so a call that does not come from the button obeys the same
    // condition.
    KontrolaImportu();
    if (!m_import->isEnabled())
        return;
    // The import can put questions to the user through the callback; any answer but Yes counts as
    // no. It works on m_pole itself and may change its texts.
    const VysledekZachyceni v = ImportZachycenehoReceptu(m_pole, m_obrazek, windowTitle(), QDate::currentDate(),
                                                         [](const ZpravaZachyceni& z) {
                                                             return Dialogs::message(z.text, z.styl, z.titulek) == Msg::Yes;
                                                         });
    // The faulty tab shows before the message about it.
    if (v.stav == VysledekZachyceni::ChybneCislo)
        vybratZalozku(v.zalozka);
    // Shown for every outcome that has a text, and before a successful import clears the values.
    if (!v.zprava.text.isEmpty())
        Dialogs::message(v.zprava.text, v.zprava.styl, v.zprava.titulek);
    if (v.stav == VysledekZachyceni::Ulozeno) {
        // The new recipe is passed on only when there is a main window; the values are cleared in
        // either case.
        if (MainWindowServices* main = MainWindow())
            main->insertRecipeFirst(v.id);
        VymazaniPoli();
        return;
    }
    // The cleaned texts stay for correction; the faulty tab is already shown.
    if (v.stav != VysledekZachyceni::ChybneCislo)
        zobrazeniZalozky();
}
