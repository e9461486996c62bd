#include "toolkit/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget* owner(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}
}

bool QtDialogs::canShow() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int QtDialogs::message(const QString& text, int style, const QString& caption, QWidget* parent)
{
    QMessageBox box(owner(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    switch (style & 0x70) {
    case Msg::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Msg::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Msg::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Msg::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct B {
        QMessageBox::StandardButton qt;
        int answer;
    };
    QList<B> buttons;
    switch (style & 7) {
    case Msg::OkCancel:
        buttons = {{QMessageBox::Ok, Msg::Ok}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
        break;
    case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::YesNo:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
        break;
    case Msg::RetryCancel:
        buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, Msg::Ok}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    const int def = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    box.setEscapeButton(buttons.size() > 1 ? buttons.last().qt : buttons.first().qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B& b : buttons)
        if (b.qt == pressed)
            return b.answer;
    return buttons.last().answer;
}

QString QtDialogs::openFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    return QFileDialog::getOpenFileName(owner(parent), title, folder, filter);
}

QString QtDialogs::saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    return QFileDialog::getSaveFileName(owner(parent), title, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder, QWidget* parent)
{
    return QFileDialog::getExistingDirectory(owner(parent), title, folder);
}

std::optional<QColor> QtDialogs::chooseColour(const QColor& initial, QWidget* parent)
{
    const QColor c = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::black), owner(parent));
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial, QWidget* parent)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner(parent));
    if (!ok)
        return std::nullopt;
    return f;
}
