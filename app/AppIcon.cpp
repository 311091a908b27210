// SPDX-License-Identifier: MIT
#include "app/AppIcon.h"

#include <QSize>
#include <QString>

// Builds each resource name from its size, so 16 needs :/icons/shodovac-16.png built in.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : ApplicationIconSizes)
        icon.addFile(QStringLiteral(":/icons/shodovac-%1.png").arg(size), QSize(size, size));
    return icon;
}
