/*
 * Two pure string rules: the name a cloned type gets, and whether a new effect's name may be used
 * as a file name.
 */
#include "xg/EffectNames.h"

std::string CloneTypeName(const std::string& name)
{
    if (name.empty())
        return "1";
    std::string clone = name;
    char& last = clone.back();
    if (last < '0' || last > '9')
        return clone + "1";
    if (last == '9') {
        // Hall9: the last digit becomes '1' and a "0" is appended, giving Hall10.
        last = '1';
        return clone + "0";
    }
    ++last;
    return clone;
}

bool IsSafeEffectName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}
