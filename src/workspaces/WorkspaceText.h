#pragma once

#include <QCoreApplication>
#include <QString>

namespace brenlux {

// A text for people, translated in the workspaces' context.
inline QString workspaceText(const char* english)
{
    return QCoreApplication::translate("Workspaces", english);
}

// "1 app" / "N apps" and "1 tab" / "N tabs" (zero takes the plural).
QString appCountText(qint64 count);
QString tabCountText(qint64 count);

// The status a workspace card speaks as its value.
QString workspaceCardStatus(bool hasDetails, bool isActive, bool isSelected);

} // namespace brenlux
