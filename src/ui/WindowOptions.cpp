#include "ui/WindowOptions.h"

#include "ui/FormPersist.h"

namespace {
std::function<bool()> fontScaleQuery;
std::function<bool()> cmContrastQuery;
}  // namespace

bool IsFontScaleOn()
{
    return fontScaleQuery ? fontScaleQuery() : true;
}

void SetFontScaleQuery(std::function<bool()> query)
{
    fontScaleQuery = std::move(query);
}

void ScaleByFontScale(QWidget& window)
{
    if (!IsFontScaleOn())
        ScaleByScreen(window);
}

bool IsCmContrastOn()
{
    return cmContrastQuery ? cmContrastQuery() : false;
}

void SetCmContrastQuery(std::function<bool()> query)
{
    cmContrastQuery = std::move(query);
}
