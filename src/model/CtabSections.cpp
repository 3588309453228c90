#include "model/CtabSections.h"

#include <algorithm>

std::vector<std::string> DistinctSectionNames(const CTAB_LIST& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows) {
        std::string name = row->Section();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

int DeleteSectionRows(CTAB_LIST& rows, const std::string& name)
{
    int removed = 0;
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i]->Section() == name) {
            rows.erase(rows.begin() + long(i));
            ++removed;
        }
    return removed;
}

int CopySection(CTAB_LIST& rows, const std::string& target, const std::string& source,
                const std::array<int, kStylePartCount>& casmColors)
{
    // Rows hold at most the name's first characters: compare and delete by
    // what they hold.
    const std::string name = target.substr(0, kCtabSectionNameMax);
    const std::string from = source.substr(0, kCtabSectionNameMax);
    if (name == from)
        return 0;
    DeleteSectionRows(rows, name);
    const uint32_t color = GetSectionColor(name, casmColors);
    const size_t count = rows.size();
    int copied = 0;
    for (size_t i = 0; i < count; ++i) {
        if (rows[i]->Section() != from)
            continue;
        auto copy = std::make_unique<CTAB>(*rows[i]);
        copy->SetSection(name);
        copy->SetColor(color);
        copy->Bytes[ctSelected] = 0;
        copy->Bytes[ctModified] = 1;
        rows.push_back(std::move(copy));
        ++copied;
    }
    return copied;
}

namespace {

CTAB* FirstOfChannel(const CTAB_LIST& rows, const std::string& section, int src)
{
    for (const auto& row : rows)
        if (row->Bytes[ctSrc] == src && row->Section() == section)
            return row.get();
    return nullptr;
}

}  // namespace

CTAB* ReplaceChannelRow(CTAB_LIST& rows, const std::string& target, const std::string& source, int src,
                        const std::array<int, kStylePartCount>& casmColors)
{
    if (target == source)
        return nullptr;
    const CTAB* from = FirstOfChannel(rows, source, src);
    CTAB* to = FirstOfChannel(rows, target, src);
    if (!from || !to)
        return nullptr;
    const uint8_t selected = to->Bytes[ctSelected];
    const uint8_t endOfBlock = to->Bytes[ctEndOfBlock];
    *to = *from;
    to->SetSection(target);
    to->SetColor(GetSectionColor(to->Section(), casmColors));
    to->Bytes[ctSelected] = selected;
    to->Bytes[ctEndOfBlock] = endOfBlock;
    to->Bytes[ctModified] = 1;
    return to;
}

int ReplaceSectionChannels(CTAB_LIST& rows, const std::string& target, const std::string& source,
                           const std::array<int, kStylePartCount>& casmColors)
{
    int changed = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Section() == target &&
            ReplaceChannelRow(rows, target, source, rows[i]->Bytes[ctSrc], casmColors))
            ++changed;
    return changed;
}

std::vector<std::string> CheckCasmLines(const CTAB_LIST& rows, const std::string& warning,
                                        const std::string& inSection)
{
    std::vector<std::string> lines;
    for (const auto& row : rows)
        if (row->Bytes[ctDst] < 8)
            lines.push_back(warning + " " + std::to_string(row->Bytes[ctDst] + 1) + " " + inSection + " " +
                            row->Section());
    return lines;
}
