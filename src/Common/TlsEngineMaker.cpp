#include "Common/TlsEngineMaker.h"

#include <atomic>

namespace Ambrel {
namespace {

std::atomic<TlsEngineMaker> g_maker{nullptr};

} // namespace

void SetTlsEngineMaker(TlsEngineMaker maker)
{
    g_maker = maker;
}

kalp::DNetEngine* MakeTlsEngine()
{
    const TlsEngineMaker maker = g_maker;
    return maker ? maker() : nullptr;
}

} // namespace Ambrel
