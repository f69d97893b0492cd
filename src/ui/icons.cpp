#include "ui/icons.h"

#include "app/paths.h"

#include <QFileInfo>

QIcon ThemeIcon(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    }
    for (const char* name : names) {
        const QString base = SkinsDir + QStringLiteral("icons/") + QLatin1String(name);
        QIcon own;
        for (const QString& file : {base + QStringLiteral(".png"), base + QStringLiteral("@2x.png")}) {
            if (QFileInfo(file).isFile())
                own.addFile(file);
        }
        if (!own.isNull())
            return own;
    }
    return {};
}

QIcon ThemeIcon(const char* name) {
    return ThemeIcon({name});
}
