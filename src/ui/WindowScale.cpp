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

bool IsFontScaleOn()
{
    const auto& query = FontScaleQuery();
    return !query || query();
}

void ApplyWindowScale(QWidget& window)
{
    if (!IsFontScaleOn())
        ScaleByScreen(window);
}
