#pragma once
// Damage as a failing disk leaves it: bytes of one page of a closed database file overwritten,
// so that the page no longer passes the cipher's check.
#include <QByteArray>
#include <QString>
#include <functional>

class SqlConnection;

// Overwrites bytes in the middle of the first page of `object` (a table or an index) of the
// closed, keyed database `file`; `nth` picks a later page of that object's tree. The page number, or 0 when
// the file or the object could not be read.
int DamagePageOf(const QString& file, const QString& object, int nth = 0);

// Overwrites bytes of an overflow page of `table`: the continuation of a long value, which the
// table's own pages only point to and which is read only with the value. With `shows`, a page
// after whose damage `shows` (asked on the damaged file) holds. The page number, or 0 when the
// file has no such page.
int DamageOverflowPageOf(const QString& file, const QString& table, const std::function<bool(SqlConnection&)>& shows = {});

// The SHA-256 of a file's bytes (empty when it cannot be read): a damaged file must stay as it is.
QByteArray FileDigest(const QString& file);
