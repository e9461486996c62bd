#pragma once
#include "core/Dialogs.h"

// The message boxes and file dialogs of Dialogs (core/Dialogs.h) on screen: QMessageBox with
// the buttons and icon of the style, QFileDialog for files and folders, QColorDialog and
// QFontDialog.
class QtDialogs : public DialogWindows {
public:
    bool canShow() const override;
    int message(const QString& text, int style, const QString& caption, QWidget* parent) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent) override;
    QString chooseFolder(const QString& title, const QString& folder, QWidget* parent) override;
    std::optional<QColor> chooseColour(const QColor& initial, QWidget* parent, const QString& title) override;
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) override;
};
