#include "component/ServerModule.h"

namespace com {

namespace {
std::atomic<long> g_outstanding{0};
}

void ServerModule::acquire() noexcept
{
    ++g_outstanding;
}

void ServerModule::release() noexcept
{
    --g_outstanding;
}

long ServerModule::count() noexcept
{
    return g_outstanding.load();
}

Status ServerModule::canUnloadNow() noexcept
{
    return g_outstanding.load() == 0 ? kOk : kFalse;
}

}
