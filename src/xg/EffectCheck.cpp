#include "xg/EffectCheck.h"
#include "services/Lang.h"
#include "services/File.h"
#include "services/TextFunc.h"
#include "services/Xg.h"
#include "ui/ChosenFile.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/UFCheckCasm.h"
#include "ui/Opener.h"
#include "ui/WindowSettings.h"
#include "xg/UFEffectEdit.h"
#include "xg/XgAsk.h"

#include <QFileInfo>
#include <array>

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string Field(const std::string& text)
{
    return text + ";";
}

std::string Field(int value)
{
    return std::to_string(value) + ";";
}

std::string Dotted(const XGEFFECT_TYPE& type, const TYPE_PARAM& param)
{
    return type.Name + "." + param.Name;
}

bool IsBlank(const std::string& text)
{
    return TrimControls(text).empty();
}

void CheckAddresses(const XGEFFECT& effect, std::vector<std::string>& lines)
{
    for (int t = 0; t < effect.Types.Count(); ++t) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(t);
        for (int n = 0; n < type.Params.Count(); ++n) {
            const TYPE_PARAM& p = *type.Params.Get(n);
            // L is the parameter's own byte; H and M belong to the block.
            if (p.H != effect.H || p.M != effect.M)
                lines.push_back("ERROR: Wrong XG addres in " + Dotted(type, p) + ": " + p.AddressText());
            if (IsBlank(p.Name))
                lines.push_back("ERROR: Missing parameter name in " + type.Name + " number " + p.NumberText() +
                                ": " + p.AddressText());
        }
    }
}

void CheckTypes(const XGEFFECT& effect, std::vector<std::string>& lines)
{
    const int count = effect.Types.Count();
    for (int k = 0; k < count; ++k)
        for (int i = k + 1; i < count; ++i)
            if (effect.Types.Get(k)->Value == effect.Types.Get(i)->Value)
                lines.push_back("ERROR: Duplicate type address in " + effect.Types.Get(k)->Name + " and " +
                                effect.Types.Get(i)->Name + ": " + effect.Types.Get(i)->ValueText());
    for (int t = 0; t < count; ++t) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(t);
        if (IsBlank(type.Name))
            lines.push_back("ERROR: Missing type name on value: " + type.ValueText());
        if (IsBlank(type.Hint))
            lines.push_back("WARNING: Missing type hint in " + type.Name);
    }
}

void CheckLimits(const XGEFFECT_TYPE& type, const TYPE_PARAM& p, std::vector<std::string>& lines)
{
    const std::string name = Dotted(type, p);
    if (p.Def < p.Min)
        lines.push_back("ERROR: Parameter default value < minimum: " + name + ": " + std::to_string(p.Def) + " < " +
                        std::to_string(p.Min));
    if (p.Def > p.Max)
        lines.push_back("ERROR: Parameter default value > maximum: " + name + ": " + std::to_string(p.Def) + " > " +
                        std::to_string(p.Max));
    if (p.Mul == 0)
        lines.push_back("ERROR: Parameter Mul is zero: " + name);
    if (p.Div == 0)
        lines.push_back("ERROR: Parameter Div is zero: " + name);
    if (p.Mul != 1 && p.Div != 1)
        lines.push_back("ERROR: Parameter Mul or Div is invalid: " + name + ": Mul=" + std::to_string(p.Mul) +
                        " Div=" + std::to_string(p.Div));
    if (p.Add < -127 || p.Add > 127)
        lines.push_back("ERROR: Parameter Add is invalid: " + name + ": Add=" + std::to_string(p.Add));
}

void CheckDuplicates(const XGEFFECT_TYPE& type, int n, std::vector<std::string>& lines)
{
    const TYPE_PARAM& p = *type.Params.Get(n);
    for (int e = n + 1; e < type.Params.Count(); ++e) {
        const TYPE_PARAM& other = *type.Params.Get(e);
        const std::string pair = Dotted(type, p) + " and " + Dotted(type, other);
        if (p.Name == other.Name)
            lines.push_back("ERROR:  Duplicate parameters: " + pair);
        if (p.PackedAddress() == other.PackedAddress())
            lines.push_back("ERROR: Duplicate parameters addresses: " + pair + ": " + other.AddressText());
        if (p.Number == other.Number)
            lines.push_back("ERROR: Duplicate parameters numbers: " + pair + ": " + other.NumberText());
    }
}

// The knob numbers of the default layouts: 1 to 16, then -1 to -16.
std::array<int, 32> DefaultColumnNumbers()
{
    std::array<int, 32> numbers{};
    for (int i = 0; i < 16; ++i) {
        numbers[size_t(i)] = i + 1;
        numbers[size_t(i + 16)] = -(i + 1);
    }
    return numbers;
}

// The first parameter numbered n: its name, ": " and its def; else empty.
std::string DefaultField(const XGEFFECT_TYPE& type, int n)
{
    const TYPE_PARAM* p = type.Params.FindByNumber(n);
    return Field(p ? p->Name + ": " + std::to_string(p->Def) : std::string());
}

std::string TypesCsv(const XGEFFECT& effect)
{
    std::string text = std::string("No.;Name;Value;Hint;ParametersCount;") + kLineEnd;
    for (int i = 0; i < effect.Types.Count(); ++i) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(i);
        text += Field(i) + Field(type.Name) + Field(type.ValueText()) + Field(type.Hint) +
                Field(type.Params.Count()) + kLineEnd;
    }
    return text;
}

std::string ParamLine(const TYPE_PARAM& p)
{
    return ";;" + Field(p.Number) + Field(p.Name) + Field(p.AddressText()) +
           Field(p.ValueText(uint16_t(p.Min)) + "..." + p.ValueText(uint16_t(p.Max))) + Field(DefaultValueText(p)) +
           Field(std::to_string(p.Min) + "..." + std::to_string(p.Max)) + Field(p.Def) + Field(p.DataKind) +
           Field(p.Add) + Field(p.Mul) + Field(p.Div) + kLineEnd;
}

std::string ParamsCsv(const XGEFFECT& effect)
{
    std::string text = std::string("No.;Type;No.;Parameter;Adr;Display;Default;Value;Def;Type;Add;Mul;Div;") + kLineEnd;
    for (int i = 0; i < effect.Types.Count(); ++i) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(i);
        text += Field(i) + Field(type.Name) + kLineEnd;
        text += ";" + Field(type.ValueText()) + kLineEnd;
        for (int n = 0; n < type.Params.Count(); ++n)
            text += ParamLine(*type.Params.Get(n));
    }
    return text;
}

std::string DefaultsCsv(const XGEFFECT& effect)
{
    std::string text = "No.;Type;";
    for (int n : DefaultColumnNumbers())
        text += Field(n);
    text += kLineEnd;
    for (int i = 0; i < effect.Types.Count(); ++i) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(i);
        text += Field(i) + Field(type.Name);
        for (int n : DefaultColumnNumbers())
            text += DefaultField(type, n);
        text += kLineEnd;
    }
    return text;
}

std::string DefaultsByNumberCsv(const XGEFFECT& effect)
{
    std::string text = "No.;";
    for (int i = 0; i < effect.Types.Count(); ++i)
        text += Field(effect.Types.Get(i)->Name);
    text += kLineEnd;
    for (int n : DefaultColumnNumbers()) {
        text += Field(n);
        for (int i = 0; i < effect.Types.Count(); ++i)
            text += DefaultField(*effect.Types.Get(i), n);
        text += kLineEnd;
    }
    return text;
}

}  // namespace

std::vector<std::string> CheckEffectLines(const XGEFFECT& effect)
{
    std::vector<std::string> lines;
    if (effect.H == 0 && effect.M == 0 && effect.L == 0)
        lines.push_back("ERROR: Missing effect XG addres: " + effect.AddressText());
    CheckAddresses(effect, lines);
    CheckTypes(effect, lines);
    for (int t = 0; t < effect.Types.Count(); ++t) {
        const XGEFFECT_TYPE& type = *effect.Types.Get(t);
        for (int n = 0; n < type.Params.Count(); ++n) {
            CheckLimits(type, *type.Params.Get(n), lines);
            CheckDuplicates(type, n, lines);
        }
    }
    return lines;
}

std::string EffectCsvText(const XGEFFECT& effect, int layout)
{
    switch (layout) {
    case csvTypes:
        return TypesCsv(effect);
    case csvParams:
        return ParamsCsv(effect);
    case csvDefaults:
        return DefaultsCsv(effect);
    case csvDefaultsByNumber:
        return DefaultsByNumberCsv(effect);
    default:
        return {};
    }
}

bool WriteEffectCsv(const XGEFFECT& effect, int layout, const std::string& path)
{
    const std::string text = EffectCsvText(effect, layout);
    return WriteFileReplacing(path, text.data(), text.size());
}

void RunEffectCheck(QWidget* owner, const XGEFFECT& effect)
{
    QStringList lines;
    for (const std::string& line : CheckEffectLines(effect))
        lines.append(DisplayText(line));
    if (lines.isEmpty())
        lines.append(QString::fromStdString(LangText(185, "No warnings...")));
    ShowCheckLines(owner, DisplayText("Check " + effect.Name), lines);
}

void ExportEffectCsv(QWidget* owner, const XGEFFECT& effect, int layout)
{
    TFileDialogRequest request;
    request.Filters = QStringList{"csv files (*.csv)"};
    if (!Dialogs().SaveFile(owner, request))
        return;
    const std::string path = WithDefaultExtension(request.FileName, "csv");
    if (!WriteEffectCsv(effect, layout, path)) {
        ShowUnableToSave(owner, path);
        return;
    }
    if (WindowSettings().YesNoDialog(owner, "Do you want to open the saved file ?", path))
        OpenOrTell(owner, QUrl::fromLocalFile(QString::fromStdString(path)));
}
