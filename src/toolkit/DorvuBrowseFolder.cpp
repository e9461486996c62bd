/*
 * Pairs a read-only path box with a browse button; a click runs browse, and a folder picked there
 * goes through setFolder, which alone changes the path and emits folderChanged.
 */
#include "toolkit/DorvuBrowseFolder.h"

#include "toolkit/IconMap.h"
#include "core/Dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

DorvuBrowseFolder::DorvuBrowseFolder(QWidget* parent) : QWidget(parent)
{
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Path"));
    m_path->setReadOnly(true);
    m_path->setFocusPolicy(Qt::NoFocus);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("Browse"));
    m_button->setIcon(Ikona(QStringLiteral("Slozka")));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The path box takes no focus, so focus given to the control goes to the button.
    setFocusProxy(m_button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_path, 1);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &DorvuBrowseFolder::browse);
}

void DorvuBrowseFolder::setCaption(const QString& caption)
{
    m_caption = caption;
    m_button->setToolTip(caption);
}

QString DorvuBrowseFolder::folder() const
{
    return m_path->text();
}

void DorvuBrowseFolder::setFolder(const QString& path)
{
    // An unchanged path emits nothing, which also stops two-way bindings from going round in
    // circles.
    if (path == m_path->text())
        return;
    m_path->setText(path);
    m_path->setCursorPosition(0);
    m_path->setToolTip(path);
    emit folderChanged(path);
}

void DorvuBrowseFolder::browse()
{
    // With no path, or one that no longer exists, the dialog starts in the home folder.
    const QString start = folder().isEmpty() || !QDir(folder()).exists() ? QDir::homePath() : folder();
    const QString chosen = Dialogs::chooseFolder(m_caption, start, window());
    if (!chosen.isEmpty())
        setFolder(QDir::toNativeSeparators(chosen));
}
