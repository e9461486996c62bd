/*
 * Builds the compact JSON texts in which "druh" names the kind of request and the other keys carry
 * its content.
 */
#include "core/PhoneRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// QJsonObject keeps its keys sorted, so the order written here does not matter: ID 12 gives
// {"druh":"recept","id":"12"}.
QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
}

QString ZadaniReceptu(const QString& id)
{
    return json({{QStringLiteral("druh"), QStringLiteral("recept")}, {QStringLiteral("id"), id}});
}

QString ZadaniNakupu(const QStringList& radky)
{
    return json(
        {{QStringLiteral("druh"), QStringLiteral("nakup")}, {QStringLiteral("radky"), QJsonArray::fromStringList(radky)}});
}

// A course without a recipe still gets its entry, and no courses give an empty array.
QString ZadaniMenu(const QVector<ChodNaMobil>& chody)
{
    QJsonArray a;
    for (const ChodNaMobil& c : chody)
        a.append(QJsonObject{{QStringLiteral("nazev"), c.nazev},
                             {QStringLiteral("recept"), c.recept},
                             {QStringLiteral("id"), c.id}});
    return json({{QStringLiteral("druh"), QStringLiteral("menu")}, {QStringLiteral("chody"), a}});
}
