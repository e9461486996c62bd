#pragma once
#include "support/ModalSteps.h"
#include "support/ProgramFolderFixture.h"

#include "mainwindow/FMain.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class FRead;
class QWidget;

// A real main window over a database with known recipes, and the recipe window and the unit
// converter registered as the program registers them.
class RecipeWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What became of steps waiting for a modal window.
    using Outcome = ModalOutcome;
    // Runs `steps` once the modal window `objectName` shows, then makes sure it is gone so that
    // the caller's modal loop ends.
    static std::shared_ptr<Outcome> whenShown(const QString& objectName, std::function<void(QWidget*)> steps)
    {
        return WhenModalShown(objectName, std::move(steps));
    }
    // Opens the recipe window through the registry ("FRead.view", "FRead.edit", "FRead.new")
    // and runs `steps` on it while it is shown.
    void openRecipe(const QString& entry, const QString& id, std::function<void(FRead*)> steps);

    // One column of a stored recipe.
    QVariant column(const QString& id, const QString& name) const;
    // Row index (1-based) of a recipe in the grid, 0 when not listed.
    int gridRow(const QString& id) const;
    // Types text into a widget character by character (Czech letters included).
    static void typeText(QWidget* w, const QString& text) { TypeText(w, text); }

    FMain* w = nullptr;
};
