#include "ai_usage/UsageRing.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace brenlux {

QString usagePercentText(double fraction)
{
    qint64 percent = 0;
    if (fraction > 0) {
        percent = static_cast<qint64>(std::round(std::min(fraction, 1.0) * 100.0));
    }
    return QCoreApplication::translate("UsageRing", "%1%").arg(percent);
}

} // namespace brenlux
