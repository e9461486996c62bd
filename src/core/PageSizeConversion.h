#pragma once
#include <QString>
#include <functional>

class SqlConnection;

// Files of earlier builds have encrypted pages of 1 KB, which make every read of the whole
// collection cost four times the calls and decryptions; the live file is rewritten once with the
// current page size.
namespace PageSizeConversion {

// Copies the database open on `live` (the main connection on data.dnk, with no transaction open)
// into a new file with the current page size beside it, checks that every table has all its
// rows, and renames it over data.dnk. The caller closes `live` first through `closeLive`, and
// opens data.dnk again afterwards whatever the outcome. On failure data.dnk is exactly as
// before and `error` says why.
bool Convert(SqlConnection& live, const std::function<void()>& closeLive, QString* error);

}
