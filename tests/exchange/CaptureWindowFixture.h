#pragma once
#include "support/HttpServer.h"
#include "support/ProgramFolderFixture.h"

#include <QRect>
#include <QString>
#include <functional>

class FMain;
class FWeb;
class QImage;

// The real main window over a database with one recipe, the capture window registered as the
// program registers it, and the pages of tests/fixtures/capture served over HTTP from 127.0.0.1.
class CaptureWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the capture window through the window registry, as the main window does, and runs
    // `steps` while it is shown; true when they ran.
    bool open(const QString& argument, const std::function<void(FWeb*)>& steps);
    // The same for a command of the main window that opens it.
    bool whenShown(const std::function<void()>& opener, const std::function<void(FWeb*)>& steps);

    // Waits until `condition` holds; false after `ms`.
    static bool waitFor(const std::function<bool()>& condition, int ms = 20000);
    // Waits until the browser shows the page titled `title` and has stopped loading.
    static bool waitForPage(FWeb* w, const QString& title);
    // The page runs no script of its own (the window turns them off), so these run in a world of
    // their own beside the page.
    // Selects the contents of the page element `id` as a mouse would; the selected text, once
    // the browser reports it ("" when it does not).
    static QString selectElement(FWeb* w, const QString& id);
    // Where the page element `id` is in the browser (an invalid rectangle when not found).
    static QRect elementRect(FWeb* w, const QString& id);
    // Selects the text from `from` to the end of `to` in the rich-text box.
    static QString selectText(FWeb* w, const QString& from, const QString& to);
    // Presses a key where the focus is, as the user does.
    static void press(int key);
    // One column of the recipe `id`.
    static QString column(const QString& id, const QString& name);
    static QImage picture(int w, int h);

    QString url(const QString& file) const { return m_server.url(file); }

    HttpServer m_server;
    FMain* m = nullptr;
};
