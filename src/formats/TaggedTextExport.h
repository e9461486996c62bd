#pragma once
#include <QString>

// The block of stored recipe `id` for a tagged text, its picture path on the device taken from
// the settings; its picture file (found in Pictures, letter case ignored) is copied into the
// picture folder of the settings when that is a full path. "" when no recipe has the ID.
// The file's bytes are TextEncoding::encodeCp1250Exact of the blocks one after another.
QString ZapisReceptuTGX(const QString& id);
