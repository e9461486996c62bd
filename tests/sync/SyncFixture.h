#pragma once
#include "support/DavServer.h"

#include "core/RecipeStore.h"
#include "sync/SyncRun.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Two machines, each with its own program folder and collection, and the household's WebDAV
// server (Apache) between them. One machine is open at a time.
class TwoMachines : public ::testing::Test {
protected:
    static constexpr int A = 0;
    static constexpr int B = 1;

    void SetUp() override;
    void TearDown() override;

    // Opens machine `m`'s collection (closing the other's).
    void use(int m);
    void closeMachine();
    // The target of a machine: the Apache collection unless told otherwise.
    std::function<std::unique_ptr<Sync::Target>()> target;
    Sync::Report sync(int m, std::function<bool(int, int)> confirm = {}, std::function<void(int, int)> progress = {});
    // A new recipe on machine `m`, with a picture of `colour` when given.
    QString add(int m, const QString& name, const QString& ingredients, QRgb colour = 0);
    // Changes recipe `name` of the open machine.
    void edit(int m, const QString& name, const std::function<void(RecipeRecord&)>& change);
    void remove(int m, const QString& name);
    // Machine `m`'s recipes: name → what it holds (the mapped fields and the picture's bytes).
    QMap<QString, QString> collection(int m);
    // Every folder and file there with its tag, to see that a run wrote nothing.
    QStringList serverFiles();
    QString device(int m) const { return m == A ? QStringLiteral("pracovna") : QStringLiteral("kuchyne"); }

    QTemporaryDir m_dirs[2];
    DavServer m_dav;
    int m_open = -1;
};

QImage ColourPicture(QRgb colour);
std::string S(const QString& q);
// A collection as lines, for a readable failure.
std::string Dump(const QMap<QString, QString>& collection);
