/*
 * Carries out the writes prepared for one recipe and spreads work over several connections.
 * Transmit sends the requests of one Outgoing in order, stops at a failure or a conflict, and
 * leaves the result and the new tags in the same struct. Spread lets the calling thread and its
 * helpers draw indexes from one atomic counter, each on a connection of its own, and returns when
 * all have ended.
 */
#include "sync/SyncTransfer.h"

#include "sync/SyncRecipeJson.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Sync {

QString Sum(const QByteArray& data)
{
    // The prefix is what Transmit looks for to tell a sum from a server's tag.
    return QLatin1String(kSum) + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

QString WorkName(const QString& prefix)
{
    return prefix + QString::number(QRandomGenerator::global()->generate64(), 36);
}

namespace {
bool ok(Outgoing& out, const Outcome& o)
{
    out.outcome = o;
    return o.ok();
}
}

void Transmit(Target& t, Outgoing& out)
{
    const QString picture = QLatin1String(kPictureFile);
    const QString recipe = QLatin1String(kRecipeFile);
    if (out.newFolder) {
        const QString temp = WorkName(out.tempPrefix);
        if (!ok(out, t.makeFolder(temp)))
            return;
        if (!out.picture.isEmpty()
            && !ok(out, t.put(temp + QLatin1Char('/') + picture, out.picture, QString(), true, &out.pictureTag)))
            return;
        if (!ok(out, t.put(temp + QLatin1Char('/') + recipe, out.json, QString(), true, &out.jsonTag)))
            return;
        // Comes last, once the files are inside; a folder that already has this name gives Changed
        // and is not replaced.
        ok(out, t.move(temp, out.folder, false));
    } else {
        if (!out.renameFrom.isEmpty() && !ok(out, t.move(out.renameFrom, out.folder, false)))
            return;
        if (out.dropPicture && !ok(out, t.remove(out.folder + QLatin1Char('/') + picture)))
            return;
        if (out.sendPicture) {
            const QString temp = out.folder + QLatin1Char('/') + WorkName(out.tempPrefix);
            if (!ok(out, t.put(temp, out.picture, QString(), true, &out.pictureTag))
                || !ok(out, t.move(temp, out.folder + QLatin1Char('/') + picture, true)))
                return;
        }
        const QString file = out.folder + QLatin1Char('/') + recipe;
        QString ifMatch = out.ifMatch;
        if (ifMatch.startsWith(QLatin1String(kSum))) {
            // No tag to match: the content read now must be what was last written.
            QByteArray now;
            QString tag;
            if (!ok(out, t.get(file, now, &tag)))
                return;
            // Both strings carry the prefix, so they compare as they stand.
            if (Sum(now) != ifMatch) {
                out.skipped = true;
                return;
            }
            ifMatch = tag;
        }
        Outcome o = t.put(file, out.json, ifMatch, false, &out.jsonTag);
        if (o.fault == Fault::Changed) {
            // A server marks a file written within the last second weak and then refuses it as
            // a strong match: what counts is whether the content's tag moved.
            QList<Entry> files;
            if (!ok(out, t.list(out.folder, files)))
                return;
            // If ifMatch is W/"a1" and the list shows "a1", both come down to "a1": the content
            // did not move, and the put is repeated without a condition.
            for (const Entry& f : std::as_const(files))
                if (f.name == recipe && PlainTag(f.tag) == PlainTag(ifMatch))
                    o = t.put(file, out.json, QString(), false, &out.jsonTag);
            if (o.fault == Fault::Changed) {
                out.skipped = true;
                out.outcome = {};
                return;
            }
        }
        if (!ok(out, o))
            return;
    }
    // Also reached when the new folder's rename failed, so the caller must look at outcome before
    // using the tags.
    if (out.pictureTag.isEmpty() && !out.picture.isEmpty())
        out.pictureTag = Sum(out.picture);
    if (out.jsonTag.isEmpty())
        out.jsonTag = Sum(out.json);
}

void Spread(Target& target, int count, const std::function<void(Target&, int)>& work, int connections)
{
    // One thread for every four items, rounded up: 10 items give (10 + 3) / 4 = 3, up to 4 stay on
    // the caller's connection, and 21 or more reach the default limit of 6.
    const int threads = qBound(1, qMin(connections, (count + 3) / 4), connections);
    if (threads <= 1) {
        for (int i = 0; i < count && !target.stopped(); ++i)
            work(target, i);
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::unique_ptr<Target>> clones;
    for (int n = 1; n < threads; ++n) {
        clones.push_back(target.clone());
        // A WebDav clone starts without a stop flag; unless it is handed on, the helpers would not
        // notice a stop.
        clones.back()->stopWhen(target.stopFlag());
    }
    auto loop = [&](Target& t) {
        // Each index goes to one thread, in no fixed order across threads, so work must bear being
        // called from several at once.
        for (int i = next++; i < count && !t.stopped(); i = next++)
            work(t, i);
    };
    std::vector<std::thread> workers;
    for (auto& c : clones)
        workers.emplace_back([&loop, t = c.get()] { loop(*t); });
    loop(target);
    // The threads use loop, next and the clones, which live in this call, so they must end before
    // it returns.
    for (std::thread& w : workers)
        w.join();
}

}
