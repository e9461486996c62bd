/*
 * Sorts texts by turning each into a byte key with AppendCzechSortKey, so that comparing two texts
 * is a plain byte comparison. Order gives each thread a range of texts, builds that range's keys
 * in a buffer of its own, sorts the ranges as small items and merges them into one list of
 * indexes. The threads share vectors without locks because each writes only its own elements, and
 * each stage is joined before the next reads its results.
 */
#include "mainwindow/CzechSort.h"

#include "core/SqlFunctions.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>

namespace CzechSort {

namespace {
// A sort key: bytes in one of the key buffers.
struct Key {
    const char* data;
    size_t size;
};

// Bytes compare as unsigned, and a key that is the beginning of a longer one comes first.
bool lessKey(const Key& a, const Key& b)
{
    const int c = std::memcmp(a.data, b.data, std::min(a.size, b.size));
    return c != 0 ? c < 0 : a.size < b.size;
}
}

std::vector<quint32> Order(const Texts& texts, bool descending)
{
    const size_t n = texts.size();
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // hardware_concurrency may return 0 when it cannot tell, so the clamp keeps at least one
    // thread.
    const size_t threads = n < 20000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::string> buffers(threads);
    std::vector<size_t> ends(n);
    auto makeKeys = [&](size_t t) {
        std::string& buffer = buffers[t];
        const size_t from = n * t / threads, to = n * (t + 1) / threads;
        buffer.reserve((to - from) * 48);
        for (size_t i = from; i < to; ++i) {
            AppendCzechSortKey(texts[i], buffer);
            ends[i] = buffer.size();
        }
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(makeKeys, t);
    makeKeys(0);
    for (std::thread& w : workers)
        w.join();
    std::vector<Key> keys(n);
    // The first eight bytes of each key as one number: most comparisons end there, without a look
    // into the key buffers. Ties keep the order read, either way.
    struct Item {
        quint64 prefix;
        quint32 index;
    };
    std::vector<Item> items(n);
    for (size_t t = 0; t < threads; ++t) {
        const size_t from = n * t / threads, to = n * (t + 1) / threads;
        size_t start = 0;
        for (size_t i = from; i < to; ++i) {
            // Pointers into the buffers are taken only now, after the joins: an append that made a
            // buffer grow would leave earlier ones dangling.
            keys[i] = Key{buffers[t].data() + start, ends[i] - start};
            quint64 prefix = 0;
            // The first byte lands highest, so the numbers order as the bytes do: the key 41 42
            // gives 0x4142000000000000. The zeros filling a short key can equal real zero bytes,
            // which the full comparison settles.
            for (size_t b = 0; b < 8; ++b)
                prefix = (prefix << 8) | (b < keys[i].size ? static_cast<uchar>(keys[i].data[b]) : 0u);
            items[i] = Item{prefix, static_cast<quint32>(i)};
            start = ends[i];
        }
    }
    auto less = [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return descending ? a.prefix > b.prefix : a.prefix < b.prefix;
        const Key& ka = keys[a.index];
        const Key& kb = keys[b.index];
        if (lessKey(ka, kb))
            return !descending;
        if (lessKey(kb, ka))
            return descending;
        return a.index < b.index;
    };
    // Pieces sorted on the threads, then merged pairwise: ties are told by the index, so the
    // order is the one a single sort gives.
    std::vector<size_t> bounds(threads + 1);
    for (size_t t = 0; t <= threads; ++t)
        bounds[t] = n * t / threads;
    auto at = [&](size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<std::thread> sorters;
    for (size_t t = 1; t < threads; ++t)
        sorters.emplace_back([&, t] { std::sort(at(bounds[t]), at(bounds[t + 1]), less); });
    std::sort(at(bounds[0]), at(bounds[1]), less);
    for (std::thread& w : sorters)
        w.join();
    // With five pieces the rounds merge 0 with 1 and 2 with 3, then 0-1 with 2-3, then 0-3 with 4;
    // a piece without a partner waits.
    for (size_t width = 1; width < threads; width *= 2) {
        std::vector<std::thread> mergers;
        for (size_t t = 0; t + width < threads; t += 2 * width) {
            const size_t lo = bounds[t], mid = bounds[t + width], hi = bounds[std::min(t + 2 * width, threads)];
            mergers.emplace_back([&, lo, mid, hi] { std::inplace_merge(at(lo), at(mid), at(hi), less); });
        }
        for (std::thread& w : mergers)
            w.join();
    }
    for (size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
    return order;
}

}
