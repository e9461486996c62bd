#include "recipes/RecipeWindowSetup.h"

#include "core/WindowRegistry.h"
#include "recipes/FJednotky.h"
#include "recipes/FRead.h"

void RegistraceOknaReceptu()
{
    Okna::registrovat(QStringLiteral("FRead.view"), [](const QString&) { FRead::otevritProhlizeni(); });
    Okna::registrovat(QStringLiteral("FRead.edit"), [](const QString&) { FRead::otevritUpravu(); });
    Okna::registrovat(QStringLiteral("FRead.new"), [](const QString&) { FRead::otevritNovy(); });
    // The argument is the text the user selected; the converter takes its amount and unit.
    Okna::registrovat(QStringLiteral("FJednotky"), [](const QString& text) { FJednotky::otevrit(text); });
    Okna::registrovatZavreni(QStringLiteral("FRead"), [] { FRead::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FJednotky"), [] { FJednotky::destroy(); });
}
