#include "model/ReleaseNotice.h"

#include <algorithm>

int TReleaseNotice::Subscribe(Listener listener)
{
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void TReleaseNotice::Unsubscribe(int id)
{
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.Id == id; });
}

void TReleaseNotice::Notify()
{
    // By id, not by position: a listener may change the list under us.
    std::vector<int> ids;
    for (const Entry& entry : listeners_)
        ids.push_back(entry.Id);
    for (int id : ids) {
        auto found = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.Id == id; });
        if (found == listeners_.end())
            continue;
        Listener call = found->Call;  // a copy: the entry may go while it runs
        call();
    }
}
