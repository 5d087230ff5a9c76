/*
 * Keeps the renderer in an atomic pointer, so setting and reading may happen on different threads;
 * the pointer is never deleted here.
 */
#include "objects/chart_renderer.h"

#include <atomic>

namespace sestava {

namespace {
std::atomic<ChartRenderer*> installed{nullptr};
}

void setChartRenderer(ChartRenderer* renderer)
{
    installed.store(renderer);
}

ChartRenderer* chartRenderer()
{
    return installed.load();
}

} // namespace sestava
