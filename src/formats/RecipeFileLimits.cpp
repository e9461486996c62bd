// What every reader of recipe files shares to keep its limits, apart from the list of formats
// so that a reader links without the others.
#include "formats/RecipeFileTypes.h"

namespace {
thread_local const std::atomic_bool* tZruseno = nullptr;
}

HlidaniCteni::HlidaniCteni(const std::atomic_bool* zruseno) : m_predchozi(tZruseno)
{
    tZruseno = zruseno;
}

HlidaniCteni::~HlidaniCteni()
{
    tZruseno = m_predchozi;
}

bool CteniZruseno()
{
    return tZruseno && tZruseno->load(std::memory_order_relaxed);
}
