#pragma once

#include "io/proc/ProcessInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace brenlux {

// One element of another app's accessibility tree: the bus name that serves it and its object path.
struct AccessibleElement {
    QString service;
    QString path;

    bool operator==(const AccessibleElement&) const = default;
};

// The roles the tab walk tells apart; every other role is `other`.
enum class AccessibleRole { other, tabList, button };

// Another app's accessibility tree, as far as the tab reader walks it. Every call blocks until
// the app answers or a short time-out passes; an element that cannot be read answers empty
// (no children, role `other`, empty texts, no press). Calls come from one thread at a time.
class AccessibleTree {
public:
    virtual ~AccessibleTree() = default;

    // The root element of a running process; none when it has none in the tree.
    virtual std::optional<AccessibleElement> application(const ProcessIdentity& process) = 0;
    // An application's children are its top-level windows.
    virtual QList<AccessibleElement> children(const AccessibleElement& element) = 0;
    virtual AccessibleRole role(const AccessibleElement& element) = 0;
    virtual QString name(const AccessibleElement& element) = 0;
    virtual QString description(const AccessibleElement& element) = 0;
    // Whether the element offers a press (a click, press or activate action).
    virtual bool canPress(const AccessibleElement& element) = 0;
    // Performs that press; false when the app refused it or did not answer.
    virtual bool press(const AccessibleElement& element) = 0;
};

} // namespace brenlux
