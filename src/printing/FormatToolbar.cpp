/*
 * Builds a toolbar with a font box, a size box and the buttons a window asks for by key, and
 * mirrors the format of a document's selection on them. User actions leave as the signals clicked,
 * fontChosen and sizeChosen; the toolbar itself changes no document. In the other direction the
 * window calls zobrazitFormat(), which presses buttons and fills the boxes without sending those
 * signals back.
 */
#include "printing/FormatToolbar.h"

#include "printing/RichDocument.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>

namespace {
// One command: the key is what windows ask for and what clicked() reports, while the picture may
// be named differently, as with Zpet and VratitUpravu.
struct Button {
    const char* key;
    const char* tooltip;
    const char* picture;
    // True makes the action checkable, so it can stay pressed to show a state.
    bool twoState;
};
const Button kButtons[] = {
    {"ZvetsitPismo", "TA018", "ZvetsitPismo", false},
    {"ZmensitPismo", "TA019", "ZmensitPismo", false},
    {"Tucne", "TA005", "Tucne", true},
    {"Kurziva", "TA006", "Kurziva", true},
    {"Podtrzene", "TA007", "Podtrzene", true},
    {"BarvaPisma", "TA011", "BarvaPisma", false},
    {"Pismo", "TA020", "PismoD", false},
    {"ZarovnaniLevo", "TA008", "ZarovLevo", true},
    {"ZarovnaniStred", "TA009", "ZarovStred", true},
    {"ZarovnaniPravo", "TA010", "ZarovPravo", true},
    {"Vyjmout", "TA021", "Vyjmout", false},
    {"Kopirovat", "TA022", "Kopirovat", false},
    {"Vlozit", "TA023", "Vlozit", false},
    {"Zpet", "TA024", "VratitUpravu", false},
    {"NovyRadek", "TA025", "NovyRadek", true},
};

const Button* button(const QString& key)
{
    for (const Button& b : kButtons)
        if (key == QLatin1String(b.key))
            return &b;
    return nullptr;
}

// Four significant digits with a decimal comma: 10.5 gives "10,5" and 12.0 gives "12".
QString sizeText(double points)
{
    return QString::number(points, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}
}

// The boxes take m_toolbar as their parent in the initialiser list, so it has to be declared
// before them in the class. A "|" among the keys makes a separator, and an unknown key is skipped.
FormatToolbar::FormatToolbar(QWidget* window, const QStringList& keys)
    : QObject(window), m_toolbar(new QToolBar(window)), m_font(new QComboBox(m_toolbar)), m_size(new QComboBox(m_toolbar))
{
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(20, 20));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_font->setObjectName(QStringLiteral("FCFont"));
    m_font->setEditable(true);
    m_font->setInsertPolicy(QComboBox::NoInsert);
    m_font->setMinimumContentsLength(18);
    m_font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_font->setEditText(QStringLiteral("Arial"));
    NastavTag(m_font, QStringLiteral(";TA012"));
    m_size->setObjectName(QStringLiteral("FCVelikost"));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->setMinimumContentsLength(4);
    m_size->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_size->setEditText(QStringLiteral("8"));
    NastavTag(m_size, QStringLiteral(";TA013"));
    m_toolbar->addWidget(m_font);
    m_toolbar->addWidget(m_size);
    m_toolbar->addSeparator();

    auto* alignments = new QActionGroup(this);
    alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const QString& key : keys) {
        if (key == QLatin1String("|")) {
            m_toolbar->addSeparator();
            continue;
        }
        const Button* b = button(key);
        if (!b)
            continue;
        QAction* a = m_toolbar->addAction(Ikona(QLatin1String(b->picture)), key);
        a->setObjectName(key);
        a->setCheckable(b->twoState);
        NastavTag(a, QLatin1String(b->tooltip));
        // Only the alignment keys share this prefix; the group makes their buttons release each
        // other.
        if (key.startsWith(QLatin1String("Zarovnani")))
            alignments->addAction(a);
        m_actions.insert(key, a);
        // triggered() comes from the user and not from setChecked(), so showing a format never
        // runs a command.
        connect(a, &QAction::triggered, this, [this, key] { emit clicked(key); });
    }
    // A click, not typing: the box's list chooses.
    connect(m_font, &QComboBox::activated, this, [this](int index) { emit fontChosen(m_font->itemText(index)); });
    connect(m_size, &QComboBox::activated, this, [this](int index) { emit sizeChosen(m_size->itemText(index)); });
}

void FormatToolbar::NaplnitPisma()
{
    const QSignalBlocker quiet(m_font);
    const QString shown = m_font->currentText();
    m_font->clear();
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    m_font->addItems(families);
    // Filling an empty box makes its first item current and overwrites the text, so the choice is
    // dropped and the former text put back.
    m_font->setCurrentIndex(-1);
    m_font->setEditText(shown);
}

void FormatToolbar::NaplnitVelikostiPisma()
{
    const QSignalBlocker quiet(m_size);
    const QString shown = m_size->currentText();
    m_size->clear();
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(points));
    m_size->setCurrentIndex(-1);
    m_size->setEditText(shown);
}

// Shows the selection's format. A property without a single value releases its button, while the
// font and size boxes then keep what they showed last.
void FormatToolbar::zobrazitFormat(const RichDocument& document)
{
    auto press = [this](const char* key, const std::optional<bool>& on) {
        // A toolbar built without this key has no such action, and the lookup gives null.
        if (QAction* a = m_actions.value(QLatin1String(key)))
            a->setChecked(on.value_or(false));
    };
    press("Tucne", document.selBold());
    press("Kurziva", document.selItalic());
    press("Podtrzene", document.selUnderline());
    const std::optional<int> alignment = document.selAlignment();
    for (const char* key : {"ZarovnaniLevo", "ZarovnaniStred", "ZarovnaniPravo"})
        if (QAction* a = m_actions.value(QLatin1String(key))) {
            // A group keeps one pressed; mixed paragraphs release them all.
            if (a->actionGroup())
                a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            a->setChecked(false);
        }
    if (alignment)
        stisknoutZarovnani(*alignment);
    if (const std::optional<QString> family = document.selFontName()) {
        const QSignalBlocker quiet(m_font);
        m_font->setEditText(*family);
    }
    if (const std::optional<double> points = document.selFontSize()) {
        const QSignalBlocker quiet(m_size);
        m_size->setEditText(sizeText(*points));
    }
}

// Presses one alignment button and releases the others; a value other than Right or Centre counts
// as left.
void FormatToolbar::stisknoutZarovnani(int alignment)
{
    const char* key = alignment == RichDocument::Right    ? "ZarovnaniPravo"
                      : alignment == RichDocument::Centre ? "ZarovnaniStred"
                                                          : "ZarovnaniLevo";
    for (const char* k : {"ZarovnaniLevo", "ZarovnaniStred", "ZarovnaniPravo"})
        if (QAction* a = m_actions.value(QLatin1String(k)))
            a->setChecked(qstrcmp(k, key) == 0);
    // With one button pressed again the group goes back to strict exclusion, so clicking the
    // pressed button cannot release it.
    if (QAction* a = m_actions.value(QLatin1String(key)); a && a->actionGroup())
        a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}
