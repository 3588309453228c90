#include "ui/WindowScale.h"

#include "ui/FormPersist.h"

namespace {
std::function<bool()>& FontScaleQuery()
{
    static std::function<bool()> query;
    return query;
}
}  // namespace

void SetFontScaleQuery(std::function<bool()> query)
{
    FontScaleQuery() = std::move(query);
}

void ApplyWindowScale(QWidget& window)
{
    const auto& query = FontScaleQuery();
    if (query && !query())
        ScaleByScreen(window);
}
