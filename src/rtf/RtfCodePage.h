#pragma once
#include <QChar>

// The two single-byte code pages RTF files of our users come in: Windows-1250 (Czech, the
// default) and Windows-1252 (Western). Tables of our own, so that decoding a byte costs
// one look-up and needs no converter state.
namespace RtfCodePage {
// The character of byte `b` in code page `codePage` (1250 or 1252; anything else is read
// as 1250). Bytes the code page leaves undefined give "?".
QChar decode(int codePage, unsigned char b);
// The Windows-1250 byte of `c`, or -1 when the code page lacks it.
int encodeCp1250(char16_t c);
}
