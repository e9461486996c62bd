#pragma once
// Small pieces the web recipe reader's tests write their pages and expectations with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

// A list of items written as UTF-8 literals.
inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items)
        l << QString::fromUtf8(i);
    return l;
}

// A JSON-LD recipe named "Kulajda" with the given fields (JSON members, comma separated).
inline QByteArray jsonLd(const char* fields)
{
    return QByteArray("<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Kulajda\",") + fields
           + "}</script>";
}
