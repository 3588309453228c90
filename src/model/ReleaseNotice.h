#pragma once
// How a window lets go of records it shows by pointer before their owner
// frees them. The owner (CasmList, the XG model) holds a TReleaseNotice and
// calls Notify() before it frees its records; a window that keeps pointers
// into them holds a TReleaseSubscription, whose listener drops every such
// pointer (and what was built on it). The subscription ends with the
// window, so a notice never reaches a window that is gone.
#include <functional>
#include <vector>

class TReleaseNotice {
public:
    using Listener = std::function<void()>;

    TReleaseNotice() = default;
    TReleaseNotice(const TReleaseNotice&) = delete;
    TReleaseNotice& operator=(const TReleaseNotice&) = delete;

    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    // Tells every listener, oldest first. A listener may end its own or any
    // other subscription meanwhile; one ended before its turn is not told.
    void Notify();

private:
    struct Entry {
        int Id;
        Listener Call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

class TReleaseSubscription {
public:
    TReleaseSubscription(TReleaseNotice& notice, TReleaseNotice::Listener listener)
        : notice_(notice), id_(notice.Subscribe(std::move(listener)))
    {
    }
    ~TReleaseSubscription() { notice_.Unsubscribe(id_); }
    TReleaseSubscription(const TReleaseSubscription&) = delete;
    TReleaseSubscription& operator=(const TReleaseSubscription&) = delete;

private:
    TReleaseNotice& notice_;
    int id_;
};
