#include "services/ReadPsr.h"

#include <chrono>

namespace {

std::function<uint32_t()>& TickSource()
{
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

uint32_t GetTickCountMs()
{
    if (auto& source = TickSource())
        return source();
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickCountSource(std::function<uint32_t()> source)
{
    TickSource() = std::move(source);
}
