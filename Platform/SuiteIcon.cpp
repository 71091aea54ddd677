#include "Platform/SuiteIcon.h"

namespace Platform {

namespace {
constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};
}

QIcon suiteIcon()
{
    static const QIcon icon = [] {
        QIcon built;
        for (const int size : Sizes)
            built.addFile(QStringLiteral(":/suite/Varnholt-%1.png").arg(size), QSize(size, size));
        return built;
    }();
    return icon;
}

QStringList suiteIconFileNames()
{
    QStringList names{QStringLiteral("Varnholt.svg")};
    for (const int size : Sizes)
        names.append(QStringLiteral("Varnholt-%1.png").arg(size));
    return names;
}

} // namespace Platform
