/*
 * Builds the sync page of the settings dialog and moves its values between the widgets and
 * Sync::Settings. load() fills the boxes from the stored settings. save() and tryConnection() both
 * read them back through shown(), so a connection can be tried before anything is stored. The on
 * switch and the choice between WebDAV and a folder drive rules(), which decides which boxes can
 * be used.
 */
#include "settings/SyncSettingsPage.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "settings/FSetingsParts.h"
#include "sync/SyncRun.h"
#include "sync/SyncSettings.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
// Collects the widgets' present state, including boxes that are disabled, so the values of the
// mode not chosen are kept as well. The spaces around typed texts are cut off.
Sync::Settings shown(QCheckBox* on, QRadioButton* folderMode, QLineEdit* address, QLineEdit* user, QLineEdit* password,
                     QLineEdit* folder, QLineEdit* device, QSpinBox* interval)
{
    Sync::Settings s;
    s.on = on->isChecked();
    s.folderMode = folderMode->isChecked();
    s.address = address->text().trimmed();
    s.user = user->text().trimmed();
    // Not trimmed like the other texts: a space at either end can be part of a password.
    s.password = password->text();
    s.folder = folder->text().trimmed();
    s.device = device->text().trimmed();
    s.interval = interval->value();
    return s;
}
}

SyncSettingsPage::SyncSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FFSynchronizace"));
    m_on = zaskrtavatko(QStringLiteral("FCSyncZapnuto"), QStringLiteral("SY002"), this);
    m_webdav = new QRadioButton(QStringLiteral("SY003"), this);
    m_webdav->setObjectName(QStringLiteral("FOSyncWebDav"));
    NastavTag(m_webdav, QStringLiteral("SY003"));
    m_folderMode = new QRadioButton(QStringLiteral("SY004"), this);
    m_folderMode->setObjectName(QStringLiteral("FOSyncSlozka"));
    NastavTag(m_folderMode, QStringLiteral("SY004"));
    m_address = policko(QStringLiteral("FTSyncAdresa"), 1000, this);
    m_address->setPlaceholderText(QStringLiteral("https://server/remote.php/dav/files/uzivatel/Recipes"));
    m_user = policko(QStringLiteral("FTSyncUzivatel"), 255, this);
    m_password = policko(QStringLiteral("FTSyncHeslo"), 255, this);
    m_password->setEchoMode(QLineEdit::Password);
    // Asks input methods not to show, remember or predict what is typed here; the echo mode alone
    // covers only the display.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_folder = policko(QStringLiteral("FTSyncSlozka"), 1000, this);
    m_choose = tlacitko(QStringLiteral("FBSyncVybrat"), QStringLiteral("SY014"), QStringLiteral("Vybrat…"), QString(), this);
    m_device = policko(QStringLiteral("FTSyncZarizeni"), 100, this);
    // Shown in grey while the box is empty. It isn't the box's text, so shown() still gives an
    // empty device then.
    m_device->setPlaceholderText(Sync::DefaultDevice());
    m_interval = new QSpinBox(this);
    m_interval->setObjectName(QStringLiteral("FTSyncInterval"));
    // setValue() clamps to this range: a stored interval of 2000 shows as 1440, and the next
    // save() writes 1440.
    m_interval->setRange(0, 24 * 60);
    m_try = tlacitko(QStringLiteral("FBSyncVyzkouset"), QStringLiteral("SY011"), QStringLiteral("Vyzkoušet spojení"),
                     QString(), this);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("FLSyncVysledek"));
    m_result->setWordWrap(true);
    auto* note = popisek(QStringLiteral("SY012"), this, QStringLiteral("FLSyncUpozorneni"), false);
    note->setWordWrap(true);
    for (QLineEdit* e : {m_address, m_user, m_password, m_folder, m_device})
        e->setMinimumWidth(300);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The increment stands in the last widget added to a row, so that a label and its box share
    // one: the address label and box both go to row 1, and only the box moves the count to 2.
    int row = 0;
    grid->addWidget(m_webdav, row++, 0, 1, 3);
    grid->addWidget(popisek(QStringLiteral("SY005"), this), row, 0);
    grid->addWidget(m_address, row++, 1, 1, 2);
    grid->addWidget(popisek(QStringLiteral("SY006"), this), row, 0);
    grid->addWidget(m_user, row++, 1, 1, 2);
    grid->addWidget(popisek(QStringLiteral("SY007"), this), row, 0);
    grid->addWidget(m_password, row++, 1, 1, 2);
    grid->addWidget(m_folderMode, row++, 0, 1, 3);
    grid->addWidget(popisek(QStringLiteral("SY008"), this), row, 0);
    grid->addWidget(m_folder, row, 1);
    grid->addWidget(m_choose, row++, 2);
    grid->addWidget(popisek(QStringLiteral("SY009"), this), row, 0);
    grid->addWidget(m_device, row++, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* interval = new QHBoxLayout;
    interval->addWidget(popisek(QStringLiteral("SY010"), this));
    interval->addWidget(m_interval);
    interval->addStretch(1);
    auto* test = new QHBoxLayout;
    test->addWidget(m_result, 1);
    test->addWidget(m_try);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(m_on);
    l->addLayout(grid);
    l->addLayout(interval);
    l->addLayout(test);
    l->addWidget(note);
    l->addStretch(1);

    connect(m_on, &QCheckBox::toggled, this, [this] { rules(); });
    // Listening to one of the two radio buttons is enough: they share a parent and exclude each
    // other, so choosing the folder also toggles this one.
    connect(m_webdav, &QRadioButton::toggled, this, [this] { rules(); });
    connect(m_choose, &QAbstractButton::clicked, this, [this] {
        // The dialog starts from the folder now in the box; an empty result leaves that text as it
        // was.
        const QString folder = Dialogs::chooseFolder(TextLokalizace(QStringLiteral("SY008")), m_folder->text(), this);
        if (!folder.isEmpty())
            m_folder->setText(folder);
    });
    connect(m_try, &QAbstractButton::clicked, this, [this] { tryConnection(); });
}

void SyncSettingsPage::load()
{
    const Sync::Settings s = Sync::LoadSettings();
    m_on->setChecked(s.on);
    (s.folderMode ? m_folderMode : m_webdav)->setChecked(true);
    m_address->setText(s.address);
    m_user->setText(s.user);
    m_password->setText(s.password);
    m_folder->setText(s.folder);
    m_device->setText(s.device);
    m_interval->setValue(s.interval);
    // A result from an earlier try doesn't belong to the values just loaded.
    m_result->clear();
    // Needed although the signals call it too: toggled comes only when a state changes, so loading
    // "off" into a box already off would leave the enabled states unset.
    rules();
}

bool SyncSettingsPage::save()
{
    return Sync::SaveSettings(shown(m_on, m_folderMode, m_address, m_user, m_password, m_folder, m_device, m_interval));
}

void SyncSettingsPage::tryConnection()
{
    // The try runs on this thread and holds the window until it returns. Override cursors are
    // stacked, so this one needs exactly one restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString problem = Sync::TryConnection(
        shown(m_on, m_folderMode, m_address, m_user, m_password, m_folder, m_device, m_interval));
    QGuiApplication::restoreOverrideCursor();
    // An empty string from TryConnection means success and shows the text SY013; otherwise the
    // string is the message itself.
    m_result->setText(problem.isEmpty() ? TextLokalizace(QStringLiteral("SY013")) : problem);
}

// With sync off everything but the on switch is disabled; with it on, either the three WebDAV
// boxes or the folder box and its button are enabled. Disabled boxes keep their text, so changing
// the mode back and forth loses nothing.
void SyncSettingsPage::rules()
{
    const bool on = m_on->isChecked();
    const bool webdav = m_webdav->isChecked();
    // The list's type is written out because the pointers have different classes and no common
    // type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_webdav, m_folderMode, m_device, m_interval, m_try})
        w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{m_address, m_user, m_password})
        w->setEnabled(on && webdav);
    for (QWidget* w : std::initializer_list<QWidget*>{m_folder, m_choose})
        w->setEnabled(on && !webdav);
}
