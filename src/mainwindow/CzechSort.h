#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <vector>

// The order of the list's texts the Czech way, for a list sorted by a text column.
namespace CzechSort {

// Texts one after the other: text i is chars[ends[i - 1], ends[i]).
struct Texts {
    std::vector<char16_t> chars;
    std::vector<quint32> ends;
    size_t size() const { return ends.size(); }
    QStringView operator[](size_t i) const
    {
        const quint32 start = i == 0 ? 0 : ends[i - 1];
        return QStringView(chars.data() + start, static_cast<qsizetype>(ends[i] - start));
    }
    void add(QStringView text)
    {
        // Offsets are 32 bits: beyond four billion characters a further text sorts as empty.
        if (chars.size() + static_cast<size_t>(text.size()) < 0xFFFFFFFFu)
            chars.insert(chars.end(), text.utf16(), text.utf16() + text.size());
        ends.push_back(static_cast<quint32>(chars.size()));
    }
    void addUtf8(QByteArrayView bytes)
    {
        // Names are mostly plain letters: widened in place, the rest decoded.
        const auto* p = reinterpret_cast<const uchar*>(bytes.data());
        const auto n = static_cast<size_t>(bytes.size());
        size_t i = 0;
        while (i < n && p[i] < 0x80)
            ++i;
        if (i < n || chars.size() + n >= 0xFFFFFFFFu) {
            add(QString::fromUtf8(bytes));
            return;
        }
        chars.insert(chars.end(), p, p + n);
        ends.push_back(static_cast<quint32>(chars.size()));
    }
};

// The order of `texts` the Czech way (letter case ignored): the indexes of the texts in list
// order; ties keep the order read. The keys are most of the work: made on several threads, each
// into its own buffer, and sorted in pieces on the threads, then merged.
std::vector<quint32> Order(const Texts& texts, bool descending);

}
