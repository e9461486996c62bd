#pragma once
#include "PrintFixture.h"
#include "support/ModalSteps.h"

#include "mainwindow/FMain.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The printing windows over the recipes of PrintFixture, with the real main window and the
// windows registered as the program registers them. No printer is installed; the print
// dialog's answer is the test's.
class PrintWindowFixture : public PrintFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The print dialog answers by printing everything (or what `range` says) into `pdf`; an
    // empty name cancels.
    void answerPrintDialog(const QString& pdf, int from = 0, int to = 0, bool selection = false);
    int rowOf(const QString& id) const;
    QString pdfPath(const QString& name) const;

    FMain* w = nullptr;
    int m_dialogs = 0;      // print dialogs shown
    int m_offeredPages = 0; // the last dialog's page count
    bool m_offeredSelection = false;

private:
    QTemporaryDir m_pdfs;
};
