#include "ui/AlphaColors.h"

#include <QApplication>

const char* const InternalSkinName = "MacOS2 (internal)";

std::vector<std::string> KnownSkinNames()
{
    return {InternalSkinName};
}

namespace {

TSkinManager* skinManager = nullptr;

// The built-in skin: a light, quiet palette with a blue selection.
std::array<QColor, SkinPaletteSize> InternalPalette()
{
    std::array<QColor, SkinPaletteSize> palette;
    palette.fill(QColor(0xEC, 0xEC, 0xEC));
    palette[pcMainColor] = QColor(0xEC, 0xEC, 0xEC);
    palette[1] = QColor(0xF6, 0xF6, 0xF6);   // hot main colour
    palette[2] = QColor(0xD0, 0xD0, 0xD0);   // disabled fill
    palette[3] = QColor(0x80, 0x80, 0x80);   // disabled text
    palette[pcEditText] = QColor(0x1E, 0x1E, 0x1E);
    palette[pcEditBG] = QColor(0xFF, 0xFF, 0xFF);
    palette[6] = QColor(0x1E, 0x1E, 0x1E);   // label text
    palette[7] = QColor(0xF4, 0xF7, 0xFB);   // alternate row
    palette[pcSelectionBG_Focused] = QColor(0x38, 0x75, 0xD7);
    palette[pcSelectionText_Focused] = QColor(0xFF, 0xFF, 0xFF);
    palette[pcBorder] = QColor(0xA0, 0xA0, 0xA0);
    return palette;
}

void ApplyEffects(bool on)
{
    for (Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo, Qt::UI_AnimateTooltip,
                                Qt::UI_FadeTooltip, Qt::UI_AnimateToolBox})
        QApplication::setEffectEnabled(effect, on);
}

}  // namespace

const QPalette& SystemPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

TSkinManager::TSkinManager() : skinName_(InternalSkinName), palette_(InternalPalette())
{
    SystemPalette();  // keep the desktop's palette before a skin replaces it
}

void TSkinManager::SetActive(bool active)
{
    active_ = active;
    QApplication::setPalette(active ? SkinPalette() : SystemPalette());
}

void TSkinManager::SetEffects(bool on)
{
    effects_ = on;
    ApplyEffects(on);
}

QColor TSkinManager::PaletteColor(int index) const
{
    if (index < 0 || index >= SkinPaletteSize)
        return palette_[pcMainColor];
    return palette_[static_cast<size_t>(index)];
}

void TSkinManager::SetPaletteColor(int index, const QColor& color)
{
    if (index >= 0 && index < SkinPaletteSize)
        palette_[static_cast<size_t>(index)] = color;
}

QPalette TSkinManager::SkinPalette() const
{
    QPalette p = SystemPalette();
    auto set = [&p](QPalette::ColorRole role, const QColor& color) { p.setColor(QPalette::All, role, color); };
    set(QPalette::Window, palette_[pcMainColor]);
    set(QPalette::Button, palette_[pcMainColor]);
    set(QPalette::WindowText, palette_[pcEditText]);
    set(QPalette::ButtonText, palette_[pcEditText]);
    set(QPalette::Text, palette_[pcEditText]);
    set(QPalette::Base, palette_[pcEditBG]);
    set(QPalette::AlternateBase, palette_[7]);
    set(QPalette::Highlight, palette_[pcSelectionBG_Focused]);
    set(QPalette::HighlightedText, palette_[pcSelectionText_Focused]);
    set(QPalette::Dark, palette_[pcBorder]);
    set(QPalette::Mid, palette_[pcBorder]);
    p.setColor(QPalette::Disabled, QPalette::WindowText, palette_[3]);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, palette_[3]);
    p.setColor(QPalette::Disabled, QPalette::Text, palette_[3]);
    return p;
}

TSkinManager* GetSkinManager()
{
    return skinManager;
}

void SetSkinManager(TSkinManager* manager)
{
    skinManager = manager;
}

bool IsSkinActive()
{
    return skinManager && skinManager->Active();
}

QColor GetSkinColor(int index)
{
    if (skinManager)
        return skinManager->PaletteColor(index);
    static const TSkinManager builtIn;
    return builtIn.PaletteColor(index);
}

QColor GetPanelColor()
{
    return IsSkinActive() ? GetSkinColor(pcEditBG) : SystemPalette().color(QPalette::Button);
}

QColor GetFontColor()
{
    return IsSkinActive() ? GetSkinColor(pcEditText) : SystemPalette().color(QPalette::WindowText);
}

QColor GetCellColor(bool selected)
{
    if (selected)
        return IsSkinActive() ? GetSkinColor(pcSelectionBG_Focused) : SystemPalette().color(QPalette::Highlight);
    return IsSkinActive() ? GetSkinColor(pcEditBG) : SystemPalette().color(QPalette::Base);
}

QColor GetCellFontColor(bool selected)
{
    if (selected)
        return IsSkinActive() ? GetSkinColor(pcSelectionText_Focused)
                              : SystemPalette().color(QPalette::HighlightedText);
    return IsSkinActive() ? GetSkinColor(pcEditText) : SystemPalette().color(QPalette::WindowText);
}

QColor GetShadowColor()
{
    return IsSkinActive() ? GetSkinColor(pcBorder) : SystemPalette().color(QPalette::Dark);
}

QColor GetFormColor()
{
    return IsSkinActive() ? GetSkinColor(pcMainColor) : SystemPalette().color(QPalette::Button);
}

int ColorToWin(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor WinToColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
