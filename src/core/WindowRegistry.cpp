/*
 * Holds two tables for the whole process, openers hashed by name and shutdown callbacks in a
 * vector that keeps their order. The functions below reach both through reg(), which builds them
 * on first use, so a registration needs no earlier setup call. Opening and shutdown run copies,
 * because the code they call may register or forget names itself.
 */
#include "core/WindowRegistry.h"

#include <QHash>
#include <QVector>
#include <utility>

namespace {
struct Registry {
    QHash<QString, Okna::Opener> openers;
    QVector<std::pair<QString, std::function<void()>>> unloads;
};
Registry& reg()
{
    static Registry r;
    return r;
}
}

namespace Okna {
void registrovat(const QString& name, Opener open)
{
    reg().openers.insert(name, std::move(open));
}
bool existuje(const QString& name)
{
    return reg().openers.contains(name);
}
QStringList registeredNames()
{
    QStringList names = reg().openers.keys();
    names.sort();
    return names;
}
void odregistrovat(const QString& name)
{
    reg().openers.remove(name);
}

bool otevrit(const QString& name, const QString& argument)
{
    const auto it = reg().openers.constFind(name);
    if (it == reg().openers.constEnd())
        return false;
    const Opener open = it.value(); // a copy: the window may register further names meanwhile
    open(argument);
    return true;
}

void registrovatZavreni(const QString& name, std::function<void()> unload)
{
    // A second registration replaces the callback in its old place, so a name has one entry and
    // keeps its first position.
    for (auto& u : reg().unloads)
        if (u.first == name) {
            u.second = std::move(unload);
            return;
        }
    reg().unloads.append({name, std::move(unload)});
}

void zavritVse(const QStringList& order)
{
    const auto unloads = reg().unloads;
    for (const QString& name : order)
        for (const auto& u : unloads)
            if (u.first == name && u.second)
                u.second();
    for (const auto& u : unloads)
        if (!order.contains(u.first) && u.second)
            u.second();
}

void zapomenout()
{
    reg() = Registry();
}
}
