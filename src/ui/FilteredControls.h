#pragma once
// The controls a window watches with its event filter, and the lifetime
// rule for such filters in this program. A filter runs for every event of
// a watched control, also for the events the control gets while it is being
// destroyed, when calling into it is undefined. So:
//  - a window removes its filter from its controls before they go: it
//    installs it through this object, declared as its last member, whose
//    destructor runs before QWidget's destructor frees the children; a
//    window that frees children in its own destructor calls Release() first;
//  - a filter on controls that another object owns, which may go first,
//    tells them apart only by comparing `watched` with pointers recorded
//    when it was installed, never by asking them (`list->viewport()`).
#include <QObject>
#include <QPointer>
#include <vector>

class TFilteredControls {
public:
    explicit TFilteredControls(QObject& filter) : filter_(filter) {}
    ~TFilteredControls() { Release(); }
    TFilteredControls(const TFilteredControls&) = delete;
    TFilteredControls& operator=(const TFilteredControls&) = delete;

    // Installs the filter on the control and records it; returns the control.
    template <class T>
    T* Watch(T* control)
    {
        Install(control);
        return control;
    }
    // Removes the filter from every recorded control that is still there.
    void Release();

private:
    void Install(QObject* control);

    QObject& filter_;
    std::vector<QPointer<QObject>> controls_;
};
