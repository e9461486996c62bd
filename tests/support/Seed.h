#pragma once
#include <QString>
#include <QVector>

// A recipe row to put into the test database; empty texts are stored as NULL.
struct SeedRecipe {
    QString id;
    QString nazev;
    int kategorie = 1;
    int cas = 20;
    int narocnost = 0;
    int hodnoceni = 0;
    bool oblibeny = false;
    bool vyzkouseno = false;
    bool aktualNet = false;
    int datum = 0; // day number; 0 undated
    QString autor;
    QString obrazek;
    int puvod = 0;
    QString suroviny;
    QString postup;
};

void SeedRecipes(const QVector<SeedRecipe>& recipes);
SeedRecipe Recipe(const QString& id, const QString& nazev, int kategorie, int cas, int narocnost, int hodnoceni,
                  bool oblibeny, bool vyzkouseno, bool aktualNet, int datum, const QString& autor = QString(),
                  const QString& obrazek = QString(), int puvod = 0);
// Today's day number (days since 30 December 1899).
int TodayDayNumber();
