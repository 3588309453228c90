#include "services/RecentFiles.h"

void PushRecentFile(const RECENT_FILES& files, const std::string& name)
{
    std::string& first = *files[0];
    bool known = false;
    for (std::string* entry : files)
        known = known || *entry == name;
    if (!known) {
        for (size_t i = files.size() - 1; i > 0; --i)
            *files[i] = *files[i - 1];
    } else if (first != name) {
        for (size_t i = 1; i < files.size(); ++i)
            if (*files[i] == name)
                *files[i] = first;
    }
    first = name;
}
